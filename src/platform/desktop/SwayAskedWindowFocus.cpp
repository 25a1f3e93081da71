#include "platform/desktop/SwayAskedWindowFocus.h"

#include "platform/SwayTree.h"

#include <QEvent>
#include <QJsonDocument>
#include <QWidget>
#include <utility>

namespace tessaro::platform {

namespace {

// How often, and how many times, the tree is read for the new window.
constexpr int kWaitInterval = 50;
constexpr int kWaitTicks = 60;

// A window of its own that the user opens; not a menu, a tool tip or a splash screen, and not
// one the program shows without activation.
bool isAskedForWindow(const QWidget& widget) {
    if (!widget.isWindow() || widget.testAttribute(Qt::WA_ShowWithoutActivating))
        return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

} // namespace

SwayAskedWindowFocus::SwayAskedWindowFocus(std::unique_ptr<SwayIpc> ipc, qint64 pid)
    : ipc_(std::move(ipc)), pid_(pid) {
    wait_.setInterval(kWaitInterval);
    connect(&wait_, &QTimer::timeout, this, [this] { lookForNewWindow(); });
}

SwayAskedWindowFocus::~SwayAskedWindowFocus() = default;

bool SwayAskedWindowFocus::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the window is mapped: the windows the process has then are
    // the ones from before.
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        isAskedForWindow(*static_cast<QWidget*>(watched))) {
        before_ = containers();
        ticks_ = 0;
        wait_.start();
    }
    return false;
}

QList<qint64> SwayAskedWindowFocus::containers() {
    QList<qint64> ids;
    if (const std::optional<QByteArray> reply = ipc_->exchange(SwayMessage::getTree, {})) {
        for (const SwayWindow& window :
             windowsOfProcess(QJsonDocument::fromJson(*reply).object(), pid_))
            ids << window.containerId;
    }
    return ids;
}

void SwayAskedWindowFocus::lookForNewWindow() {
    const std::optional<QByteArray> reply = ipc_->exchange(SwayMessage::getTree, {});
    const std::optional<qint64> shown =
        reply ? newWindow(before_, windowsOfProcess(QJsonDocument::fromJson(*reply).object(), pid_))
              : std::nullopt;
    if (shown)
        ipc_->exchange(SwayMessage::runCommand, focusCommand(*shown));
    if (shown || ++ticks_ >= kWaitTicks)
        wait_.stop();
}

} // namespace tessaro::platform
