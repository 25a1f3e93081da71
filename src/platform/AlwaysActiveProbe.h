#pragma once

#include "platform/InputProbe.h"

namespace tessaro::platform {

// For a desktop that shows us neither the pointer nor any input: every question answers that
// the user worked. The countdown then runs as if nobody ever rested, so breaks still come,
// where an idle answer would restart it for ever.
class AlwaysActiveProbe final : public InputProbe {
public:
    std::optional<CursorPosition> cursorPosition() override { return std::nullopt; }
    bool takeActivity() override { return true; }
    bool followsActivity() const override { return false; }
};

} // namespace tessaro::platform
