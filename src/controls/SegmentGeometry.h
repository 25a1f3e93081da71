#pragma once

#include <array>
#include <QPoint>
#include <QSize>
#include <vector>

namespace tessaro {

enum class SegmentShape { Rectangle, Edge };

// Every cell has ten drawable elements of six outline points each: the seven bars a to g,
// then the two colon dots and the decimal point, which use only their first point.
inline constexpr int kBarCount = 7;
inline constexpr int kElementCount = 10;
inline constexpr int kPointsPerElement = 6;
inline constexpr int kUpperColonDot = 7;
inline constexpr int kLowerColonDot = 8;
inline constexpr int kDecimalPoint = 9;

using CellOutline = std::array<QPoint, kElementCount * kPointsPerElement>;
using CellOutlines = std::vector<CellOutline>;

// The outline points of every cell of a read-out, computed from the client size and the
// read-out's settings with integer arithmetic only, so it can be checked without a display.
class SegmentGeometry {
public:
    void calcOutlines(QSize clientSize, int digitCount, int space, int thickness,
                      SegmentShape shape);

    // Callers pass indices inside the computed cells; anything else is a programming error.
    QPoint point(int digit, int segment, int index) const;
    // Out-of-range indices are ignored rather than trusted, as the outline tables are
    // written through this one door.
    void setPoint(int digit, int segment, int index, QPoint value);

    int digitCount() const { return static_cast<int>(cells_.size()); }
    // The six consecutive outline points of one element, ready to fill as a polygon.
    const QPoint* elementPoints(int digit, int segment) const;

private:
    struct Cell {
        int L, R, Y0, B, M, T, S, h;
    };
    void calcRectangleDigit(int digit, const Cell& c);
    void calcEdgeDigit(int digit, const Cell& c);
    void calcDots(int digit, const Cell& c, SegmentShape shape);
    void setElement(int digit, int segment, const std::array<QPoint, kPointsPerElement>& points);

    CellOutlines cells_;
};

// Columns [start, end) of one pixel row.
struct RowSpan {
    int start;
    int end;
    bool operator==(const RowSpan&) const = default;
};

// The pixels of a row whose centres lie inside the outline, filled odd-even so that crossed
// outlines are drawn as computed. A centre exactly on an edge is inside where the edge bounds
// the shape on the left and outside where it bounds it on the right, the rule of the classic
// polygon fill: a bar from x to x + T is T pixels wide, and slanted ends tie the same way.
// At most kPointsPerElement / 2 spans, left to right; returns how many were written.
int outlineRowSpans(const QPoint* outline, int row,
                    std::array<RowSpan, kPointsPerElement / 2>& spans);

// One row of a dot drawn round: the columns [start, start + length) of the dot's square,
// relative to its left edge.
struct DotRowSpan {
    int start;
    int length;
    bool operator==(const DotRowSpan&) const = default;
};

// The pixels of the circle inscribed in a square of the given side whose centres lie inside
// it: the same pixel-centre rule the bars are filled by, so a dot never spills out of its
// square and stays symmetric.
DotRowSpan inscribedCircleRow(int side, int row);

} // namespace tessaro
