#pragma once

#include "platform/InputProbe.h"

namespace tessaro::testing {

// Keyboard and pointer under the test's control.
class FakeInputProbe final : public platform::InputProbe {
public:
    std::optional<platform::CursorPosition> cursor = platform::CursorPosition{100, 100};
    bool keyDown = false;
    int cursorReads = 0;
    int reconciles = 0;

    void moveBy(qint32 dx, qint32 dy) {
        if (cursor)
            cursor = platform::CursorPosition{cursor->x + dx, cursor->y + dy};
    }
    void pressKey() {
        keyDown = true;
        if (keyPressed)
            keyPressed();
    }

    std::optional<platform::CursorPosition> cursorPosition() override {
        ++cursorReads;
        if (onCursorRead)
            onCursorRead();
        return cursor;
    }
    bool anyKeyDown() const override { return keyDown; }
    void reconcileKeys() override { ++reconciles; }
    void setKeyPressedHandler(std::function<void()> handler) override {
        keyPressed = std::move(handler);
    }

    std::function<void()> keyPressed;
    // Called at every cursor read: the first thing a tick does.
    std::function<void()> onCursorRead;
};

} // namespace tessaro::testing
