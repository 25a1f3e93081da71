/*
 * Checks the placement and layout rules behind the time-left window with table-driven cases. It
 * covers how a design pixel scales with the pixel density and how the client area splits into a
 * work row, a separator strip and an idle row, each with a caption and a read-out. It also covers
 * segment thickness, how a requested place snaps to the work area, the default place and when a
 * window is brought back on screen, and when the foreground window counts as covering ours. Each
 * rule is a free function of plain sizes, points and rectangles, so no window or screen is needed.
 */
#include "windows/ForegroundOverlaps.h"
#include "windows/ScaleDimension.h"
#include "windows/TimeLeftLayout.h"
#include "windows/WindowPlacement.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// One row of the scaling table: a length in 96-dpi design pixels, the density to scale it to, and
// the rounded result.
struct ScaleCase {
    int x;
    int dpi;
    int expected;
};

// The rows fit x × dpi / 96 rounded half away from zero: 85 at 120 dpi is 106.25 and gives 106, 5
// at 144 dpi is 7.5 and gives 8, and -5 at 144 dpi is -7.5 and gives -8, not -7; at 96 dpi every
// length stays as it is.
TEST(ScaleDimension, RoundsHalvesAwayFromZero) {
    const ScaleCase cases[] = {
        {5, 96, 5},      {85, 96, 85},    {265, 96, 265}, {5, 120, 6},    {85, 120, 106},
        {100, 120, 125}, {265, 120, 331}, {5, 144, 8},    {85, 144, 128}, {265, 144, 398},
        {100, 144, 150}, {-5, 120, -6},   {-5, 144, -8},  {0, 144, 0},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(scaleDimension(c.x, c.dpi), c.expected) << c.x << " at " << c.dpi << " dpi";
    }
}

// One layout to check: the client size, whether the idle row is shown, and the rectangles expected
// for the panels and for each read-out inside its holder.
struct LayoutCase {
    const char* name;
    QSize client;
    // When false, only the sizes of the separator and idle panel are compared, against the 0 × 0
    // of an empty rectangle.
    bool idleRow;
    QRect workPanel;
    QRect separator;
    QRect idlePanel;
    QRect workReadout; // in its holder
    QRect idleReadout;
};

// All rows use a label column of 100 at 96 dpi, so margins are 5 and each holder starts at x 100.
// The work panel takes half the height rounded down and the idle panel what is left after the
// 2-pixel separator: 81 gives 40, 2 and 39, and 86 gives 43, 2 and 41. A read-out is its holder
// less 5 on each side, so 234 wide gives 234 - 100 - 10 = 124, and a height of 8 would give -2 and
// is held at 0.
TEST(TimeLeftLayout, RowsStripAndReadoutMargins) {
    const LayoutCase cases[] = {
        {"both rows at height 81",
         {234, 81},
         true,
         {0, 0, 234, 40},
         {0, 40, 234, 2},
         {0, 42, 234, 39},
         {5, 5, 124, 30},
         {5, 5, 124, 29}},
        {"both rows at an even height",
         {265, 86},
         true,
         {0, 0, 265, 43},
         {0, 43, 265, 2},
         {0, 45, 265, 41},
         {5, 5, 155, 33},
         {5, 5, 155, 31}},
        {"work row alone", {234, 81}, false, {0, 0, 234, 81}, {}, {}, {5, 5, 124, 71}, {}},
        {"too small for the margins", {234, 8}, false, {0, 0, 234, 8}, {}, {}, {5, 5, 124, 0}, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments are the client size, whether the idle row is shown, the label column width
        // and the dpi.
        const TimeLeftLayout layout = layOutTimeLeft({c.client, c.idleRow, 100, 96});
        EXPECT_EQ(layout.workPanel, c.workPanel);
        EXPECT_EQ(layout.separator.size(), c.separator.size());
        EXPECT_EQ(layout.idlePanel.size(), c.idlePanel.size());
        if (c.idleRow) {
            EXPECT_EQ(layout.separator, c.separator);
            EXPECT_EQ(layout.idlePanel, c.idlePanel);
            EXPECT_EQ(layout.idleRow.readout, c.idleReadout);
            EXPECT_EQ(layout.idleRow.holder.x(), layout.workRow.holder.x())
                << "both read-outs start at the same x";
        }
        // Every client here is at least 234 wide, well above where a 100-pixel column would hide,
        // so the caption fills the column and the holder the rest of the row.
        ASSERT_TRUE(layout.captionsVisible);
        EXPECT_EQ(layout.workRow.caption, QRect(0, 0, 100, c.workPanel.height()));
        EXPECT_EQ(layout.workRow.holder,
                  QRect(100, 0, c.client.width() - 100, c.workPanel.height()));
        EXPECT_EQ(layout.workRow.readout, c.workReadout);
    }
}

// At 120 dpi the 120-pixel column still shows in a 331-wide client, so the read-out is the
// holder's 331 - 120 less twice the scaled margin, and the panel's 106 less the same.
TEST(TimeLeftLayout, MarginsAndCaptionLimitScaleWithThePixelDensity) {
    const TimeLeftLayout layout = layOutTimeLeft({{331, 106}, false, 120, 120});
    // 5 design pixels are 6 at 120 dpi.
    EXPECT_EQ(layout.workRow.readout, QRect(6, 6, 331 - 120 - 12, 106 - 12));
}

// The label column width, density and client width to try, and whether the captions should show.
struct CaptionCase {
    int labelColumnWidth;
    int dpi;
    int clientWidth;
    bool visible;
};

// The limit follows the label column plus 100, scaled: a 90-pixel column at 96 dpi hides below
// 190, at 120 dpi below 238, which is 190 × 120 / 96 = 237.5 rounded up, and a column of 0 hides
// below 100. Once hidden, each holder starts at x 0 and spans the whole client.
TEST(TimeLeftLayout, CaptionsHideBelowTheScaledLimitAndReadoutsTakeTheRow) {
    const CaptionCase cases[] = {
        {90, 96, 189, false}, {90, 96, 190, true}, {90, 96, 400, true}, {90, 120, 237, false},
        {90, 120, 238, true}, {0, 96, 99, false},  {0, 96, 100, true},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.labelColumnWidth << " at " << c.dpi << " dpi, width " << c.clientWidth);
        const TimeLeftLayout layout =
            layOutTimeLeft({{c.clientWidth, 81}, true, c.labelColumnWidth, c.dpi});
        EXPECT_EQ(layout.captionsVisible, c.visible);
        const int captionWidth = c.visible ? c.labelColumnWidth : 0;
        // Both rows follow the same caption rule, so each one's holder and caption are checked.
        for (const RowLayout* row : {&layout.workRow, &layout.idleRow}) {
            EXPECT_EQ(row->holder.x(), captionWidth);
            EXPECT_EQ(row->holder.width(), c.clientWidth - captionWidth);
            EXPECT_EQ(row->caption.width(), c.labelColumnWidth) << "kept for when it shows";
        }
    }
}

