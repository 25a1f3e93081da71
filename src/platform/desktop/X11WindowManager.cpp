#include "platform/desktop/X11WindowManager.h"

#include "platform/desktop/ToolkitScale.h"
#include "platform/desktop/X11ErrorTrap.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <string_view>
#include <vector>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tessaro::platform {

namespace {

qreal ratioOfWindow(quintptr window) {
    for (const QWindow* own : QGuiApplication::topLevelWindows()) {
        if (own->handle() && own->winId() == window)
            return own->devicePixelRatio();
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->devicePixelRatio() : 1;
}

// _NET_WM_STATE actions and the source indications of client messages.
constexpr long kRemove = 0;
constexpr long kAdd = 1;
constexpr long kFromApplication = 1;
constexpr long kFromPager = 2;
constexpr unsigned long kAllWorkspaces = 0xFFFFFFFFUL;
constexpr unsigned long kIconicState = 3;

// _MOTIF_WM_HINTS: functions and decorations given, only "move" allowed, border and title.
constexpr unsigned long kMotifFunctionsAndDecorations = 0x1 | 0x2;
constexpr unsigned long kMotifMove = 0x4;
constexpr unsigned long kMotifBorderAndTitle = 0x2 | 0x8;

// The name wlroots gives the window manager it runs for XWayland (sway, Hyprland, river, labwc,
// wayfire...).
constexpr std::string_view kWlrootsManagerName = "wlroots wm";

} // namespace

struct X11WindowManager::Connection {
    Display* display = nullptr;
    Window root = 0;

    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }

    // Every name asked for below, with one round trip to the server at the connection instead
    // of one each at first use.
    static constexpr const char* kAtomNames[] = {"_NET_WM_STATE",
                                                 "_NET_WM_STATE_SKIP_TASKBAR",
                                                 "_NET_WM_STATE_SKIP_PAGER",
                                                 "_NET_WM_DESKTOP",
                                                 "_NET_WM_STATE_STICKY",
                                                 "_MOTIF_WM_HINTS",
                                                 "_NET_RESTACK_WINDOW",
                                                 "_NET_FRAME_EXTENTS",
                                                 "_NET_CURRENT_DESKTOP",
                                                 "_NET_WORKAREA",
                                                 "_NET_SUPPORTING_WM_CHECK",
                                                 "WM_STATE",
                                                 "_NET_WM_NAME",
                                                 "UTF8_STRING",
                                                 "WM_TAKE_FOCUS"};
    Atom atoms[std::size(kAtomNames)] = {};

    void internAtoms() {
        XInternAtoms(display, const_cast<char**>(kAtomNames), int(std::size(kAtomNames)), False,
                     atoms);
    }

    Atom atom(const char* name) const {
        for (std::size_t i = 0; i < std::size(kAtomNames); ++i) {
            if (std::strcmp(kAtomNames[i], name) == 0 && atoms[i] != None)
                return atoms[i];
        }
        return XInternAtom(display, name, False);
    }

    // Format-32 properties come back as an array of long, whatever the word size. The helpers
    // run inside the X11ErrorTrap of the request that calls them: one trap, and its round
    // trips, for the whole request rather than one for each step; a failed step that has a
    // reply says so in its status.
    std::vector<unsigned long> longs(Window window, Atom property, Atom type) const {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long bytesAfter = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> result;
        if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType,
                               &format, &count, &bytesAfter, &data) == Success &&
            data && actualType == type && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            result.assign(values, values + count);
        }
        if (data)
            XFree(data);
        return result;
    }

    void setLongs(Window window, Atom property, Atom type,
                  const std::vector<unsigned long>& values) const {
        XChangeProperty(display, window, property, type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
    }

    bool isMapped(Window window) const {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, window, &attributes) &&
               attributes.map_state != IsUnmapped;
    }

    bool managerRuns() const {
        const std::vector<unsigned long> check =
            longs(root, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
        return !check.empty() && check[0] != None;
    }

    // The manager names itself on the window it announces on the root window.
    bool managedByWlroots() const {
        const std::vector<unsigned long> check =
            longs(root, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
        if (check.empty() || check[0] == None)
            return false;
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long bytesAfter = 0;
        unsigned char* data = nullptr;
        bool wlroots = false;
        if (XGetWindowProperty(display, check[0], atom("_NET_WM_NAME"), 0, 64, False,
                               atom("UTF8_STRING"), &actualType, &format, &count, &bytesAfter,
                               &data) == Success &&
            data && format == 8) {
            wlroots =
                std::string_view(reinterpret_cast<const char*>(data), count) == kWlrootsManagerName;
        }
        if (data)
            XFree(data);
        return wlroots;
    }

    void setInputHint(Window window, bool input) const {
        XWMHints* hints = XGetWMHints(display, window);
        XWMHints changed = hints ? *hints : XWMHints{};
        if (hints)
            XFree(hints);
        changed.flags |= InputHint;
        changed.input = input ? True : False;
        XSetWMHints(display, window, &changed);
    }

    // Adds WM_TAKE_FOCUS to the protocols the window speaks, or takes it out.
    void offerTakeFocus(Window window, bool offer) const {
        Atom* protocols = nullptr;
        int count = 0;
        std::vector<Atom> kept;
        if (XGetWMProtocols(display, window, &protocols, &count) && protocols) {
            kept.assign(protocols, protocols + count);
            XFree(protocols);
        }
        const Atom takeFocus = atom("WM_TAKE_FOCUS");
        std::erase(kept, takeFocus);
        if (offer)
            kept.push_back(takeFocus);
        XSetWMProtocols(display, window, kept.data(), int(kept.size()));
    }

    void sendToRoot(Window window, Atom message, long l0, long l1, long l2, long l3) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = message;
        event.xclient.format = 32;
        event.xclient.data.l[0] = l0;
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }

    // ICCCM's WM_STATE, which the manager keeps on every window it manages.
    bool isIconic(Window window) const {
        const Atom wmState = atom("WM_STATE");
        const std::vector<unsigned long> state = longs(window, wmState, wmState);
        return !state.empty() && state[0] == kIconicState;
    }

    // The hints live in the window's own properties until the manager takes the window on;
    // after that it owns them, writes them back from its own idea of the window at its next
    // change, and takes changes only as requests. A minimised window is not mapped, yet
    // managed all the same; one that was minimised and has just been hidden may be either,
    // until the manager gets round to letting it go, and is told both ways.
    struct Route {
        bool ask = false;
        bool write = false;
    };
    Route routeFor(Window window) const {
        const bool mapped = isMapped(window);
        return {managerRuns() && (mapped || isIconic(window)), !mapped};
    }
};

