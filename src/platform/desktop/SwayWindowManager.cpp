#include "platform/desktop/SwayWindowManager.h"

#include <QJsonDocument>
#include <utility>

namespace tessaro::platform {

namespace {

// The rule holds for the process, whichever window manager object sent it; sway keeps every rule
// it is sent, so it is sent once.
bool noFocusRuleSent = false;

} // namespace

SwayWindowManager::SwayWindowManager(std::unique_ptr<SwayIpc> ipc,
                                     std::unique_ptr<WindowManager> x11, Windows windows,
                                     qint64 pid)
    : ipc_(std::move(ipc)), x11_(std::move(x11)), windows_(windows), pid_(pid) {}

SwayWindowManager::~SwayWindowManager() = default;

void SwayWindowManager::setSkipTaskbar(quintptr window, bool skip) {
    if (x11_)
        x11_->setSkipTaskbar(window, skip);
}

void SwayWindowManager::setOnAllWorkspaces(quintptr window) {
    if (x11_)
        x11_->setOnAllWorkspaces(window);
}

void SwayWindowManager::offerOnlyMove(quintptr window) {
    if (x11_)
        x11_->offerOnlyMove(window);
}

bool SwayWindowManager::showWithoutFocus(quintptr window) {
    if (x11_)
        return x11_->showWithoutFocus(window);
    // Sway gives a native window the focus when it maps it unless a no_focus rule says
    // otherwise; rules name windows by process, so this one holds for all of ours.
    if (!noFocusRuleSent) {
        const std::optional<QByteArray> reply =
            ipc_->exchange(SwayMessage::runCommand, noFocusCommand(pid_));
        noFocusRuleSent = reply && commandsSucceeded(*reply);
    }
    return false;
}

void SwayWindowManager::acceptFocusOnClick(quintptr window) {
    if (x11_)
        x11_->acceptFocusOnClick(window);
}

void SwayWindowManager::setAbove(quintptr window, bool above) {
    if (x11_)
        x11_->setAbove(window, above);
}

void SwayWindowManager::restoreFromMaximised(quintptr window) {
    if (x11_)
        x11_->restoreFromMaximised(window);
}

void SwayWindowManager::raiseWithoutActivating(quintptr /*window*/) {
    // Sway keeps floating windows above the tiled ones and restacks them only as it focuses
    // them; a restack request is not taken.
}

std::optional<QMargins> SwayWindowManager::frameExtents(quintptr window) {
    if (const std::optional<SwayWindow> found = find(window))
        return found->margins;
    return std::nullopt;
}

std::optional<QRect> SwayWindowManager::workArea() {
    if (windows_ != Windows::xwayland)
        return std::nullopt;
    const std::optional<QByteArray> reply = ipc_->exchange(SwayMessage::getWorkspaces, {});
    if (!reply)
        return x11_ ? x11_->workArea() : std::nullopt;
    return focusedWorkspaceArea(QJsonDocument::fromJson(*reply).array());
}

bool SwayWindowManager::isRunning() {
    // Native windows are never framed in a way the program can learn of: for placing them it is
    // as if no manager ran.
    return windows_ == Windows::xwayland;
}

bool SwayWindowManager::placesWindowsItself() {
    return windows_ == Windows::xwayland && answers();
}

bool SwayWindowManager::moveFrame(quintptr window, QPoint topLeft) {
    const std::optional<SwayWindow> found = find(window);
    if (!found)
        return false;
    const std::optional<QByteArray> reply =
        ipc_->exchange(SwayMessage::runCommand, moveFrameCommand(found->containerId, topLeft));
    return reply && commandsSucceeded(*reply);
}

bool SwayWindowManager::floatsOnlyFixedSizes() {
    return windows_ == Windows::nativeWayland;
}

bool SwayWindowManager::reportsWindowPlaces() {
    return windows_ == Windows::xwayland;
}

bool SwayWindowManager::answers() {
    if (!answers_)
        answers_ = ipc_->exchange(SwayMessage::getVersion, {}).has_value();
    return *answers_;
}

std::optional<SwayWindow> SwayWindowManager::find(quintptr window) {
    if (windows_ != Windows::xwayland || !window)
        return std::nullopt;
    const std::optional<QByteArray> reply = ipc_->exchange(SwayMessage::getTree, {});
    if (!reply)
        return std::nullopt;
    return findXwaylandWindow(QJsonDocument::fromJson(*reply).object(), pid_, quint32(window));
}

} // namespace tessaro::platform
