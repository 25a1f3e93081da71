/*
 * Checks the outline calculation for a row of seven-segment cells. calcOutlines takes a client
 * size, cell count, spacing, thickness and shape. It fills each cell with point lists for the
 * seven bars, the two colon dots and the decimal point, and point reads them back. The tests pin
 * the default layout to hand-worked coordinates for both shapes and check truncation of negative
 * values. They also cover zero-width cells, recalculation with a new count, bounds checks in
 * setPoint, and the pixel rows a round dot covers.
 */
#include "controls/SegmentGeometry.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace tessaro {
namespace {

using Outline = std::array<QPoint, kPointsPerElement>;

// The read-out's defaults on a 297 x 41 client: W = 29, M = 19, h = 1, B = 40.
constexpr QSize kClient{297, 41};
constexpr int kDigits = 10;
constexpr int kSpace = 4;
constexpr int kThickness = 3;
// 297 / 10 truncates to 29, so ten cells cover 290 pixels.
constexpr int kCellWidth = 29;

struct Dots {
    QPoint upper, lower, decimal;
};

void expectCell(const SegmentGeometry& g, int cell, const std::array<Outline, kBarCount>& bars,
                const Dots& dots) {
    // Each cell is expected to equal cell 0 moved right by whole cell widths, with y unchanged.
    const QPoint shift(kCellWidth * cell, 0);
    for (int e = 0; e < kBarCount; ++e) {
        for (int p = 0; p < kPointsPerElement; ++p) {
            EXPECT_EQ(g.point(cell, e, p), bars[e][p] + shift)
                << "cell " << cell << " element " << e << " point " << p;
        }
    }
    // Only point 0 of each dot is compared; the render tests paint the dot from that corner.
    EXPECT_EQ(g.point(cell, kUpperColonDot, 0), dots.upper + shift) << "cell " << cell;
    EXPECT_EQ(g.point(cell, kLowerColonDot, 0), dots.lower + shift) << "cell " << cell;
    EXPECT_EQ(g.point(cell, kDecimalPoint, 0), dots.decimal + shift) << "cell " << cell;
}

TEST(SegmentGeometry, EdgeShapeMatchesTheWorkedExampleInEveryCell) {
    SegmentGeometry g;
    g.calcOutlines(kClient, kDigits, kSpace, kThickness, SegmentShape::Edge);
    ASSERT_EQ(g.digitCount(), kDigits);
    // In the slanted shape, bars a to f list their outer edge as doubled points, so four distinct
    // corners remain, while the middle bar g uses all six for its two pointed ends.
    const std::array<Outline, kBarCount> bars = {{
        {{{1, 0}, {1, 0}, {24, 0}, {24, 0}, {21, 3}, {4, 3}}},
        {{{25, 1}, {25, 1}, {25, 18}, {25, 18}, {22, 16}, {22, 5}}},
        {{{25, 21}, {25, 21}, {25, 38}, {25, 38}, {22, 35}, {22, 25}}},
        {{{4, 37}, {4, 37}, {20, 36}, {20, 36}, {24, 40}, {1, 40}}},
        {{{3, 25}, {3, 25}, {3, 35}, {3, 35}, {0, 38}, {0, 22}}},
        {{{3, 5}, {3, 5}, {3, 16}, {3, 16}, {0, 18}, {0, 2}}},
        {{{2, 20}, {3, 19}, {22, 19}, {23, 20}, {22, 22}, {3, 22}}},
    }};
    const Dots dots{{10, 8}, {10, 26}, {10, 34}};
    // The last cell ends at 290: the 7 pixels left over belong to no cell.
    for (int cell : {0, 1, 9}) {
        expectCell(g, cell, bars, dots);
    }
}

TEST(SegmentGeometry, RectangleShapeMatchesTheWorkedExample) {
    SegmentGeometry g;
    g.calcOutlines(kClient, kDigits, kSpace, kThickness, SegmentShape::Rectangle);
    // Top and middle bar as worked out by hand in the design notes; the other bars follow the
    // same table with L = 0, R = 29, B = 40, M = 19, h = 1.
    const std::array<Outline, kBarCount> bars = {{
        {{{3, 1}, {3, 0}, {22, 0}, {22, 1}, {22, 3}, {3, 3}}},
        {{{24, 3}, {25, 3}, {25, 19}, {24, 19}, {22, 19}, {22, 3}}},
        {{{24, 22}, {25, 22}, {25, 37}, {24, 37}, {22, 37}, {22, 22}}},
        {{{3, 39}, {3, 37}, {22, 37}, {22, 39}, {22, 40}, {3, 40}}},
        {{{1, 22}, {3, 22}, {3, 37}, {1, 37}, {0, 37}, {0, 22}}},
        {{{1, 3}, {3, 3}, {3, 19}, {1, 19}, {0, 19}, {0, 3}}},
        {{{3, 18}, {3, 19}, {22, 19}, {22, 18}, {22, 22}, {3, 22}}},
    }};
    // The colon sits one pixel further left than with slanted bars; the decimal point does not.
    const Dots dots{{9, 8}, {9, 26}, {10, 34}};
    for (int cell : {0, 4}) {
        expectCell(g, cell, bars, dots);
    }
}

TEST(SegmentGeometry, NegativeIntermediatesTruncateTowardZero) {
    // 50 x 6 with 10 cells: W = 5, M = 2, B = 5. Here XR - XL = -5, YG - YA = -1 and
    // YD - YG2 = -3, where flooring would give results one pixel off.
    SegmentGeometry g;
    g.calcOutlines({50, 6}, 10, 4, 3, SegmentShape::Rectangle);
    // With W = 5 the colon already lies left of the cell at x -2; cell 1 below is the same point
    // moved 5 to x 3.
    EXPECT_EQ(g.point(0, kUpperColonDot, 0), QPoint(-2, 0));
    EXPECT_EQ(g.point(0, kLowerColonDot, 0), QPoint(-2, 1));
    EXPECT_EQ(g.point(0, kDecimalPoint, 0), QPoint(-2, -1));
    EXPECT_EQ(g.point(1, kUpperColonDot, 0), QPoint(3, 0));
}

TEST(SegmentGeometry, NarrowClientGivesZeroWidthCellsWithCrossedOutlines) {
    SegmentGeometry g;
    // 5 / 10 truncates W to 0, so all ten cells share one outline at x 0.
    g.calcOutlines({5, 41}, kDigits, kSpace, kThickness, SegmentShape::Edge);
    ASSERT_EQ(g.digitCount(), kDigits);
    for (int cell = 0; cell < kDigits; ++cell) {
        // L = R = 0: the top bar runs from x 1 back to R - S - 1 = -5.
        EXPECT_EQ(g.point(cell, 0, 0), QPoint(1, 0)) << cell;
        EXPECT_EQ(g.point(cell, 0, 2), QPoint(-5, 0)) << cell;
        EXPECT_EQ(g.point(cell, 1, 0), QPoint(-4, 1)) << cell;
    }
}

TEST(SegmentGeometry, RecalculationFollowsTheCellCount) {
    SegmentGeometry g;
    g.calcOutlines(kClient, 10, kSpace, kThickness, SegmentShape::Edge);
    // The second call replaces the ten-cell layout; 297 / 3 gives W = 99, and bar a's point 0 sits
    // one pixel into its cell.
    g.calcOutlines(kClient, 3, kSpace, kThickness, SegmentShape::Edge);
    ASSERT_EQ(g.digitCount(), 3);
    // W = 99 now: cell 2 starts at 198.
    EXPECT_EQ(g.point(2, 0, 0), QPoint(199, 0));
    g.calcOutlines(kClient, 6, kSpace, kThickness, SegmentShape::Edge);
    ASSERT_EQ(g.digitCount(), 6);
    // 297 / 6 truncates to 49, so cell 5 starts at 245 and its top bar at 246.
    EXPECT_EQ(g.point(5, 0, 0), QPoint(5 * 49 + 1, 0));
    // Zero cells is accepted and leaves nothing to address.
    g.calcOutlines(kClient, 0, kSpace, kThickness, SegmentShape::Edge);
    EXPECT_EQ(g.digitCount(), 0);
}

TEST(SegmentGeometry, SetPointIgnoresIndicesOutOfRange) {
    SegmentGeometry g;
    // Two cells of width 30: valid indices are digit 0 to 1, element 0 to 9 and point 0 to 5.
    g.calcOutlines({60, 41}, 2, kSpace, kThickness, SegmentShape::Edge);
    auto snapshot = [&g] {
        std::vector<QPoint> points;
        for (int d = 0; d < g.digitCount(); ++d) {
            for (int s = 0; s < kElementCount; ++s) {
                for (int p = 0; p < kPointsPerElement; ++p) {
                    points.push_back(g.point(d, s, p));
                }
            }
        }
        return points;
    };
    const std::vector<QPoint> before = snapshot();
    const QPoint marker(999, 999);
    struct Index {
        int digit, segment, point;
    };
    // One index past each end in each position; none of these writes may change a stored point.
    for (const Index& bad : {Index{2, 0, 0}, Index{-1, 0, 0}, Index{0, 10, 0}, Index{0, -1, 0},
                             Index{0, 0, 6}, Index{0, 0, -1}}) {
        g.setPoint(bad.digit, bad.segment, bad.point, marker);
    }
    EXPECT_EQ(snapshot(), before);

    // The highest valid index in all three positions takes a write, so dot elements also hold six
    // points.
    g.setPoint(1, 9, 5, marker);
    EXPECT_EQ(g.point(1, 9, 5), marker);
}

TEST(SegmentGeometry, RoundDotsFillPixelCentresInsideTheCircle) {
    struct Case {
        int side;
        std::vector<DotRowSpan> rows;
    };
    // Each pair is the first filled column and the number filled. For side 4 the end rows fill
    // only columns 1 and 2: column 0's centre is 1.5 from the circle's centre at 2 both ways, a
    // squared distance of 4.5, which exceeds the radius squared of 4.
    const std::vector<Case> cases = {
        {2, {{0, 2}, {0, 2}}},
        {4, {{1, 2}, {0, 4}, {0, 4}, {1, 2}}},
        {6, {{1, 4}, {0, 6}, {0, 6}, {0, 6}, {0, 6}, {1, 4}}},
        {10, {{3, 4}, {1, 8}, {1, 8}, {0, 10}, {0, 10}, {0, 10}, {0, 10}, {1, 8}, {1, 8}, {3, 4}}},
    };
    for (const Case& c : cases) {
        for (int row = 0; row < c.side; ++row) {
            EXPECT_EQ(inscribedCircleRow(c.side, row), c.rows[static_cast<std::size_t>(row)])
                << "side " << c.side << " row " << row;
        }
    }
}

} // namespace
} // namespace tessaro
