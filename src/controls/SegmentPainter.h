#pragma once

#include "controls/SegmentCharset.h"
#include "controls/SegmentGeometry.h"

#include <QColor>

class QPainter;

namespace tessaro {

// Fills the elements of a cell from their outlines: solid, without an outline, and by pixel
// centres with the right and bottom boundary of every shape left unpainted, so a bar from x to
// x + T is exactly T pixels wide.
class SegmentPainter {
public:
    SegmentPainter(QPainter& painter, SegmentShape shape, int thickness, QColor colorOn,
                   QColor colorOff);

    void paintCell(const SegmentGeometry& geometry, int cell, const CellLamps& lamps);

private:
    void paintSegment(const SegmentGeometry& geometry, int cell, int element);
    void paintDot(const SegmentGeometry& geometry, int cell, int element);
    void useColour(Lamp lamp);

    QPainter& painter_;
    SegmentShape shape_;
    int thickness_;
    QColor colorOn_;
    QColor colorOff_;
};

} // namespace tessaro
