#pragma once

#include "platform/WindowManager.h"

#include <memory>
#include <QObject>
#include <QTimer>

class QWidget;

namespace tessaro {

// Keeps a window that comes up unasked (a notice at start, the update notice) from taking the
// keyboard under a window manager that gives the focus to every window it maps (wlroots' for
// XWayland): each time the window is shown it takes no focus at all until the manager has taken
// it on; then a click gives it the focus as usual. Elsewhere the window's own hint of being shown
// without activation does it, and this does nothing. Owned by the window.
class UnaskedWindowFocus final : public QObject {
    Q_OBJECT

public:
    static void attach(QWidget* window, std::unique_ptr<platform::WindowManager> windowManager);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UnaskedWindowFocus(QWidget* window, std::unique_ptr<platform::WindowManager> windowManager);
    void waitForManager();

    QWidget* window_;
    std::unique_ptr<platform::WindowManager> windowManager_;
    QTimer wait_;
    int ticks_ = 0;
};

} // namespace tessaro
