#pragma once

#include "platform/CompositorIdleSource.h"
#include "platform/InputProbe.h"
#include "platform/X11InputWitness.h"

#include <memory>

namespace tessaro::platform {

// Activity from a compositor's idle notification, checked against the X input XWayland passes
// on, so that an idle inhibitor cannot leave it stuck.
//
// While an inhibitor holds, the compositor says nothing: a user it last heard of as idle stays
// idle however much they type, and one it last heard of as working stays working however long
// they sit still. X input only ever comes through the compositor, so input seen on X is input,
// whatever the compositor last said. And when the compositor has kept silent for a few seconds
// while an X window is the active one, the keys the user types would reach X: then X's silence
// is stillness. Where the user works in a native Wayland window nothing else tells, and the
// compositor's word stands.
//
// Without an inhibitor the compositor speaks at every pause of a second, so neither rule
// changes what it reports, but for a user who works a native window with the pointer alone,
// for seconds on end without a pause, while an X window keeps the keyboard.
class CrossCheckedIdleProbe final : public InputProbe {
public:
    // How long the compositor may keep silent about a user it calls working before X's silence
    // is believed instead.
    static constexpr int kSilentSecondsBeforeDoubt = 5;

    CrossCheckedIdleProbe(std::unique_ptr<CompositorIdleSource> compositor,
                          std::unique_ptr<X11InputWitness> x11);

    std::optional<CursorPosition> cursorPosition() override { return std::nullopt; }
    bool takeActivity() override;

private:
    std::unique_ptr<CompositorIdleSource> compositor_;
    std::unique_ptr<X11InputWitness> x11_;
    int silentSeconds_ = 0;
};

} // namespace tessaro::platform
