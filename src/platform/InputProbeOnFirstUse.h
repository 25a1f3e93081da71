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
    // Makes the real probe too: only it knows.
    bool followsActivity() const override;
    // Kept until the real probe is made, then passed on.
    void countButtons(bool on) override;

private:
    InputProbe& probe() const;

    mutable std::function<std::unique_ptr<InputProbe>()> make_;
    mutable std::unique_ptr<InputProbe> probe_;
    bool countButtons_ = false;
};

} // namespace tessaro::platform
