#include "platform/desktop/X11InputProbe.h"

#include <QSocketNotifier>
#include <X11/extensions/XInput2.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tessaro::platform {

namespace {

// While a key is held, how often the waiting events are read when nobody asks.
constexpr int kHeldKeyCheckMs = 1000;

// A pointer warped by a program makes no raw motion; asking now and then still finds it.
constexpr int kMaxAnswersWithoutAsking = 9;

} // namespace

X11InputProbe::X11InputProbe() {
    connectDisplay();
}

bool X11InputProbe::connectDisplay() {
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        return false;
    rootWindow_ = DefaultRootWindow(display_);
    if (initialiseXInput())
        selectRawEvents();
    keys_.setEventsMissing(!hasRawEvents());
    if (followingActiveWindow_)
        selectActiveWindowChanges();
    reconcileKeys();
    notifier_ =
        std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        drainEvents();
        listenWhileNoKeyIsHeld();
    });
    heldKeyCheck_.setSingleShot(true);
    heldKeyCheck_.setInterval(kHeldKeyCheckMs);
    connect(&heldKeyCheck_, &QTimer::timeout, this, [this] {
        drainEvents();
        reconcileKeys();
        listenWhileNoKeyIsHeld();
    });
    return true;
}

X11InputProbe::~X11InputProbe() {
    notifier_.reset();
    if (display_)
        XCloseDisplay(display_);
}

bool X11InputProbe::initialiseXInput() {
    int event = 0;
    int error = 0;
    int opcode = 0;
    if (!XQueryExtension(display_, "XInputExtension", &opcode, &event, &error))
        return false;
    // From 2.1 on the server sends raw events to the root window whoever holds a grab. A 2.0
    // client hears nothing while another program has grabbed the keyboard or the pointer (a VM
    // viewer, a game, a screen locker, any drag with the mouse), nor during the grabs of our own
    // windows (a menu, moving the time-left window), which are another connection's. A server
    // that offers only 2.0 says so in its answer and we still take its raw events; the grabs
    // above then hide the keys typed or held under them, and a pointer moved under them is
    // found only by the question asked every tenth time.
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display_, &major, &minor) != Success)
        return false;
    xinputOpcode_ = opcode;
    return true;
}

void X11InputProbe::selectRawEvents() {
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    if (keys_.hearing()) {
        XISetMask(mask, XI_RawKeyPress);
        XISetMask(mask, XI_RawKeyRelease);
        // A wheel turn is a press and a release of buttons 4 to 7, one pair per notch.
        if (countButtons_)
            XISetMask(mask, XI_RawButtonPress);
    }
    if (!pointerMayHaveMoved_)
        XISetMask(mask, XI_RawMotion);
    XIEventMask eventMask;
    eventMask.deviceid = XIAllMasterDevices;
    eventMask.mask_len = sizeof(mask);
    eventMask.mask = mask;
    XISelectEvents(display_, rootWindow_, &eventMask, 1);
    XFlush(display_);
}

void X11InputProbe::drainEvents() {
    bool moved = false;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == PropertyNotify) {
            if (event.xproperty.atom == activeWindowAtom_)
                readActiveWindow();
            continue;
        }
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xinputOpcode_)
            continue;
        if (!XGetEventData(display_, cookie))
            continue;
        if (cookie->evtype == XI_RawMotion) {
            moved = true;
        } else if (cookie->evtype == XI_RawButtonPress) {
            if (countButtons_)
                keys_.buttonPressed();
        } else {
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            keys_.keyEvent(raw->detail, cookie->evtype == XI_RawKeyPress);
        }
        XFreeEventData(display_, cookie);
    }
    if (moved && !pointerMayHaveMoved_) {
        pointerMayHaveMoved_ = true;
        // One motion event is all we need to know until the pointer is asked for again.
        selectRawEvents();
    }
}

void X11InputProbe::hearKeys(bool /*on*/) {
    // KeyActivity has taken note already; the mask follows it.
    if (display_ && hasRawEvents())
        selectRawEvents();
}

void X11InputProbe::drainQueuedEvents() {
    if (XQLength(display_) > 0)
        drainEvents();
}

bool X11InputProbe::discardQueuedEvents() {
    bool pressed = false;
    while (XQLength(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // Whatever was dropped may have been a movement: ask the server next time.
        pointerMayHaveMoved_ = true;
        // The keymap has the newer word on which keys are held, but a press still happened.
        const XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type == GenericEvent && cookie.extension == xinputOpcode_ &&
            cookie.evtype == XI_RawKeyPress)
            pressed = true;
    }
    return pressed;
}

