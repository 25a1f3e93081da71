#include "platform/InputProbeOnFirstUse.h"

namespace tessaro::platform {

InputProbeOnFirstUse::InputProbeOnFirstUse(std::function<std::unique_ptr<InputProbe>()> make)
    : make_(std::move(make)) {}

std::optional<CursorPosition> InputProbeOnFirstUse::cursorPosition() {
    return probe().cursorPosition();
}

bool InputProbeOnFirstUse::takeActivity() {
    return probe().takeActivity();
}

bool InputProbeOnFirstUse::followsActivity() const {
    return probe().followsActivity();
}

void InputProbeOnFirstUse::countButtons(bool on) {
    countButtons_ = on;
    if (probe_)
        probe_->countButtons(on);
}

InputProbe& InputProbeOnFirstUse::probe() const {
    if (!probe_) {
        probe_ = make_();
        make_ = nullptr;
        if (countButtons_)
            probe_->countButtons(true);
    }
    return *probe_;
}

} // namespace tessaro::platform
