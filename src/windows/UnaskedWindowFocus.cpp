#include "windows/UnaskedWindowFocus.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace tessaro {

namespace {

// How often, and how many times, the window looks for the manager to have taken it on before it
// lets a click give it the focus anyway.
constexpr int kWaitInterval = 50;
constexpr int kWaitTicks = 60;

} // namespace

void UnaskedWindowFocus::attach(QWidget* window,
                                std::unique_ptr<platform::WindowManager> windowManager) {
    window->installEventFilter(new UnaskedWindowFocus(window, std::move(windowManager)));
}

UnaskedWindowFocus::UnaskedWindowFocus(QWidget* window,
                                       std::unique_ptr<platform::WindowManager> windowManager)
    : QObject(window), window_(window), windowManager_(std::move(windowManager)) {
    wait_.setInterval(kWaitInterval);
    connect(&wait_, &QTimer::timeout, this, [this] { waitForManager(); });
}

bool UnaskedWindowFocus::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the window is mapped: the hints are there when the manager
    // first looks.
    if (watched == window_ && event->type() == QEvent::Show &&
        windowManager_->showWithoutFocus(window_->winId())) {
        ticks_ = 0;
        wait_.start();
    }
    return false;
}

void UnaskedWindowFocus::waitForManager() {
    // Framed, the window has been taken on, and the manager's choice of focus is behind it.
    if (!windowManager_->frameExtents(window_->winId()) && ++ticks_ < kWaitTicks)
        return;
    wait_.stop();
    windowManager_->acceptFocusOnClick(window_->winId());
}

} // namespace tessaro