std::optional<CursorPosition> X11InputProbe::cursorPosition() {
    // A busy server can turn a new connection away for a moment (the program may start along
    // with everything else at log-in): try again each time instead of going blind for good.
    if (!display_ && !connectDisplay())
        return std::nullopt;
    // Events already waiting may tell that the pointer moved.
    drainEvents();
    if (hasRawEvents() && !pointerMayHaveMoved_ && lastPosition_ &&
        answersWithoutAsking_ < kMaxAnswersWithoutAsking) {
        ++answersWithoutAsking_;
        return lastPosition_;
    }
    answersWithoutAsking_ = 0;
    if (hasRawEvents()) {
        // Ask to hear of the next movement before asking where the pointer is, so that no
        // movement can slip in between the answer and the request.
        pointerMayHaveMoved_ = false;
        selectRawEvents();
    }
    lastPosition_ = queryPointer();
    return lastPosition_;
}

std::optional<CursorPosition> X11InputProbe::queryPointer() {
    ++pointerQueries_;
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    const bool onThisScreen = XQueryPointer(display_, rootWindow_, &root, &child, &rootX, &rootY,
                                            &windowX, &windowY, &buttons);
    // The round trip may have pulled key events into Xlib's queue, where the socket notifier
    // no longer sees them.
    drainQueuedEvents();
    if (!onThisScreen)
        return std::nullopt;
    return CursorPosition{rootX, rootY};
}

void X11InputProbe::reconcileKeys() {
    // With raw key events every press is seen as it happens, so only a key believed held can be
    // wrong (its release lost), or any key after the events were off; an idle desktop costs no
    // round trip here.
    if (display_)
        keys_.reconcile();
}

KeyEventLine::Keymap X11InputProbe::readKeymap() {
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    Keymap keymap;
    // Events queued during the round trip happened before the keymap was taken: the keymap
    // is the newer word on every key.
    keymap.pressedMeanwhile = discardQueuedEvents();
    for (int code = 0; code < 256; ++code) {
        if (keys[code / 8] & (1 << (code % 8)))
            keymap.down.set(static_cast<std::size_t>(code));
    }
    return keymap;
}

bool X11InputProbe::takeActivity() {
    if (!display_)
        return false;
    // Presses already on the socket belong to the second that is ending.
    drainEvents();
    const bool active = keys_.take();
    listenWhileNoKeyIsHeld();
    return active;
}

void X11InputProbe::countButtons(bool on) {
    if (countButtons_ == on)
        return;
    countButtons_ = on;
    if (display_ && hasRawEvents())
        selectRawEvents();
}

void X11InputProbe::followActiveWindow() {
    followingActiveWindow_ = true;
    keys_.wantFreshPresses(true);
    if (display_)
        selectActiveWindowChanges();
}

void X11InputProbe::selectActiveWindowChanges() {
    activeWindowAtom_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    // Our own connection's mask on the root: the program's windows keep theirs.
    XSelectInput(display_, rootWindow_, PropertyChangeMask);
    readActiveWindow();
}

void X11InputProbe::readActiveWindow() {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    xWindowActive_ = false;
    if (XGetWindowProperty(display_, rootWindow_, activeWindowAtom_, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        xWindowActive_ = type == XA_WINDOW && format == 32 && count == 1 &&
                         *reinterpret_cast<const unsigned long*>(data) != 0;
    }
    if (data)
        XFree(data);
}

bool X11InputProbe::takeInput() {
    const std::optional<CursorPosition> position = cursorPosition();
    const bool moved = position && witnessedPosition_ && *position != *witnessedPosition_;
    if (position)
        witnessedPosition_ = position;
    // Reads the waiting events and keeps the table of held keys true, as at every question.
    takeActivity();
    return keys_.takeFreshPress() || moved;
}

void X11InputProbe::listenWhileNoKeyIsHeld() {
    // A held key repeats, and every repeat is an event. Where its first press switches the
    // events off, each event is read as it comes. Beside a compositor they stay on: while a
    // key is held they wait on the connection and are read once a second (or at the tick),
    // which is as often as anyone asks, and with no key held every event is read as it comes,
    // so nothing piles up while nobody asks (counting switched off).
    const bool held = keys_.wantsFreshPresses() && keys_.anyKeyDown();
    notifier_->setEnabled(!held);
    if (held && !heldKeyCheck_.isActive())
        heldKeyCheck_.start();
    else if (!held)
        heldKeyCheck_.stop();
}

} // namespace tessaro::platform
