#pragma once

#include <optional>
#include <QtGlobal>

namespace tessaro::platform {

struct CursorPosition {
    qint32 x = 0;
    qint32 y = 0;
    friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// What the engine asks of the keyboard and mouse.
class InputProbe {
public:
    virtual ~InputProbe() = default;

    // The pointer's position on the screen; nullopt when it cannot be read.
    virtual std::optional<CursorPosition> cursorPosition() = 0;

    // Whether the user did something since the last call that the pointer's position does not
    // show: a key with a code from 8 to 255 held down now or pressed since then (a key pressed
    // and let go between two calls counts too), or, where the desktop reports only that input
    // happened and not what it was, any input at all. The tick asks once a second, so a held
    // key costs one question a second instead of a poll.
    virtual bool takeActivity() = 0;

    // False when this desktop does not let us see the user's input at all, and the probe
    // reports activity at every question so that breaks still come; the user is told then.
    virtual bool followsActivity() const { return true; }

    // Whether mouse clicks and wheel turns count as activity too, where the desktop tells them
    // apart from the pointer's moves (X11). Elsewhere the desktop's own rule holds: Wayland
    // compositors count every input already.
    virtual void countButtons(bool on) { Q_UNUSED(on) }
};

} // namespace tessaro::platform
