#include "platform/KeyActivity.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaro::platform {
namespace {

// Stands in for the X server's keyboard: it knows which keys are down, sends the probe an
// event for every press (repeats too) and release while events are wanted, and none while
// they are switched off, as XInput2 does.
class FakeKeyboard final : public KeyEventLine {
public:
    void hearKeys(bool on) override { hearing = on; }
    Keymap readKeymap() override {
        ++keymapReads;
        return Keymap{down, false};
    }

    void press(KeyActivity& keys, int code) {
        down.set(static_cast<std::size_t>(code));
        pressedSinceTick = true;
        send(keys, code, true);
    }
    void release(KeyActivity& keys, int code) {
        down.reset(static_cast<std::size_t>(code));
        send(keys, code, false);
    }
    // A release whose event never arrives (the server lost it, or a grab ate it).
    void releaseUnsent(int code) { down.reset(static_cast<std::size_t>(code)); }

    std::bitset<256> down;
    bool hearing = true;
    int keymapReads = 0;
    int eventsSent = 0;
    // What the tick must be told, whatever was heard: a press (a repeat too) since the last
    // tick, or a key down at the tick.
    bool pressedSinceTick = false;

private:
    void send(KeyActivity& keys, int code, bool isDown) {
        if (!hearing)
            return;
        ++eventsSent;
        keys.keyEvent(code, isDown);
    }
};

constexpr int kA = 38;
constexpr int kShift = 50;
constexpr int kB = 56;

// One second of input: what happens before the tick, in order.
enum class Input { pressA, repeatA, releaseA, pressShift, releaseShift, shiftReleaseLost, tapB };
using Second = std::vector<Input>;

struct Scenario {
    const char* name;
    std::vector<Second> seconds;
};

void play(FakeKeyboard& keyboard, KeyActivity& keys, Input input) {
    switch (input) {
    case Input::pressA:
    case Input::repeatA:
        keyboard.press(keys, kA);
        break;
    case Input::releaseA:
        keyboard.release(keys, kA);
        break;
    case Input::pressShift:
        keyboard.press(keys, kShift);
        break;
    case Input::releaseShift:
        keyboard.release(keys, kShift);
        break;
    case Input::shiftReleaseLost:
        keyboard.releaseUnsent(kShift);
        break;
    case Input::tapB:
        keyboard.press(keys, kB);
        keyboard.release(keys, kB);
        break;
    }
}

Second held(int repeats) {
    return Second(static_cast<std::size_t>(repeats), Input::repeatA);
}

// Every tick answers what the user did in its second, though the events are off for most of it.
TEST(KeyActivity, EveryTickTellsWhetherAKeyWentDownOrIsDown) {
    const Scenario scenarios[] = {
        {"a letter held for seconds, repeating, then let go",
         {{Input::pressA}, held(25), held(25), {Input::repeatA, Input::releaseA}, {}, {}}},
        {"let go right after a tick, before its first repeat",
         {{Input::pressA}, {Input::releaseA}, {}}},
        {"Shift held, which does not repeat",
         {{Input::pressShift}, {}, {}, {Input::releaseShift}, {}}},
        {"Shift let go while events are off",
         {{Input::pressShift, Input::tapB, Input::releaseShift}, {}, {}}},
        {"Shift pressed while events are off",
         {{Input::tapB, Input::pressShift}, {}, {Input::releaseShift}, {}}},
        {"Shift's release lost", {{Input::pressShift}, {}, {Input::shiftReleaseLost}, {}}},
        {"typing under a held Shift",
         {{Input::pressShift}, {Input::tapB}, {}, {Input::tapB, Input::releaseShift}, {}}},
        {"taps between quiet seconds", {{}, {Input::tapB}, {}, {Input::tapB, Input::tapB}, {}}},
        {"nothing at all", {{}, {}, {}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        FakeKeyboard keyboard;
        KeyActivity keys(keyboard);
        int second = 0;
        for (const Second& inputs : scenario.seconds) {
            SCOPED_TRACE("second " + std::to_string(++second));
            for (const Input input : inputs)
                play(keyboard, keys, input);
            const bool expected = keyboard.pressedSinceTick || keyboard.down.any();
            keyboard.pressedSinceTick = false;
            EXPECT_EQ(keys.take(), expected);
            // Every tick switches the events on for the next second.
            EXPECT_TRUE(keyboard.hearing);
        }
        EXPECT_FALSE(keys.anyKeyDown());
    }
}

// The point of switching off: a held key costs one event a second, and no question to the
// server while it repeats; an idle keyboard costs none at all.
TEST(KeyActivity, AHeldKeyCostsOneEventASecondAndIdleCostsNothing) {
    FakeKeyboard keyboard;
    KeyActivity keys(keyboard);
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_FALSE(keys.take());
    EXPECT_EQ(keyboard.keymapReads, 0);

    play(keyboard, keys, Input::pressA);
    EXPECT_FALSE(keyboard.hearing);
    EXPECT_TRUE(keys.take());
    for (int tick = 0; tick < 10; ++tick) {
        for (const Input input : held(25))
            play(keyboard, keys, input);
        EXPECT_FALSE(keyboard.hearing);
        EXPECT_TRUE(keys.take());
    }
    EXPECT_EQ(keyboard.eventsSent, 11);
    EXPECT_EQ(keyboard.keymapReads, 0);

    // Let go unheard: the first quiet second asks the server once, and then no more.
    play(keyboard, keys, Input::releaseA);
    EXPECT_FALSE(keys.take());
    EXPECT_EQ(keyboard.keymapReads, 1);
    EXPECT_FALSE(keys.take());
    EXPECT_EQ(keyboard.keymapReads, 1);
}

// Beside a compositor each fresh press counts on its own: the events stay on, and a repeat of a
// key held already is no fresh press.
TEST(KeyActivity, BesideACompositorEventsStayOnAndOnlyFreshPressesAreFresh) {
    FakeKeyboard keyboard;
    KeyActivity keys(keyboard);
    keys.wantFreshPresses(true);
    play(keyboard, keys, Input::pressA);
    EXPECT_TRUE(keyboard.hearing);
    EXPECT_TRUE(keys.take());
    EXPECT_TRUE(keys.takeFreshPress());
    for (const Input input : held(25))
        play(keyboard, keys, input);
    EXPECT_TRUE(keys.take());
    EXPECT_FALSE(keys.takeFreshPress());
    play(keyboard, keys, Input::tapB);
    EXPECT_TRUE(keys.takeFreshPress());
    EXPECT_EQ(keyboard.eventsSent, 28);
}

// A counted click answers the second as a key does; a press found waiting as the keymap is
// taken still counts.
TEST(KeyActivity, ClicksAndPressesFoundWithTheKeymapCount) {
    FakeKeyboard keyboard;
    KeyActivity keys(keyboard);
    keys.buttonPressed();
    EXPECT_FALSE(keyboard.hearing);
    EXPECT_TRUE(keys.take());
    EXPECT_TRUE(keyboard.hearing);
    EXPECT_FALSE(keys.take());

    class PressWaiting final : public KeyEventLine {
    public:
        void hearKeys(bool) override {}
        Keymap readKeymap() override { return Keymap{{}, true}; }
    } waiting;
    KeyActivity withoutEvents(waiting);
    withoutEvents.setEventsMissing(true);
    EXPECT_TRUE(withoutEvents.take());
}

} // namespace
} // namespace tessaro::platform
