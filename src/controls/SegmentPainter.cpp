#include "controls/SegmentPainter.h"

#include <QPainter>

namespace tessaro {

SegmentPainter::SegmentPainter(QPainter& painter, TZof7SegmentShape shape, int thickness,
                               QColor colorOn, QColor colorOff)
    : FPainter(painter), FShape(shape), FThickness(thickness), FColorOn(colorOn),
      FColorOff(colorOff) {
    FPainter.setPen(Qt::NoPen);
    FPainter.setRenderHint(QPainter::Antialiasing, false);
}

void SegmentPainter::PaintCell(const SegmentGeometry& geometry, int cell, const CellLamps& lamps) {
    // Order matters where elements overlap: the decimal point lies over the bottom bar.
    for (int element = 0; element < kElementCount; ++element) {
        const Lamp lamp = lamps[static_cast<std::size_t>(element)];
        if (lamp == Lamp::Hidden) {
            continue;
        }
        UseColour(lamp);
        if (element < kBarCount) {
            PaintSegment(geometry, cell, element);
        } else {
            PaintDot(geometry, cell, element);
        }
    }
}

void SegmentPainter::PaintSegment(const SegmentGeometry& geometry, int cell, int element) {
    // Odd-even filling: outlines of a too-narrow cell cross over and are drawn as computed.
    FPainter.drawPolygon(geometry.ElementPoints(cell, element), kPointsPerElement, Qt::OddEvenFill);
}

void SegmentPainter::PaintDot(const SegmentGeometry& geometry, int cell, int element) {
    const QPoint origin = geometry.GetDigit(cell, element, 0);
    const int side = 2 * FThickness;
    if (FShape == TZof7SegmentShape::ssRectangle) {
        FPainter.drawRect(QRect(origin.x(), origin.y(), side, side));
        return;
    }
    // Drawn row by row: the painter's own aliased ellipse is lopsided at these small sizes.
    for (int row = 0; row < side; ++row) {
        const DotRowSpan span = InscribedCircleRow(side, row);
        if (span.Length > 0) {
            FPainter.drawRect(QRect(origin.x() + span.Start, origin.y() + row, span.Length, 1));
        }
    }
}

void SegmentPainter::UseColour(Lamp lamp) {
    FPainter.setBrush(lamp == Lamp::On ? FColorOn : FColorOff);
}

} // namespace tessaro
