#include "platform/CrossCheckedIdleProbe.h"

#include <utility>

namespace tessaro::platform {

CrossCheckedIdleProbe::CrossCheckedIdleProbe(std::unique_ptr<CompositorIdleSource> compositor,
                                             std::unique_ptr<X11InputWitness> x11)
    : compositor_(std::move(compositor)), x11_(std::move(x11)) {}

bool CrossCheckedIdleProbe::takeActivity() {
    const CompositorIdleAnswer compositor = compositor_->takeAnswer();
    // Asked every second, so that X input never waits for a later question.
    const bool xInput = x11_->takeInput();
    if (!compositor.listening)
        return true;
    silentSeconds_ = compositor.spoke ? 0 : silentSeconds_ + 1;
    if (xInput)
        return true;
    if (!compositor.activity)
        return false;
    return silentSeconds_ < kSilentSecondsBeforeDoubt || !x11_->xWindowActive();
}

} // namespace tessaro::platform
