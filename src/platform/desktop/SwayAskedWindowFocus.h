#pragma once

#include "platform/SwayIpc.h"

#include <memory>
#include <QList>
#include <QObject>
#include <QTimer>

namespace tessaro::platform {

// Gives the focus back to the windows the user asks for (Settings..., About, a question), under
// sway with native Wayland windows: the rule that keeps the windows nobody asked for from taking
// the focus can name the program's windows only by its process, so it holds for these too. When
// such a window is shown, the one new window of the process in sway's tree is given the focus.
// Installed on the application, it sees every window that is shown.
class SwayAskedWindowFocus final : public QObject {
    Q_OBJECT

public:
    SwayAskedWindowFocus(std::unique_ptr<SwayIpc> ipc, qint64 pid);
    ~SwayAskedWindowFocus() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<qint64> containers();
    void lookForNewWindow();

    std::unique_ptr<SwayIpc> ipc_;
    qint64 pid_;
    QList<qint64> before_;
    QTimer wait_;
    int ticks_ = 0;
};

} // namespace tessaro::platform
