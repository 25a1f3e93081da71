#pragma once

#include "controls/SegmentCharset.h"
#include "controls/SegmentGeometry.h"

#include <QColor>

class QPainter;

namespace tessaro {

// Fills the elements of a cell from their outlines: solid, without an outline, and with the
// painter's pixel-centre rule, which leaves the right and bottom boundary of every shape
// unpainted, so a bar from x to x + T is exactly T pixels wide.
class SegmentPainter {
public:
    SegmentPainter(QPainter& painter, TZof7SegmentShape shape, int thickness, QColor colorOn,
                   QColor colorOff);

    void PaintCell(const SegmentGeometry& geometry, int cell, const CellLamps& lamps);

private:
    void PaintSegment(const SegmentGeometry& geometry, int cell, int element);
    void PaintDot(const SegmentGeometry& geometry, int cell, int element);
    void UseColour(Lamp lamp);

    QPainter& FPainter;
    TZof7SegmentShape FShape;
    int FThickness;
    QColor FColorOn;
    QColor FColorOff;
};

} // namespace tessaro
