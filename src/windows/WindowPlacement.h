#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tessaro {

// How close (in pixels) an edge must come to the work area's edge to be pulled onto it.
constexpr int kSnapBuffer = 10;

// The position a move asks for, pulled flush with any edge of the work area it comes within
// kSnapBuffer pixels of. Left and top are tried first, then right and bottom; (0, 0) is left
// alone.
QPoint snapToWorkArea(QPoint requested, QSize size, const QRect& workArea);

// The bottom-right corner of the work area, where the window goes when no place is saved.
QPoint defaultPlace(QSize size, const QRect& workArea);

// Show Window's rule: a window whose left edge lies within 100 pixels of the desktop's right
// edge, or beyond it, comes back to the work area's right edge; likewise for the top edge
// and the bottom. A window off the left or top edge stays where it is.
QPoint bringBackOnScreen(QPoint position, QSize size, const QRect& desktop, const QRect& workArea);

// Whether any pixel of the window lies on one of the monitors.
bool isOnAnyScreen(const QRect& window, const QList<QRect>& screens);

} // namespace tessaro
