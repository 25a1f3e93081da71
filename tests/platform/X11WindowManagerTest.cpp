// The focus hints on a real X server, where the test plays the window manager's part of
// announcing itself on the root window.
#include "platform/desktop/X11WindowManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tessaro::platform {
namespace {

// Each test gets a fresh display connection and a 100x100 window left as a toolkit would leave it:
// the input hint set, and WM_DELETE_WINDOW, WM_TAKE_FOCUS and _NET_WM_PING as its protocols. A
// test may also announce a window manager on the root window through a check window.
class X11WindowManagerFocus : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        // A failed ASSERT in SetUp skips the test body, but gtest still runs TearDown, which is
        // why TearDown returns early when display_ is null.
        ASSERT_NE(display_, nullptr);
        root_ = DefaultRootWindow(display_);
        window_ = XCreateSimpleWindow(display_, root_, 0, 0, 100, 100, 0, 0, 0);
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display_, window_, &hints);
        Atom protocols[] = {atom("WM_DELETE_WINDOW"), atom("WM_TAKE_FOCUS"), atom("_NET_WM_PING")};
        XSetWMProtocols(display_, window_, protocols, 3);
        // XSync flushes the requests and waits for the server, so the hints and protocols are in
        // place before anything reads them back.
        XSync(display_, False);
    }

    void TearDown() override {
        if (!display_)
            return;
        // The root's announcement is removed even when no check window was made, so a later test
        // on the same server starts with no manager named.
        XDeleteProperty(display_, root_, atom("_NET_SUPPORTING_WM_CHECK"));
        if (check_)
            XDestroyWindow(display_, check_);
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    // With only_if_exists False, XInternAtom creates the atom when it is new, so every name yields
    // a usable atom.
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    // A window manager that names itself so on its check window.
    void announceManager(const char* name) {
        // This is a 1x1 window that is never mapped. Its _NET_WM_NAME carries the name in UTF-8
        // with format 8 and no terminating NUL, and the root's _NET_SUPPORTING_WM_CHECK points at
        // it.
        check_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
        XChangeProperty(display_, check_, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(name),
                        int(std::char_traits<char>::length(name)));
        // Xlib takes format-32 property data as an array of long, even where long is 64 bits, so
        // the Window is widened to long before it is passed.
        const long check = long(check_);
        XChangeProperty(display_, root_, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
        XSync(display_, False);
    }

    bool takesInput() {
        XWMHints* hints = XGetWMHints(display_, window_);
        // Input counts only when the hints exist, carry the InputHint flag and set input; a window
        // without hints reads as false.
        const bool input = hints && (hints->flags & InputHint) && hints->input;
        if (hints)
            XFree(hints);
        return input;
    }

    std::vector<Atom> protocols() {
        Atom* list = nullptr;
        int count = 0;
        std::vector<Atom> result;
        if (XGetWMProtocols(display_, window_, &list, &count) && list) {
            result.assign(list, list + count);
            XFree(list);
        }
        // The list is sorted so that two readings compare equal with == whatever order the atoms
        // were written in. A failed read gives an empty list.
        std::sort(result.begin(), result.end());
        return result;
    }

    bool offersTakeFocus() {
        const std::vector<Atom> list = protocols();
        return std::find(list.begin(), list.end(), atom("WM_TAKE_FOCUS")) != list.end();
    }

    Display* display_ = nullptr;
    Window root_ = 0;
    Window window_ = 0;
    Window check_ = 0;
};

TEST_F(X11WindowManagerFocus, UnderWlrootsAWindowShownWithoutFocusTakesNoneUntilItAccepts) {
    announceManager("wlroots wm");
    const std::vector<Atom> before = protocols();
    X11WindowManager manager;
    EXPECT_TRUE(manager.managedByWlroots());
    EXPECT_TRUE(manager.showWithoutFocus(window_));
    // Neither the input hint nor WM_TAKE_FOCUS: the manager's "no input" model, the only one it
    // maps without giving the focus.
    EXPECT_FALSE(takesInput());
    EXPECT_FALSE(offersTakeFocus());
    // before holds the three atoms from SetUp, so exactly one, WM_TAKE_FOCUS, may be gone, leaving
    // two.
    EXPECT_EQ(protocols().size(), before.size() - 1);

    manager.acceptFocusOnClick(window_);
    EXPECT_TRUE(takesInput());
    // Because of the sort, WM_TAKE_FOCUS still matches if it is put back in a different position.
    EXPECT_EQ(protocols(), before);
}

TEST_F(X11WindowManagerFocus, OtherManagersKeepTheHintsTheToolkitSet) {
    // The third name begins with the words the first test announces, yet it must not count as that
    // manager.
    for (const char* name : {"Openbox", "Xfwm4", "wlroots wm (not really)"}) {
        announceManager(name);
        X11WindowManager manager;
        EXPECT_FALSE(manager.managedByWlroots()) << name;
        EXPECT_FALSE(manager.showWithoutFocus(window_)) << name;
        EXPECT_TRUE(takesInput()) << name;
        EXPECT_TRUE(offersTakeFocus()) << name;
        // Clearing check_ stops TearDown from destroying this window a second time; the next
        // round's announceManager replaces the root property.
        XDestroyWindow(display_, check_);
        check_ = 0;
    }
    // No manager at all.
    XDeleteProperty(display_, root_, atom("_NET_SUPPORTING_WM_CHECK"));
    XSync(display_, False);
    EXPECT_FALSE(X11WindowManager().showWithoutFocus(window_));
    EXPECT_TRUE(takesInput());
}

// The window starts taking no input and offering only WM_DELETE_WINDOW. Accepting focus must set
// the input hint, but it must not add the WM_TAKE_FOCUS that showWithoutFocus never removed.
TEST_F(X11WindowManagerFocus, AcceptingFocusAddsNoTakeFocusItDidNotTakeAway) {
    announceManager("Openbox");
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(display_, window_, &hints);
    Atom deleteOnly = atom("WM_DELETE_WINDOW");
    XSetWMProtocols(display_, window_, &deleteOnly, 1);
    XSync(display_, False);
    X11WindowManager manager;
    manager.acceptFocusOnClick(window_);
    EXPECT_TRUE(takesInput());
    EXPECT_FALSE(offersTakeFocus());
}

} // namespace
} // namespace tessaro::platform
