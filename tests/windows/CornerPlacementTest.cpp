#include "windows/CornerPlacement.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// A frame one pixel wide with a 20-pixel title bar and a 4-pixel handle.
const QMargins kFrame(1, 20, 1, 4);
const QSize kInside(265, 85);
const QRect kWorkArea(0, 0, 1920, 1050);

struct CornerCase {
    const char* what;
    bool left;
    bool top;
    QPoint inside;
    QMargins frame;
    QRect workArea;
    QPoint expected;
};

TEST(CornerPlacement, PutsTheWholeFrameInTheCornerForTheKeptSidesOnly) {
    const CornerCase cases[] = {
        {"both sides, framed", true, true, {10, 10}, kFrame, kWorkArea, {1654, 961}},
        {"no frame", true, true, {10, 10}, QMargins(), kWorkArea, {1655, 965}},
        {"a work area off the origin",
         true,
         true,
         {10, 10},
         kFrame,
         {1920, 30, 1280, 994},
         {1920 + 1280 - 1 - 265, 30 + 994 - 4 - 85}},
        {"left side only", true, false, {10, 10}, kFrame, kWorkArea, {1654, 10}},
        {"top side only", false, true, {10, 10}, kFrame, kWorkArea, {10, 961}},
    };
    for (const CornerCase& c : cases) {
        CornerPlacement placement;
        placement.keep(c.left, c.top);
        EXPECT_EQ(placement.placeFor(c.inside, kInside, c.frame, c.workArea, 0), c.expected)
            << c.what;
    }
}

TEST(CornerPlacement, AWindowInTheCornerOrNotKeptIsLeftAlone) {
    CornerPlacement placement;
    EXPECT_EQ(placement.placeFor({10, 10}, kInside, kFrame, kWorkArea, 0), std::nullopt);
    EXPECT_FALSE(placement.moved({10, 10}, kFrame, 0));
    placement.keep(true, true);
    EXPECT_EQ(placement.placeFor({1654, 961}, kInside, kFrame, kWorkArea, 0), std::nullopt);
    EXPECT_TRUE(placement.keeping());
}

TEST(CornerPlacement, FollowsALateWorkAreaFrameAndSizeUntilTheUserMovesTheWindow) {
    constexpr qint64 settled = CornerPlacement::kSettleMs;
    CornerPlacement placement;
    placement.keep(true, true);
    // The first report, before anything was placed, asks for the corner.
    EXPECT_TRUE(placement.moved({1655, 995}, kFrame, 0));
    ASSERT_EQ(placement.placeFor({1655, 995}, kInside, kFrame, kWorkArea, 0), QPoint(1654, 961));
    // The manager's reports from before it had the request are on the way, not the user's.
    EXPECT_FALSE(placement.moved({1656, 1015}, kFrame, settled - 1));
    EXPECT_FALSE(placement.moved({1654, 961}, kFrame, settled - 1));
    EXPECT_TRUE(placement.keeping());

    // A panel takes a taller strip, the window grows, the manager draws a thicker frame.
    const QRect shorter(0, 0, 1920, 1000);
    EXPECT_EQ(placement.placeFor({1654, 961}, kInside, kFrame, shorter, 10000), QPoint(1654, 911));
    EXPECT_EQ(placement.placeFor({1654, 911}, {265, 120}, kFrame, shorter, 20000),
              QPoint(1654, 876));
    const QMargins thicker(4, 24, 4, 4);
    EXPECT_TRUE(placement.moved({1657, 880}, thicker, 30000));
    EXPECT_EQ(placement.placeFor({1657, 880}, {265, 120}, thicker, shorter, 30000),
              QPoint(1651, 876));
    EXPECT_FALSE(placement.moved({1651, 876}, thicker, 30000 + settled));
    EXPECT_TRUE(placement.keeping());

    // The user moves it through the window manager: from then on it stays where they put it.
    EXPECT_FALSE(placement.moved({800, 500}, thicker, 30000 + settled));
    EXPECT_FALSE(placement.keeping());
    EXPECT_EQ(placement.placeFor({800, 500}, kInside, kFrame, kWorkArea, 40000), std::nullopt);
    EXPECT_FALSE(placement.moved({700, 400}, QMargins(), 50000));
}

TEST(CornerPlacement, AWindowFoundInTheCornerStartsTheSettlingToo) {
    CornerPlacement placement;
    placement.keep(true, true);
    ASSERT_EQ(placement.placeFor({1654, 961}, kInside, kFrame, kWorkArea, 5000), std::nullopt);
    // Asking again for the same corner does not put the settling off.
    ASSERT_EQ(placement.placeFor({1654, 961}, kInside, kFrame, kWorkArea, 9000), std::nullopt);
    EXPECT_FALSE(placement.moved({1000, 500}, kFrame, 5000 + CornerPlacement::kSettleMs - 1));
    EXPECT_TRUE(placement.keeping());
    EXPECT_FALSE(placement.moved({1000, 500}, kFrame, 5000 + CornerPlacement::kSettleMs));
    EXPECT_FALSE(placement.keeping());
}

TEST(CornerPlacement, TheFirstReportAfterShowingAgainCallsForTheCorner) {
    CornerPlacement placement;
    placement.keep(true, true);
    ASSERT_EQ(placement.placeFor({10, 10}, kInside, kFrame, kWorkArea, 0), QPoint(1654, 961));
    placement.shownAgain();
    // Long after, a new native window framed where the manager likes.
    EXPECT_TRUE(placement.moved({1655, 981}, kFrame, 60000));
    EXPECT_TRUE(placement.keeping());
    EXPECT_EQ(placement.placeFor({1655, 981}, kInside, kFrame, kWorkArea, 60000),
              QPoint(1654, 961));
}

TEST(CornerPlacement, AnEarlierRequestCarriedOutLateIsCorrected) {
    CornerPlacement placement;
    placement.keep(true, true);
    // Shown again: for a moment the manager reports the new frame without its decorations,
    // and the corner worked out for that is asked for.
    EXPECT_TRUE(placement.moved({0, 0}, QMargins(), 0));
    ASSERT_EQ(placement.placeFor({0, 0}, kInside, QMargins(), kWorkArea, 0), QPoint(1655, 965));
    // Then the real frame, with the window already in its corner: nothing to ask for.
    EXPECT_TRUE(placement.moved({1654, 961}, kFrame, 20));
    ASSERT_EQ(placement.placeFor({1654, 961}, kInside, kFrame, kWorkArea, 20), std::nullopt);
    // Only now does the manager carry out the request made for the undecorated frame.
    EXPECT_TRUE(placement.moved({1655, 965}, kFrame, 30));
    EXPECT_EQ(placement.placeFor({1655, 965}, kInside, kFrame, kWorkArea, 30), QPoint(1654, 961));
    // Corrected once: the same stale place reported again is settled as any other report.
    EXPECT_FALSE(placement.moved({1655, 965}, kFrame, 40));
    EXPECT_TRUE(placement.keeping());
    EXPECT_FALSE(placement.moved({1654, 961}, kFrame, 50));
    EXPECT_TRUE(placement.keeping());
}

} // namespace
} // namespace tessaro