X11WindowManager::X11WindowManager() = default;
X11WindowManager::~X11WindowManager() = default;

X11WindowManager::Connection* X11WindowManager::connection() {
    if (!triedToConnect_) {
        triedToConnect_ = true;
        if (Display* display = XOpenDisplay(nullptr)) {
            connection_ = std::make_unique<Connection>();
            connection_->display = display;
            connection_->root = DefaultRootWindow(display);
            connection_->internAtoms();
        }
    }
    return connection_.get();
}

void X11WindowManager::setSkipTaskbar(quintptr window, bool skip) {
    Connection* x = connection();
    if (!x || !window)
        return;
    X11ErrorTrap trap(x->display);
    const Atom state = x->atom("_NET_WM_STATE");
    const Atom skipTaskbar = x->atom("_NET_WM_STATE_SKIP_TASKBAR");
    const Atom skipPager = x->atom("_NET_WM_STATE_SKIP_PAGER");
    const Connection::Route route = x->routeFor(window);
    if (route.ask) {
        x->sendToRoot(window, state, skip ? kAdd : kRemove, long(skipTaskbar), long(skipPager),
                      kFromApplication);
    }
    if (route.write) {
        std::vector<unsigned long> atoms = x->longs(window, state, XA_ATOM);
        std::erase_if(atoms, [&](unsigned long a) { return a == skipTaskbar || a == skipPager; });
        if (skip) {
            atoms.push_back(skipTaskbar);
            atoms.push_back(skipPager);
        }
        x->setLongs(window, state, XA_ATOM, atoms);
    }
    XFlush(x->display);
}

void X11WindowManager::setOnAllWorkspaces(quintptr window) {
    Connection* x = connection();
    if (!x || !window)
        return;
    X11ErrorTrap trap(x->display);
    // Managers differ in which of the two they read when they take a window on; some clamp
    // the workspace number to the ones that exist unless the window is also sticky.
    const Atom desktop = x->atom("_NET_WM_DESKTOP");
    const Atom state = x->atom("_NET_WM_STATE");
    const Atom sticky = x->atom("_NET_WM_STATE_STICKY");
    const Connection::Route route = x->routeFor(window);
    if (route.ask) {
        x->sendToRoot(window, desktop, long(kAllWorkspaces), kFromApplication, 0, 0);
        x->sendToRoot(window, state, kAdd, long(sticky), 0, kFromApplication);
    }
    if (route.write) {
        x->setLongs(window, desktop, XA_CARDINAL, {kAllWorkspaces});
        std::vector<unsigned long> atoms = x->longs(window, state, XA_ATOM);
        if (std::find(atoms.begin(), atoms.end(), sticky) == atoms.end()) {
            atoms.push_back(sticky);
            x->setLongs(window, state, XA_ATOM, atoms);
        }
    }
    XFlush(x->display);
}

void X11WindowManager::offerOnlyMove(quintptr window) {
    Connection* x = connection();
    if (!x || !window)
        return;
    X11ErrorTrap trap(x->display);
    const Atom hints = x->atom("_MOTIF_WM_HINTS");
    x->setLongs(window, hints, hints,
                {kMotifFunctionsAndDecorations, kMotifMove, kMotifBorderAndTitle, 0, 0});
    XFlush(x->display);
}

