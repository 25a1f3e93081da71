// A Wayland client for the tests: lists what a compositor offers, types on KWin through its
// fake-input protocol (KWin offers no virtual keyboard to ordinary clients), and clicks on sway
// through a virtual pointer (a headless sway has no pointer of its own).
//   wayland_tool globals                the interface of every global, one a line
//   wayland_tool kwin-key CODE          presses and lets go of the key with that evdev code
//   wayland_tool click X Y BUTTON W H   moves the pointer to X, Y of a W x H layout and clicks
//                                       the button with that evdev code (272 left, 273 right)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fake-input-client-protocol.h>
#include <string>
#include <unistd.h>
#include <wayland-client.h>
#include <wlr-virtual-pointer-unstable-v1-client-protocol.h>

namespace {

struct Globals {
    bool list = false;
    org_kde_kwin_fake_input* fakeInput = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
};

void globalAdded(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                 std::uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (globals->list)
        std::printf("%s\n", interface);
    // Keys came with version 4.
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        globals->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void globalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kListener = {globalAdded, globalRemoved};

int usage() {
    std::fprintf(stderr, "usage: wayland_tool globals | kwin-key CODE | click X Y BUTTON W H\n");
    return 2;
}

std::uint32_t number(const char* text) {
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

// A new pointer device: the compositor tells its clients of it before the first motion, and a
// client that was told too late would miss the click.
int click(wl_display* display, zwlr_virtual_pointer_manager_v1* pointers, char* argv[]) {
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, nullptr);
    if (wl_display_roundtrip(display) < 0)
        return 1;
    usleep(300000);
    const std::uint32_t width = number(argv[5]);
    const std::uint32_t height = number(argv[6]);
    zwlr_virtual_pointer_v1_motion_absolute(pointer, 0, number(argv[2]), number(argv[3]), width,
                                            height);
    zwlr_virtual_pointer_v1_frame(pointer);
    if (wl_display_roundtrip(display) < 0)
        return 1;
    usleep(200000);
    const std::uint32_t button = number(argv[4]);
    zwlr_virtual_pointer_v1_button(pointer, 1, button, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, 2, button, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    const int status = wl_display_roundtrip(display) < 0 ? 1 : 0;
    // Gone with its pointer, the device would take the click's end with it.
    usleep(300000);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    Globals globals;
    globals.list = command == "globals";
    if (!globals.list && !(command == "kwin-key" && argc == 3) &&
        !(command == "click" && argc == 7))
        return usage();
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wayland_tool: cannot connect to the Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kListener, &globals);
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "wayland_tool: the compositor closed the connection\n");
        return 1;
    }
    int status = 0;
    if (command == "kwin-key") {
        if (!globals.fakeInput) {
            std::fprintf(stderr, "wayland_tool: no org_kde_kwin_fake_input version 4\n");
            status = 1;
        } else {
            const auto code = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
            org_kde_kwin_fake_input_authenticate(globals.fakeInput, "Tessaro tests",
                                                 "typing for a test");
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, code, 1);
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, code, 0);
            if (wl_display_roundtrip(display) < 0)
                status = 1;
            org_kde_kwin_fake_input_destroy(globals.fakeInput);
        }
    }
    if (command == "click") {
        if (!globals.pointers) {
            std::fprintf(stderr, "wayland_tool: no zwlr_virtual_pointer_manager_v1\n");
            status = 1;
        } else {
            status = click(display, globals.pointers, argv);
            zwlr_virtual_pointer_manager_v1_destroy(globals.pointers);
        }
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
