#pragma once

#include <functional>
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

    // Whether any key with a code from 8 to 255 is held down. Must be cheap: it is asked
    // every 10 ms while a key is down.
    virtual bool anyKeyDown() const = 0;

    // Brings the held-key state back in line with the keyboard, so a missed release cannot
    // keep a key "down" for ever. Called once a second; cheap when no key is held.
    virtual void reconcileKeys() = 0;

    // Called whenever a key goes down, so the caller can start polling only then.
    virtual void setKeyPressedHandler(std::function<void()> handler) = 0;
};

} // namespace tessaro::platform