bool X11WindowManager::showWithoutFocus(quintptr window) {
    Connection* x = connection();
    if (!x || !window)
        return false;
    X11ErrorTrap trap(x->display);
    if (!x->managedByWlroots())
        return false;
    // wlroots' manager leaves a new window without the focus only when it can take none at all:
    // no input hint, and no WM_TAKE_FOCUS to be offered the focus by.
    x->setInputHint(window, false);
    x->offerTakeFocus(window, false);
    XFlush(x->display);
    heldWithoutFocus_.insert(window);
    return true;
}

void X11WindowManager::acceptFocusOnClick(quintptr window) {
    Connection* x = connection();
    if (!x || !window)
        return;
    X11ErrorTrap trap(x->display);
    x->setInputHint(window, true);
    if (heldWithoutFocus_.erase(window) > 0)
        x->offerTakeFocus(window, true);
    XFlush(x->display);
}

void X11WindowManager::setAbove(quintptr window, bool above) {
    Connection* x = connection();
    if (!x || !window)
        return;
    X11ErrorTrap trap(x->display);
    const Atom state = x->atom("_NET_WM_STATE");
    const Atom aboveAtom = x->atom("_NET_WM_STATE_ABOVE");
    const Connection::Route route = x->routeFor(window);
    if (route.ask)
        x->sendToRoot(window, state, above ? kAdd : kRemove, long(aboveAtom), 0, kFromApplication);
    if (route.write) {
        std::vector<unsigned long> atoms = x->longs(window, state, XA_ATOM);
        std::erase(atoms, aboveAtom);
        if (above)
            atoms.push_back(aboveAtom);
        x->setLongs(window, state, XA_ATOM, atoms);
    }
    XFlush(x->display);
}

void X11WindowManager::restoreFromMaximised(quintptr window) {
    Connection* x = connection();
    if (!x || !window || !x->managerRuns())
        return;
    X11ErrorTrap trap(x->display);
    const Atom state = x->atom("_NET_WM_STATE");
    x->sendToRoot(window, state, kRemove, long(x->atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                  long(x->atom("_NET_WM_STATE_MAXIMIZED_HORZ")), kFromApplication);
    x->sendToRoot(window, state, kRemove, long(x->atom("_NET_WM_STATE_FULLSCREEN")), 0,
                  kFromApplication);
    XFlush(x->display);
}

void X11WindowManager::raiseWithoutActivating(quintptr window) {
    Connection* x = connection();
    if (!x || !window)
        return;
    X11ErrorTrap trap(x->display);
    if (x->managerRuns()) {
        // As a pager asks: a restack request, which managers carry out without moving the
        // focus, where a plain raise of a client may be read as a wish to be activated.
        x->sendToRoot(window, x->atom("_NET_RESTACK_WINDOW"), kFromPager, None, Above, 0);
    } else {
        XRaiseWindow(x->display, window);
    }
    XFlush(x->display);
}

std::optional<QMargins> X11WindowManager::frameExtents(quintptr window) {
    Connection* x = connection();
    if (!x || !window)
        return std::nullopt;
    X11ErrorTrap trap(x->display);
    const std::vector<unsigned long> extents =
        x->longs(window, x->atom("_NET_FRAME_EXTENTS"), XA_CARDINAL);
    if (extents.size() != 4)
        return std::nullopt;
    // left, right, top, bottom, in device pixels
    return DeviceScale::frameAround(
        QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])),
        ratioOfWindow(window));
}

std::optional<QRect> X11WindowManager::workArea() {
    Connection* x = connection();
    if (!x)
        return std::nullopt;
    X11ErrorTrap trap(x->display);
    // One rectangle per workspace; the current one counts.
    const std::vector<unsigned long> current =
        x->longs(x->root, x->atom("_NET_CURRENT_DESKTOP"), XA_CARDINAL);
    const std::vector<unsigned long> areas =
        x->longs(x->root, x->atom("_NET_WORKAREA"), XA_CARDINAL);
    const std::size_t first = 4 * (current.empty() ? 0 : current[0]);
    if (areas.size() < first + 4)
        return std::nullopt;
    return toolkitDeviceScale().areaInside(QRect(int(long(areas[first])),
                                                 int(long(areas[first + 1])), int(areas[first + 2]),
                                                 int(areas[first + 3])));
}

bool X11WindowManager::placesWindowsItself() {
    return false;
}

bool X11WindowManager::moveFrame(quintptr /*window*/, QPoint /*topLeft*/) {
    return false;
}

bool X11WindowManager::floatsOnlyFixedSizes() {
    return false;
}

bool X11WindowManager::reportsWindowPlaces() {
    return true;
}

bool X11WindowManager::managedByWlroots() {
    Connection* x = connection();
    if (!x)
        return false;
    X11ErrorTrap trap(x->display);
    return x->managedByWlroots();
}

bool X11WindowManager::isRunning() {
    Connection* x = connection();
    if (!x)
        return false;
    X11ErrorTrap trap(x->display);
    return x->managerRuns();
}

} // namespace tessaro::platform
