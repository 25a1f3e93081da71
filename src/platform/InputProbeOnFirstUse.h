#pragma once

#include "platform/InputProbe.h"

#include <functional>
#include <memory>

namespace tessaro::platform {

// An input probe that makes the real one the first time it is asked anything, and from then on
// passes every question to it. Opening the real probe's own display connection waits for the
// X server; start-up first asks once its window is shown.
class InputProbeOnFirstUse final : public InputProbe {
public:
    explicit InputProbeOnFirstUse(std::function<std::unique_ptr<InputProbe>()> make);

    std::optional<CursorPosition> cursorPosition() override;
    bool takeActivity() override;

private:
    InputProbe& probe();

    std::function<std::unique_ptr<InputProbe>()> make_;
    std::unique_ptr<InputProbe> probe_;
};

} // namespace tessaro::platform
