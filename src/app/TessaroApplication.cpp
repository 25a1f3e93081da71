#include "app/TessaroApplication.h"

#include <exception>
#include <QMessageBox>

namespace tessaro {

TessaroApplication::TessaroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TessaroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
    return false;
}

void TessaroApplication::showError(const QString& text) {
    qWarning("%s", qUtf8Printable(text));
    // Without a display there is nobody to show a box to.
    if (QGuiApplication::platformName() == u"offscreen" ||
        QGuiApplication::platformName() == u"minimal")
        return;
    QMessageBox::critical(nullptr, applicationName(), text);
}

} // namespace tessaro