TEST(TimeLeftLayout, CaptionWiderThanTheRowLeavesTheReadoutNoRoom) {
    // At a low pixel density the limit falls below the caption's own width.
    const TimeLeftLayout layout = layOutTimeLeft({{150, 81}, false, 200, 24});
    ASSERT_TRUE(layout.captionsVisible);
    EXPECT_EQ(layout.workRow.caption, QRect(0, 0, 200, 81));
    EXPECT_EQ(layout.workRow.holder, QRect(150, 0, 0, 81));
    EXPECT_EQ(layout.workRow.readout, QRect(1, 1, 0, 79)); // margins of 1 at 24 dpi
}

struct ThicknessCase {
    QSize readout;
    int thickness;
};

// Worked rows: 140 × 60 gives 3, 400 × 100 gives 5 and 80 × 300 gives 4, while 90 × 35, 45 × 300
// and a height of 0 all land on the floor of 2.
TEST(TimeLeftLayout, ThicknessIsATwentiethOfTheSmallerSideNeverBelowTwo) {
    const ThicknessCase cases[] = {
        {{90, 35}, 2},   {{140, 60}, 3}, {{300, 19}, 2}, {{300, 0}, 2},
        {{400, 100}, 5}, {{45, 300}, 2}, {{80, 300}, 4},
    };
    for (const ThicknessCase& c : cases) {
        EXPECT_EQ(readoutThickness(c.readout), c.thickness)
            << c.readout.width() << " x " << c.readout.height();
    }
    // The layout takes it from the work read-out: 150 × 60 inside the margins of 160 × 70.
    EXPECT_EQ(layOutTimeLeft({{260, 70}, false, 100, 96}).thickness, 3);
}

// A requested top-left corner, the window size and the work area, with the corner expected after
// snapping.
struct SnapCase {
    const char* name;
    QPoint requested;
    QSize size;
    QRect workArea;
    QPoint expected;
};

// An edge snaps when it is fewer than 10 pixels from the matching work-area edge, inside or beyond
// it: 9 moves it, 10 does not. With the 265 × 85 window the right snap puts x at 1920 - 265 = 1655
// and the bottom snap puts y at 1040 - 85 = 955.
TEST(SnapToWorkArea, PullsEdgesCloserThanTenPixels) {
    const QSize window(265, 85);
    const QRect area(0, 0, 1920, 1040);
    const SnapCase cases[] = {
        {"left 9 away", {9, 500}, window, area, {0, 500}},
        {"left 10 away", {10, 500}, window, area, {10, 500}},
        {"left 9 beyond", {-9, 500}, window, area, {0, 500}},
        {"left 10 beyond", {-10, 500}, window, area, {-10, 500}},
        {"top 9 away", {700, 9}, window, area, {700, 0}},
        {"top 10 away", {700, 10}, window, area, {700, 10}},
        {"right 9 away", {1920 - 265 - 9, 500}, window, area, {1655, 500}},
        {"right 10 away", {1920 - 265 - 10, 500}, window, area, {1645, 500}},
        {"bottom 9 away", {700, 1040 - 85 - 9}, window, area, {700, 955}},
        {"bottom 10 away", {700, 1040 - 85 - 10}, window, area, {700, 945}},
        {"corner", {1650, 950}, window, area, {1655, 955}},
        {"a work area that does not start at 0",
         {1925, 28},
         window,
         {1920, 24, 1280, 1000},
         {1920, 24}},
        {"(0, 0) is never snapped", {0, 0}, window, {5, 5, 1000, 700}, {0, 0}},
        {"next to (0, 0) is", {0, 1}, window, {5, 5, 1000, 700}, {5, 5}},
        {"right is tried after left", {5, 500}, {1915, 85}, area, {5, 500}},
    };
    // Two rows need a trace. With a work area starting at (5, 5), a request of exactly (0, 0) is
    // left alone though it lies 5 from both edges, while (0, 1) snaps to (5, 5). A 1915-wide
    // window at x 5 first snaps left to 0, then finds its right edge 5 short of 1920 and snaps
    // back to 5, so the right edge wins.
    for (const SnapCase& c : cases) {
        EXPECT_EQ(snapToWorkArea(c.requested, c.size, c.workArea), c.expected) << c.name;
    }
}

