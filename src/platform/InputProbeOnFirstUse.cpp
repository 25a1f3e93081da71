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

InputProbe& InputProbeOnFirstUse::probe() const {
    if (!probe_) {
        probe_ = make_();
        make_ = nullptr;
    }
    return *probe_;
}

} // namespace tessaro::platform
