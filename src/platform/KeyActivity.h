#pragma once

#include <bitset>

namespace tessaro::platform {

// The keyboard as the X probe reaches it: a stream of key (and counted button) events that can
// be switched off and on, and the server's word on which keys are down now.
class KeyEventLine {
public:
    struct Keymap {
        std::bitset<256> down;
        // A press was still waiting, unread, when the keymap was taken.
        bool pressedMeanwhile = false;
    };

    virtual ~KeyEventLine() = default;
    virtual void hearKeys(bool on) = 0;
    virtual Keymap readKeymap() = 0;
};

// What the key events between two ticks add up to: whether a key went down (a repeat of a held
// key too) or is down at the tick, whether a counted button was pressed, and beside a
// compositor whether a key went down that was not held already.
//
// The tick asks one thing: was there any input in the second that ends. Once a press has
// answered that, nothing more the second brings can change the answer, so the events are
// switched off until the tick and on again there: a held key then costs one event a second
// instead of its 25 or 30 repeats. While they are off, releases go unheard, so the next second
// that brings no press asks the server which keys are down (an idle desktop never does).
// Beside a compositor every fresh press counts on its own and the events stay on.
class KeyActivity {
public:
    explicit KeyActivity(KeyEventLine& line) : line_(line) {}

    // Beside a compositor: fresh presses are asked for, and the events are never switched off.
    void wantFreshPresses(bool on);
    bool wantsFreshPresses() const { return freshWanted_; }
    // Without key events at all the keymap is the only word, taken at every tick.
    void setEventsMissing(bool missing) { eventsMissing_ = missing; }

    void keyEvent(int code, bool down);
    void buttonPressed();

    // The tick's answer; switches the events on again.
    bool take();
    // Whether a key went down that was not held already, since the last call.
    bool takeFreshPress();

    // The table as the events have left it.
    bool anyKeyDown() const { return held_.any(); }
    bool hearing() const { return hearing_; }
    // Asks the server which keys are down, if the table may be wrong: a key is believed held
    // (its release may have been lost) or the events were off.
    void reconcile();

private:
    void settleIfAnswered();
    void readKeymap();

    KeyEventLine& line_;
    std::bitset<256> held_;
    bool wentDown_ = false;
    bool fresh_ = false;
    bool button_ = false;
    bool hearing_ = true;
    // The events were off for a while: releases may have gone unheard.
    bool unsure_ = false;
    bool freshWanted_ = false;
    bool eventsMissing_ = false;
};

} // namespace tessaro::platform
