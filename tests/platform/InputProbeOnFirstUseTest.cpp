/*
 * Checks that InputProbeOnFirstUse calls its factory only when it is first asked something, and
 * that each later question reaches the one probe the factory made. The factory lambdas count their
 * calls. One of them keeps a raw pointer to the fake, so the test can move its cursor and tap keys
 * behind the wrapper, then count how many questions reached it.
 */
#include "platform/InputProbeOnFirstUse.h"

#include "fakes/FakeInputProbe.h"
#include "platform/AlwaysActiveProbe.h"

#include <gtest/gtest.h>

namespace tessaro::platform {
namespace {

using testing::FakeInputProbe;

TEST(InputProbeOnFirstUse, MakesTheProbeAtTheFirstQuestionOnlyAndPassesEveryQuestionOn) {
    int made = 0;
    FakeInputProbe* real = nullptr;
    // The raw pointer in real stays valid only while probe owns the fake; the test uses it after
    // the first question has made the fake.
    InputProbeOnFirstUse probe([&]() -> std::unique_ptr<InputProbe> {
        ++made;
        auto fake = std::make_unique<FakeInputProbe>();
        real = fake.get();
        return fake;
    });
    EXPECT_EQ(made, 0);

    EXPECT_EQ(probe.cursorPosition(), (CursorPosition{100, 100}));
    ASSERT_EQ(made, 1);
    real->moveBy(5, -3);
    real->tapKey();
    // The fake starts at 100,100, so moving by 5,-3 gives 105,97.
    EXPECT_EQ(probe.cursorPosition(), (CursorPosition{105, 97}));
    EXPECT_TRUE(probe.takeActivity());
    EXPECT_FALSE(probe.takeActivity());
    real->cursor.reset();
    EXPECT_EQ(probe.cursorPosition(), std::nullopt);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(real->cursorReads, 3);
    EXPECT_EQ(real->keyQuestions, 2);
}

TEST(InputProbeOnFirstUse, AKeyQuestionFirstMakesTheProbeToo) {
    int made = 0;
    InputProbeOnFirstUse probe([&made]() -> std::unique_ptr<InputProbe> {
        ++made;
        auto fake = std::make_unique<FakeInputProbe>();
        fake->keyDown = true;
        return fake;
    });
    EXPECT_TRUE(probe.takeActivity());
    EXPECT_EQ(made, 1);
}

TEST(InputProbeOnFirstUse, WhetherActivityCanBeSeenIsTheRealProbesAnswer) {
    InputProbeOnFirstUse seeing([] { return std::make_unique<FakeInputProbe>(); });
    EXPECT_TRUE(seeing.followsActivity());
    InputProbeOnFirstUse blind([] { return std::make_unique<AlwaysActiveProbe>(); });
    EXPECT_FALSE(blind.followsActivity());
    EXPECT_TRUE(blind.takeActivity());
}

} // namespace
} // namespace tessaro::platform
