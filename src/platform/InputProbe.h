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

    // Whether a key with a code from 8 to 255 is held down now, or went down since the last
    // call (a key pressed and let go between two calls counts too). The tick asks once a
    // second, so a held key costs one question a second instead of a poll.
    virtual bool takeKeyActivity() = 0;
};

} // namespace tessaro::platform
