#pragma once

#include <cstdint>
#include <functional>

class QObject;

namespace tessaro {

// A millisecond counter that wraps around like the system's tick count: only differences of
// two readings mean anything.
using MillisecondTicks = std::function<std::uint32_t()>;

// Milliseconds of the steady clock, cut to 32 bits.
std::uint32_t steadyMilliseconds();

// Keeps a button from opening its menu again at once. A click on the button while its menu is
// open first closes the menu, and the same click then reaches the button: without this it
// would pop the menu straight back up.
class PopupGuard {
public:
    static constexpr std::uint32_t kReopenDelayMs = 100;

    explicit PopupGuard(MillisecondTicks ticks);

    // Shows `menu` for `button` through `popUp`, which returns once the menu has closed, unless
    // this very pair closed less than kReopenDelayMs ago; that refusal is used up, so the next
    // press opens the menu.
    void showMenuBelowButton(const QObject* button, const QObject* menu,
                             const std::function<void()>& popUp);

    // Compared, never followed: the button and menu may be gone by the next press.
    const QObject* lastPopupButton = nullptr;
    const QObject* lastPopupMenu = nullptr;
    std::uint32_t lastPopupTick = 0;

private:
    MillisecondTicks ticks_;
};

// The guard every menu button of the process shares.
PopupGuard& processPopupGuard();

} // namespace tessaro
