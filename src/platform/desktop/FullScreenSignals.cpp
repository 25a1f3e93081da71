/*
 * Asks sway for its window tree over its IPC connection and answers with a full-screen hold reason
 * when focusedWindowIsFullScreen finds one in that tree, or with no reasons otherwise.
 */
#include "platform/desktop/FullScreenSignals.h"

#include "platform/SwayTree.h"

#include <optional>
#include <QJsonDocument>

namespace tessaro::platform {

SwayFullScreenWindow::SwayFullScreenWindow(std::unique_ptr<SwayIpc> sway, QObject* parent)
    : QObject(parent), sway_(std::move(sway)) {}

SwayFullScreenWindow::~SwayFullScreenWindow() = default;

void SwayFullScreenWindow::read(std::function<void(std::vector<HoldReason>)> done) {
    const std::optional<QByteArray> tree = sway_->exchange(SwayMessage::getTree, {});
    // When the exchange gives no reply, the focused window counts as not full screen, so a failed
    // read holds nothing.
    const bool fullScreen =
        tree && focusedWindowIsFullScreen(QJsonDocument::fromJson(*tree).object());
    answerFromEventLoop(this, std::move(done),
                        fullScreen ? std::vector{HoldReason::fullScreen}
                                   : std::vector<HoldReason>{});
}

} // namespace tessaro::platform