// The window's bottom-right corner goes onto the work area's: 1920 - 265 = 1655 across, and for an
// area starting at y 30 and 1050 high, 1080 - 85 = 995 down.
TEST(WindowPlacement, DefaultPlaceIsTheWorkAreasBottomRight) {
    EXPECT_EQ(defaultPlace({265, 85}, {0, 0, 1920, 1040}), QPoint(1655, 955));
    EXPECT_EQ(defaultPlace({265, 85}, {0, 30, 1920, 1050}), QPoint(1655, 995));
}

// A window's place, the whole desktop, and where showing the window should leave it.
struct OffScreenCase {
    const char* name;
    QPoint position;
    QRect desktop;
    QPoint expected;
};

// With a 265 × 85 window and a 1920 × 1040 work area, a left edge fewer than 100 pixels from the
// desktop's right edge, or past it, moves x to 1655. A top edge fewer than 100 from the desktop's
// bottom moves y to 955. Each axis is handled on its own, and places off the left or top, or
// inside a 3840-wide desktop, are kept.
TEST(WindowPlacement, ShowWindowBringsBackOnlyWhatLiesRightOrBelow) {
    const QRect oneScreen(0, 0, 1920, 1080);
    const OffScreenCase cases[] = {
        {"on screen", {1655, 955}, oneScreen, {1655, 955}},
        {"left edge 99 from the right", {1821, 300}, oneScreen, {1655, 300}},
        {"left edge 100 from the right", {1820, 300}, oneScreen, {1820, 300}},
        {"top edge 99 from the bottom", {300, 981}, oneScreen, {300, 955}},
        {"top edge 100 from the bottom", {300, 980}, oneScreen, {300, 980}},
        {"far off right and bottom", {5000, 4000}, oneScreen, {1655, 955}},
        {"off the left", {-500, 300}, oneScreen, {-500, 300}},
        {"off the top", {300, -500}, oneScreen, {300, -500}},
        {"on a second monitor", {2500, 300}, {0, 0, 3840, 1080}, {2500, 300}},
    };
    for (const OffScreenCase& c : cases) {
        EXPECT_EQ(bringBackOnScreen(c.position, {265, 85}, c.desktop, {0, 0, 1920, 1040}),
                  c.expected)
            << c.name;
    }
}

// The foreground window, if there is one, with its id and frame, and whether it should count as
// covering ours.
struct OverlapCase {
    const char* name;
    std::optional<ForegroundWindow> foreground;
    bool overlaps;
};

// Ours spans x 100 to 299 and y 100 to 199, so a rectangle at (299, 199) shares one pixel and
// counts. Rectangles starting at x 300 or y 200, or ending at x 99 or y 99, only touch. A window
// with our own id never counts, even where it covers us.
TEST(ForegroundOverlaps, OnlyAnotherWindowCoveringPartOfOursCounts) {
    const QRect own(100, 100, 200, 100); // right edge 300, bottom edge 200
    const WId ownId = 7;
    const OverlapCase cases[] = {
        {"overlapping", ForegroundWindow{9, {250, 150, 100, 100}}, true},
        {"one pixel in", ForegroundWindow{9, {299, 199, 50, 50}}, true},
        {"covering ours", ForegroundWindow{9, {0, 0, 1000, 1000}}, true},
        {"inside ours", ForegroundWindow{9, {150, 120, 10, 10}}, true},
        {"touching the right edge", ForegroundWindow{9, {300, 100, 50, 50}}, false},
        {"touching the bottom edge", ForegroundWindow{9, {100, 200, 50, 50}}, false},
        {"touching the left edge", ForegroundWindow{9, {50, 100, 50, 50}}, false},
        {"touching the top edge", ForegroundWindow{9, {100, 50, 50, 50}}, false},
        {"apart", ForegroundWindow{9, {600, 600, 50, 50}}, false},
        {"ourselves", ForegroundWindow{ownId, {100, 100, 200, 100}}, false},
        {"no active window", std::nullopt, false},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(foregroundOverlaps(own, ownId, c.foreground), c.overlaps) << c.name;
    }
}

} // namespace
} // namespace tessaro
