#pragma once

#include "platform/InputProbe.h"

#include <functional>
#include <utility>

namespace tessaro::testing {

// Keyboard and pointer under the test's control.
class FakeInputProbe final : public platform::InputProbe {
public:
    std::optional<platform::CursorPosition> cursor = platform::CursorPosition{100, 100};
    // A key held down, and a key that went down since the probe was last asked.
    bool keyDown = false;
    bool keyWentDown = false;
    int cursorReads = 0;
    int keyQuestions = 0;

    void moveBy(qint32 dx, qint32 dy) {
        if (cursor)
            cursor = platform::CursorPosition{cursor->x + dx, cursor->y + dy};
    }
    // Down and up again before the next question.
    void tapKey() { keyWentDown = true; }

    std::optional<platform::CursorPosition> cursorPosition() override {
        ++cursorReads;
        if (onCursorRead)
            onCursorRead();
        return cursor;
    }
    bool takeActivity() override {
        ++keyQuestions;
        return std::exchange(keyWentDown, false) || keyDown;
    }

    // Called at every cursor read: the first thing a tick does.
    std::function<void()> onCursorRead;
};

} // namespace tessaro::testing
