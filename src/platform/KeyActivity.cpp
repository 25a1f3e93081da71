#include "platform/KeyActivity.h"

#include <utility>

namespace tessaro::platform {

namespace {

// X numbers the keys of the keyboard from 8 on.
constexpr int kFirstKeyCode = 8;

} // namespace

void KeyActivity::wantFreshPresses(bool on) {
    freshWanted_ = on;
    if (on && !hearing_) {
        hearing_ = true;
        unsure_ = true;
        line_.hearKeys(true);
    }
}

void KeyActivity::keyEvent(int code, bool down) {
    if (code < kFirstKeyCode || code >= static_cast<int>(held_.size()))
        return;
    const auto key = static_cast<std::size_t>(code);
    fresh_ = fresh_ || (down && !held_.test(key));
    held_.set(key, down);
    wentDown_ = wentDown_ || down;
    settleIfAnswered();
}

void KeyActivity::buttonPressed() {
    button_ = true;
    settleIfAnswered();
}

void KeyActivity::settleIfAnswered() {
    if (freshWanted_ || !hearing_ || !(wentDown_ || button_))
        return;
    hearing_ = false;
    line_.hearKeys(false);
}

bool KeyActivity::take() {
    if (!hearing_) {
        // Only an answered second switches the events off.
        hearing_ = true;
        unsure_ = true;
        line_.hearKeys(true);
        wentDown_ = false;
        button_ = false;
        return true;
    }
    reconcile();
    const bool clicked = std::exchange(button_, false);
    return std::exchange(wentDown_, false) || held_.any() || clicked;
}

bool KeyActivity::takeFreshPress() {
    return std::exchange(fresh_, false);
}

void KeyActivity::reconcile() {
    if (eventsMissing_ || unsure_ || held_.any())
        readKeymap();
}

void KeyActivity::readKeymap() {
    const KeyEventLine::Keymap keymap = line_.readKeymap();
    held_ = keymap.down;
    for (int code = 0; code < kFirstKeyCode; ++code)
        held_.reset(static_cast<std::size_t>(code));
    unsure_ = false;
    // The keymap is the newer word on which keys are down, but a press still happened.
    wentDown_ = wentDown_ || keymap.pressedMeanwhile;
}

} // namespace tessaro::platform
