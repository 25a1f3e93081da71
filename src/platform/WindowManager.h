#pragma once

#include <optional>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

namespace tessaro::platform {

// What the program asks of the window manager for one of its top-level windows, named by its
// native id. Where no window manager runs, each request is carried out on the window itself as
// far as that means anything.
class WindowManager {
public:
    virtual ~WindowManager() = default;

    // Keeps the window out of the taskbar and the window switcher, or lets it back in. Best
    // called while the window is not shown; a shown window is asked through the manager.
    virtual void setSkipTaskbar(quintptr window, bool skip) = 0;
    // Shows the window on every workspace.
    virtual void setOnAllWorkspaces(quintptr window) = 0;
    // A title bar that offers only moving: no minimise, maximise or close. Managers that keep
    // their buttons whatever a window asks (Openbox) still draw and offer them.
    virtual void offerOnlyMove(quintptr window) = 0;
    // Before each showing of a window nobody asked for (at start, at a break, from a command or
    // the tray): it is to leave the keyboard with the window the user types in. Managers that
    // follow the usual hint for that (a user time of zero, which the toolkit sets) need nothing
    // more, and this returns false. wlroots' manager for XWayland gives the focus to every new
    // window able to take it; there the window takes none at all until acceptFocusOnClick, and
    // this returns true.
    virtual bool showWithoutFocus(quintptr window) = 0;
    // Lets the window take the keyboard focus when the user clicks it, after it was shown
    // with the hint that it takes none (so that the manager did not give it the focus).
    virtual void acceptFocusOnClick(quintptr window) = 0;
    // Keeps the window above every ordinary window, or lets it go back among them. Best
    // called while the window is not shown; a shown window is asked through the manager.
    virtual void setAbove(quintptr window, bool above) = 0;
    // Asks the manager to take the window out of its maximised or full-screen state, back to
    // the place and size the manager kept from before.
    virtual void restoreFromMaximised(quintptr window) = 0;
    // Lifts the window above its neighbours without asking for the keyboard focus.
    virtual void raiseWithoutActivating(quintptr window) = 0;
    // The frame the manager put around the window; nullopt until it has put one (or when no
    // manager runs).
    virtual std::optional<QMargins> frameExtents(quintptr window) = 0;
    // The part of the desktop that the window manager leaves to windows, without the panels;
    // nullopt when it does not say.
    virtual std::optional<QRect> workArea() = 0;
    // A window manager runs on this display.
    virtual bool isRunning() = 0;

    // Whether the manager puts shown windows where it likes and moves them only on its own
    // commands: sway puts a floating window in the middle of its output whenever it maps or
    // resizes it, whatever place the window asks for. The window then asks for its place through
    // moveFrame once the manager has taken it on (its frame extents are known).
    virtual bool placesWindowsItself() = 0;
    // Asks such a manager to put the window's frame, title bar and borders included, with its
    // top-left corner at `topLeft` (screen coordinates); false when it could not be asked.
    virtual bool moveFrame(quintptr window, QPoint topLeft) = 0;
    // Whether the manager tiles a new window unless its size is fixed (its minimum equal to its
    // maximum), as sway does with native Wayland windows: a window that is to float shows with
    // its size fixed and frees it once it is on the screen.
    virtual bool floatsOnlyFixedSizes() = 0;
    // Whether the toolkit learns where the window is. A native Wayland window's place is the
    // compositor's alone, and the toolkit reports made-up places for it.
    virtual bool reportsWindowPlaces() = 0;
};

} // namespace tessaro::platform
