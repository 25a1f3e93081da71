#include "controls/SegmentGeometry.h"

#include <QtGlobal>
#include <utility>

namespace tessaro {

namespace {

bool inRange(int value, int count) {
    return value >= 0 && value < count;
}

// Rounds up; the divisor is positive.
qint64 ceilDiv(qint64 dividend, qint64 divisor) {
    const qint64 quotient = dividend / divisor;
    return quotient + (dividend % divisor > 0 ? 1 : 0);
}

} // namespace

void SegmentGeometry::calcOutlines(QSize clientSize, int digitCount, int space, int thickness,
                                   SegmentShape shape) {
    // Plain int division truncates toward zero, which is the rounding the layout is defined
    // with; a narrow or low control yields negative intermediate values on purpose.
    if (digitCount < 1) {
        // The read-out never asks for fewer than one cell; anyone else gets no cells rather
        // than a division by zero.
        cells_.clear();
        return;
    }
    const int T = thickness;
    const int mid = clientSize.height() / 2 - T / 2;
    cells_.resize(static_cast<std::size_t>(digitCount));
    const int W = clientSize.width() / digitCount;
    for (int i = 0; i < digitCount; ++i) {
        Cell c{};
        c.L = W * i;
        c.R = c.L + W;
        c.Y0 = 0;
        c.B = clientSize.height() - 1;
        c.M = c.Y0 + mid;
        c.T = T;
        c.S = space;
        c.h = T / 2;
        if (shape == SegmentShape::Rectangle) {
            calcRectangleDigit(i, c);
        } else {
            calcEdgeDigit(i, c);
        }
        calcDots(i, c, shape);
    }
}

QPoint SegmentGeometry::point(int digit, int segment, int index) const {
    Q_ASSERT(inRange(digit, digitCount()) && inRange(segment, kElementCount) &&
             inRange(index, kPointsPerElement));
    return cells_[static_cast<std::size_t>(digit)]
                 [static_cast<std::size_t>(segment * kPointsPerElement + index)];
}

void SegmentGeometry::setPoint(int digit, int segment, int index, QPoint value) {
    if (!inRange(digit, digitCount()) || !inRange(segment, kElementCount) ||
        !inRange(index, kPointsPerElement)) {
        return;
    }
    cells_[static_cast<std::size_t>(digit)]
          [static_cast<std::size_t>(segment * kPointsPerElement + index)] = value;
}

const QPoint* SegmentGeometry::elementPoints(int digit, int segment) const {
    Q_ASSERT(inRange(digit, digitCount()) && inRange(segment, kElementCount));
    return &cells_[static_cast<std::size_t>(digit)]
                  [static_cast<std::size_t>(segment * kPointsPerElement)];
}

void SegmentGeometry::setElement(int digit, int segment,
                                 const std::array<QPoint, kPointsPerElement>& points) {
    for (int p = 0; p < kPointsPerElement; ++p) {
        setPoint(digit, segment, p, points[static_cast<std::size_t>(p)]);
    }
}

void SegmentGeometry::calcRectangleDigit(int digit, const Cell& c) {
    const auto [L, R, Y0, B, M, T, S, h] = c;
    setElement(digit, 0,
               {{{L + T, Y0 + h},
                 {L + T, Y0},
                 {R - S - T, Y0},
                 {R - S - T, Y0 + h},
                 {R - S - T, Y0 + T},
                 {L + T, Y0 + T}}});
    setElement(digit, 1,
               {{{R - S - h, Y0 + T},
                 {R - S, Y0 + T},
                 {R - S, M},
                 {R - S - h, M},
                 {R - S - T, M},
                 {R - S - T, Y0 + T}}});
    setElement(digit, 2,
               {{{R - S - h, M + T},
                 {R - S, M + T},
                 {R - S, B - T},
                 {R - S - h, B - T},
                 {R - S - T, B - T},
                 {R - S - T, M + T}}});
    setElement(digit, 3,
               {{{L + T, B - h},
                 {L + T, B - T},
                 {R - S - T, B - T},
                 {R - S - T, B - h},
                 {R - S - T, B},
                 {L + T, B}}});
    setElement(
        digit, 4,
        {{{L + h, M + T}, {L + T, M + T}, {L + T, B - T}, {L + h, B - T}, {L, B - T}, {L, M + T}}});
    setElement(digit, 5,
               {{{L + h, Y0 + T}, {L + T, Y0 + T}, {L + T, M}, {L + h, M}, {L, M}, {L, Y0 + T}}});
    setElement(digit, 6,
               {{{L + T, M - h},
                 {L + T, M},
                 {R - S - T, M},
                 {R - S - T, M - h},
                 {R - S - T, M + T},
                 {L + T, M + T}}});
}

void SegmentGeometry::calcEdgeDigit(int digit, const Cell& c) {
    // The offsets are deliberately uneven (right bars start one pixel higher than left ones,
    // the bottom bar's inner edge is shorter on the right): the read-out's look depends on it.
    const auto [L, R, Y0, B, M, T, S, h] = c;
    setElement(digit, 0,
               {{{L + 1, Y0},
                 {L + 1, Y0},
                 {R - S - 1, Y0},
                 {R - S - 1, Y0},
                 {R - S - T - 1, Y0 + T},
                 {L + T + 1, Y0 + T}}});
    setElement(digit, 1,
               {{{R - S, Y0 + 1},
                 {R - S, Y0 + 1},
                 {R - S, M + h - 2},
                 {R - S, M + h - 2},
                 {R - S - T, M - h - 2},
                 {R - S - T, Y0 + T + 2}}});
    setElement(digit, 2,
               {{{R - S, M + h + 1},
                 {R - S, M + h + 1},
                 {R - S, B - 2},
                 {R - S, B - 2},
                 {R - S - T, B - T - 2},
                 {R - S - T, M + h + T + 2}}});
    setElement(digit, 3,
               {{{L + T + 1, B - T},
                 {L + T + 1, B - T},
                 {R - S - T - 2, B - T - 1},
                 {R - S - T - 2, B - T - 1},
                 {R - S - 1, B},
                 {L + 1, B}}});
    setElement(digit, 4,
               {{{L + T, M + h + T + 2},
                 {L + T, M + h + T + 2},
                 {L + T, B - T - 2},
                 {L + T, B - T - 2},
                 {L, B - 2},
                 {L, M + h + 2}}});
    setElement(digit, 5,
               {{{L + T, Y0 + T + 2},
                 {L + T, Y0 + T + 2},
                 {L + T, M - h - 2},
                 {L + T, M - h - 2},
                 {L, M + h - 2},
                 {L, Y0 + 2}}});
    setElement(digit, 6,
               {{{L + 2, M + h},
                 {L + h + 2, M},
                 {R - S - h - 2, M},
                 {R - S - 2, M + h},
                 {R - S - h - 2, M + T},
                 {L + h + 2, M + T}}});
}

void SegmentGeometry::calcDots(int digit, const Cell& c, SegmentShape shape) {
    // The colon sits between the bars that were just laid out, so it is placed from their
    // stored points rather than from the cell frame.
    const int T = c.T;
    const int XL = point(digit, 5, 1).x();
    const int XR = point(digit, 1, 5).x();
    const int colonX = XL + (XR - XL) / 2 - T + (shape == SegmentShape::Edge ? 1 : 0);

    const int YA = point(digit, 0, 5).y();
    const int YG = point(digit, 6, 1).y();
    setPoint(digit, kUpperColonDot, 0, {colonX, YA + (YG - YA) / 2 - T});

    const int YG2 = point(digit, 6, 5).y();
    const int YD = point(digit, 3, 1).y();
    setPoint(digit, kLowerColonDot, 0, {colonX, YG2 + (YD - YG2) / 2 - T});

    setPoint(digit, kDecimalPoint, 0, {c.R - c.S - (c.R - c.L) / 2 - T / 2, c.B - 2 * T});
}

int outlineRowSpans(const QPoint* outline, int row,
                    std::array<RowSpan, kPointsPerElement / 2>& spans) {
    // Doubled coordinates keep the pixel centres integral. The centre row lies half-way
    // between two integral rows, so it never passes through a corner and every edge it meets
    // is crossed once.
    const qint64 centreY = 2 * qint64(row) + 1;
    std::array<qint64, kPointsPerElement> boundaries{};
    int count = 0;
    for (int i = 0; i < kPointsPerElement; ++i) {
        const QPoint a = outline[i];
        const QPoint b = outline[(i + 1) % kPointsPerElement];
        const qint64 ay = 2 * qint64(a.y());
        const qint64 by = 2 * qint64(b.y());
        if ((ay < centreY) == (by < centreY))
            continue;
        // The crossing lies at x = num / den (doubled); the first column whose centre 2x + 1
        // is at or right of it is where the inside begins or ends.
        qint64 den = by - ay;
        qint64 num = 2 * qint64(a.x()) * den + (centreY - ay) * 2 * (qint64(b.x()) - a.x());
        if (den < 0) {
            den = -den;
            num = -num;
        }
        boundaries[static_cast<std::size_t>(count++)] = ceilDiv(num - den, 2 * den);
    }
    // The column rule keeps the order of the crossings, so the boundaries pair up as they do.
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && boundaries[static_cast<std::size_t>(j - 1)] >
                                     boundaries[static_cast<std::size_t>(j)];
             --j) {
            std::swap(boundaries[static_cast<std::size_t>(j - 1)],
                      boundaries[static_cast<std::size_t>(j)]);
        }
    }
    int written = 0;
    for (int i = 0; i + 1 < count; i += 2) {
        const auto start = static_cast<int>(boundaries[static_cast<std::size_t>(i)]);
        const auto end = static_cast<int>(boundaries[static_cast<std::size_t>(i + 1)]);
        if (end > start)
            spans[static_cast<std::size_t>(written++)] = {start, end};
    }
    return written;
}

DotRowSpan inscribedCircleRow(int side, int row) {
    // Doubled coordinates keep pixel centres and the circle's centre integral. Dots are 2T
    // wide, so the offsets are odd, and two odd squares never add up to a square: no pixel
    // centre lies exactly on the rim and no tie needs a rule.
    const int dy = 2 * row + 1 - side;
    const qint64 radius2 = qint64(side) * side;
    int start = 0;
    while (start < side) {
        const int dx = 2 * start + 1 - side;
        if (qint64(dx) * dx + qint64(dy) * dy < radius2) {
            break;
        }
        ++start;
    }
    const int length = side - 2 * start;
    return {start, length > 0 ? length : 0};
}

} // namespace tessaro
