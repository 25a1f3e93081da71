// A program that holds an input grab, as a VM viewer, a remote-desktop client or a game does:
// it maps a window, grabs what it is asked to, and stays until it is killed.
//
//   grab_input [--keyboard] [--pointer]
//
// Prints "ready WINDOW GRABS" once its window is mapped and every grab asked for is held
// (WINDOW in decimal, as xdotool takes it), then "press N" and "release N" for the buttons
// pressed in its window: a press there starts the implicit pointer grab of a drag.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <X11/Xlib.h>

namespace {

// A window manager may hold a grab of its own for a moment while it maps and focuses the
// window; the grab is tried again until it is taken.
constexpr int kGrabAttempts = 200;
constexpr auto kGrabRetryDelay = std::chrono::milliseconds(50);

template <typename Grab> bool grabWithRetries(Grab grab) {
    for (int attempt = 0; attempt < kGrabAttempts; ++attempt) {
        if (grab() == GrabSuccess)
            return true;
        std::this_thread::sleep_for(kGrabRetryDelay);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    bool grabKeyboard = false;
    bool grabPointer = false;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--keyboard") == 0) {
            grabKeyboard = true;
        } else if (std::strcmp(argv[index], "--pointer") == 0) {
            grabPointer = true;
        } else {
            std::fprintf(stderr, "usage: grab_input [--keyboard] [--pointer]\n");
            return 2;
        }
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "grab_input: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 100, 100, 400, 300, 0, 0,
                                              WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, "grab-input");
    XSelectInput(display, window,
                 StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                     ButtonReleaseMask | PointerMotionMask);
    XMapRaised(display, window);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != MapNotify);

    std::string grabs;
    if (grabKeyboard) {
        if (!grabWithRetries([&] {
                return XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync,
                                     CurrentTime);
            })) {
            std::fprintf(stderr, "grab_input: the keyboard could not be grabbed\n");
            XCloseDisplay(display);
            return 1;
        }
        grabs += " keyboard";
    }
    if (grabPointer) {
        constexpr unsigned int kPointerEvents =
            ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        if (!grabWithRetries([&] {
                return XGrabPointer(display, window, False, kPointerEvents, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
            })) {
            std::fprintf(stderr, "grab_input: the pointer could not be grabbed\n");
            XCloseDisplay(display);
            return 1;
        }
        grabs += " pointer";
    }
    std::printf("ready %lu%s\n", window, grabs.c_str());
    std::fflush(stdout);

    for (;;) {
        XNextEvent(display, &event);
        if (event.type == ButtonPress || event.type == ButtonRelease) {
            std::printf("%s %u\n", event.type == ButtonPress ? "press" : "release",
                        event.xbutton.button);
            std::fflush(stdout);
        }
    }
}
