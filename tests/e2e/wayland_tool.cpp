// A Wayland client for the tests: lists what a compositor offers, and types on KWin through its
// fake-input protocol (KWin offers no virtual keyboard to ordinary clients).
//   wayland_tool globals        the interface of every global, one a line
//   wayland_tool kwin-key CODE  presses and lets go of the key with that evdev code
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fake-input-client-protocol.h>
#include <string>
#include <wayland-client.h>

namespace {

struct Globals {
    bool list = false;
    org_kde_kwin_fake_input* fakeInput = nullptr;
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
}

void globalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kListener = {globalAdded, globalRemoved};

int usage() {
    std::fprintf(stderr, "usage: wayland_tool globals | kwin-key CODE\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    Globals globals;
    globals.list = command == "globals";
    if (!globals.list && (command != "kwin-key" || argc != 3))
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
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
