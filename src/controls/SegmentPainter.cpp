#include "controls/SegmentPainter.h"

#include <algorithm>
#include <QPainter>

namespace tessaro {

SegmentPainter::SegmentPainter(QPainter& painter, SegmentShape shape, int thickness, QColor colorOn,
                               QColor colorOff)
    : painter_(painter), shape_(shape), thickness_(thickness), colorOn_(colorOn),
      colorOff_(colorOff) {
    painter_.setPen(Qt::NoPen);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void SegmentPainter::paintCell(const SegmentGeometry& geometry, int cell, const CellLamps& lamps) {
    // Order matters where elements overlap: the decimal point lies over the bottom bar.
    for (int element = 0; element < kElementCount; ++element) {
        const Lamp lamp = lamps[static_cast<std::size_t>(element)];
        if (lamp == Lamp::Hidden) {
            continue;
        }
        useColour(lamp);
        if (element < kBarCount) {
            paintSegment(geometry, cell, element);
        } else {
            paintDot(geometry, cell, element);
        }
    }
}

void SegmentPainter::paintSegment(const SegmentGeometry& geometry, int cell, int element) {
    // Filled row by row by our own rule: the painter's aliased polygon fill ties the slanted
    // ends the other way round, one pixel to the right.
    const QPoint* outline = geometry.elementPoints(cell, element);
    const auto [top, bottom] =
        std::minmax_element(outline, outline + kPointsPerElement,
                            [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
    std::array<RowSpan, kPointsPerElement / 2> spans{};
    for (int row = top->y(); row < bottom->y(); ++row) {
        const int count = outlineRowSpans(outline, row, spans);
        for (int i = 0; i < count; ++i) {
            const RowSpan& span = spans[static_cast<std::size_t>(i)];
            painter_.drawRect(QRect(span.start, row, span.end - span.start, 1));
        }
    }
}

void SegmentPainter::paintDot(const SegmentGeometry& geometry, int cell, int element) {
    const QPoint origin = geometry.point(cell, element, 0);
    const int side = 2 * thickness_;
    if (shape_ == SegmentShape::Rectangle) {
        painter_.drawRect(QRect(origin.x(), origin.y(), side, side));
        return;
    }
    // Drawn row by row: the painter's own aliased ellipse is lopsided at these small sizes.
    for (int row = 0; row < side; ++row) {
        const DotRowSpan span = inscribedCircleRow(side, row);
        if (span.length > 0) {
            painter_.drawRect(QRect(origin.x() + span.start, origin.y() + row, span.length, 1));
        }
    }
}

void SegmentPainter::useColour(Lamp lamp) {
    painter_.setBrush(lamp == Lamp::On ? colorOn_ : colorOff_);
}

} // namespace tessaro
