/*
 * Keeps a menu button from reopening the menu it has just closed, by remembering the last button,
 * menu and tick, and gives the process one shared guard.
 */
#include "windows/PopupGuard.h"

#include <chrono>

namespace tessaro {

std::uint32_t steadyMilliseconds() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

PopupGuard::PopupGuard(MillisecondTicks ticks) : ticks_(std::move(ticks)) {}

void PopupGuard::showMenuBelowButton(const QObject* button, const QObject* menu,
                                     const std::function<void()>& popUp) {
    // Unsigned arithmetic keeps the difference right across the counter's wrap-around.
    const std::uint32_t elapsed = ticks_() - lastPopupTick;
    // Example: the menu closes at tick 5000 and the same button is pressed at 5040; elapsed is 40,
    // below 100, so nothing opens.
    if (button == lastPopupButton && menu == lastPopupMenu && elapsed < kReopenDelayMs) {
        lastPopupButton = nullptr;
        lastPopupMenu = nullptr;
        return;
    }
    popUp();
    // Read after popUp returns, so the delay counts from the menu's closing.
    lastPopupTick = ticks_();
    lastPopupButton = button;
    lastPopupMenu = menu;
}

PopupGuard& processPopupGuard() {
    static PopupGuard guard(steadyMilliseconds);
    return guard;
}

} // namespace tessaro
