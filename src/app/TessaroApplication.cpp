#include "app/TessaroApplication.h"

#include <exception>
#include <QMessageBox>

namespace tessaro {

bool deliverReportingErrors(const std::function<bool()>& deliver,
                            const std::function<void(const QString&)>& report) {
    try {
        return deliver();
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return false;
}

TessaroApplication::TessaroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TessaroApplication::notify(QObject* receiver, QEvent* event) {
    return deliverReportingErrors([&] { return QApplication::notify(receiver, event); },
                                  &TessaroApplication::showError);
}

void TessaroApplication::showError(const QString& text) {
    qWarning("%s", qUtf8Printable(text));
    // Without a screen there is nobody to show a box to.
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal")
        return;
    QMessageBox::critical(nullptr, applicationName(), text);
}

} // namespace tessaro
