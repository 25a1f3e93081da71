#include "platform/CrossCheckedIdleProbe.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaro::platform {
namespace {

// What the compositor's notification and XWayland tell over one second.
struct Second {
    CompositorIdleAnswer compositor;
    bool xInput = false;
    bool xWindowActive = false;
};

class ScriptedCompositor final : public CompositorIdleSource {
public:
    explicit ScriptedCompositor(const Second& now) : now_(now) {}
    CompositorIdleAnswer takeAnswer() override { return now_.compositor; }

private:
    const Second& now_;
};

class ScriptedXWayland final : public X11InputWitness {
public:
    explicit ScriptedXWayland(const Second& now) : now_(now) {}
    bool takeInput() override {
        ++inputQuestions;
        return now_.xInput;
    }
    bool xWindowActive() override { return now_.xWindowActive; }
    int inputQuestions = 0;

private:
    const Second& now_;
};

// The compositor's answers: not listening; "working" with or without a word this second; "idle"
// with or without a word.
constexpr CompositorIdleAnswer kDeaf{false, true, false};
constexpr CompositorIdleAnswer kResumed{true, true, true};
constexpr CompositorIdleAnswer kSilentlyWorking{true, true, false};
constexpr CompositorIdleAnswer kIdled{true, false, true};
constexpr CompositorIdleAnswer kSilentlyIdle{true, false, false};

class CrossCheckedIdleProbeTest : public ::testing::Test {
protected:
    CrossCheckedIdleProbeTest()
        : probe_(std::make_unique<ScriptedCompositor>(now_), [this] {
              auto x = std::make_unique<ScriptedXWayland>(now_);
              xWayland_ = x.get();
              return x;
          }()) {}

    // The probe's answers for `seconds` seconds of the same story, as a string of 1 and 0.
    std::string answers(int seconds, Second second) {
        now_ = second;
        std::string result;
        for (int i = 0; i < seconds; ++i)
            result += probe_.takeActivity() ? '1' : '0';
        return result;
    }

    Second now_;
    ScriptedXWayland* xWayland_ = nullptr;
    CrossCheckedIdleProbe probe_;
};

constexpr int kDoubt = CrossCheckedIdleProbe::kSilentSecondsBeforeDoubt;

std::string repeated(int count, char answer) {
    return std::string(static_cast<std::size_t>(count), answer);
}

TEST_F(CrossCheckedIdleProbeTest, WithoutAnInhibitorTheCompositorsWordStands) {
    EXPECT_EQ(probe_.cursorPosition(), std::nullopt);
    // The first second after the probe asked, then a user who types into an X window and into a
    // native one, pausing now and then, with their pauses noticed by the compositor.
    EXPECT_EQ(answers(1, {kSilentlyIdle}), "0");
    EXPECT_EQ(answers(1, {kResumed, true, true}), "1");
    EXPECT_EQ(answers(30, {kSilentlyWorking, true, true}), repeated(30, '1'));
    EXPECT_EQ(answers(1, {kIdled, false, true}), "0");
    EXPECT_EQ(answers(3, {kSilentlyIdle, false, true}), "000");
    EXPECT_EQ(answers(1, {kResumed, false, false}), "1");
    EXPECT_EQ(answers(30, {kSilentlyWorking, false, false}), repeated(30, '1'));
    EXPECT_EQ(answers(1, {kIdled, false, false}), "0");
    // X is asked every second, whatever the compositor says.
    EXPECT_EQ(xWayland_->inputQuestions, 68);
}

TEST_F(CrossCheckedIdleProbeTest, InputOnXWinsOverAnIdleTheCompositorNoLongerTakesBack) {
    EXPECT_EQ(answers(1, {kIdled, false, true}), "0");
    // The inhibitor comes on: the compositor stays silent, whatever the user does.
    EXPECT_EQ(answers(20, {kSilentlyIdle, true, true}), repeated(20, '1'));
    EXPECT_EQ(answers(3, {kSilentlyIdle, false, true}), "000");
    // A native window has the keyboard: its keys never reach X, and nothing else tells.
    EXPECT_EQ(answers(3, {kSilentlyIdle, false, false}), "000");
    // The pointer moving over an X window counts as well.
    EXPECT_EQ(answers(1, {kSilentlyIdle, true, false}), "1");
}

TEST_F(CrossCheckedIdleProbeTest,
       StillnessOnAnActiveXWindowEndsAWorkingTheCompositorKeepsQuietAbout) {
    EXPECT_EQ(answers(1, {kResumed, true, true}), "1");
    // The inhibitor comes on while the user types into the X window, and they go on typing.
    EXPECT_EQ(answers(10, {kSilentlyWorking, true, true}), repeated(10, '1'));
    // Their hands rest: the compositor would have said so within a second.
    EXPECT_EQ(answers(60, {kSilentlyWorking, false, true}), repeated(60, '0'));
    EXPECT_EQ(answers(1, {kSilentlyWorking, true, true}), "1");
    EXPECT_EQ(answers(1, {kSilentlyWorking, false, true}), "0");
    // The compositor speaks again (the inhibitor gone): its word counts for a while again.
    EXPECT_EQ(answers(1, {kResumed, false, true}), "1");
    EXPECT_EQ(answers(kDoubt + 2, {kSilentlyWorking, false, true}),
              repeated(kDoubt - 1, '1') + "000");
}

TEST_F(CrossCheckedIdleProbeTest, AQuietCompositorIsDoubtedOnlyWhileAnXWindowHasTheKeyboard) {
    EXPECT_EQ(answers(1, {kResumed, false, false}), "1");
    // A native window has the keyboard: its keys never reach X, so X's silence tells nothing
    // and the user counts as working for as long as the compositor keeps quiet.
    EXPECT_EQ(answers(120, {kSilentlyWorking, false, false}), repeated(120, '1'));
    // The user turns to an X window.
    EXPECT_EQ(answers(1, {kSilentlyWorking, false, true}), "0");
}

TEST_F(CrossCheckedIdleProbeTest, ACompositorThatCannotBeHeardLeavesTheUserWorking) {
    EXPECT_EQ(answers(1, {kResumed, false, true}), "1");
    EXPECT_EQ(answers(60, {kDeaf, false, true}), repeated(60, '1'));
}

} // namespace
} // namespace tessaro::platform
