#pragma once

#include <functional>
#include <QApplication>

namespace tessaro {

// Runs one delivery of an event; an error it raises is handed to report() as text instead of
// travelling on, and the delivery counts as not handled.
bool deliverReportingErrors(const std::function<bool()>& deliver,
                            const std::function<void(const QString&)>& report);

// The application object. An error that escapes an event handler (a settings write that
// failed, say) ends that handler only: the user sees its text in a message box and the program
// goes on, instead of Qt aborting on an exception it cannot carry through the event loop.
class TessaroApplication final : public QApplication {
    Q_OBJECT
public:
    TessaroApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    static void showError(const QString& text);
};

} // namespace tessaro
