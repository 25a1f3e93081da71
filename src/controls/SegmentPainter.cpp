#include "controls/SegmentPainter.h"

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
    // Odd-even filling: outlines of a too-narrow cell cross over and are drawn as computed.
    painter_.drawPolygon(geometry.elementPoints(cell, element), kPointsPerElement, Qt::OddEvenFill);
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
