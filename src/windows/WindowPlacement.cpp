#include "windows/WindowPlacement.h"

#include <cstdlib>

namespace tessaro {

namespace {

constexpr int kVisibleMargin = 100;

// QRect's right() and bottom() are the last pixel inside; the rules here use the first
// pixel beyond.
int rightEdge(const QRect& r) {
    return r.x() + r.width();
}

int bottomEdge(const QRect& r) {
    return r.y() + r.height();
}

bool near(int a, int b) {
    return std::abs(a - b) < kSnapBuffer;
}

} // namespace

QPoint snapToWorkArea(QPoint requested, QSize size, const QRect& workArea) {
    if (requested.isNull())
        return requested;
    int x = requested.x();
    int y = requested.y();
    if (near(x, workArea.x()))
        x = workArea.x();
    if (near(y, workArea.y()))
        y = workArea.y();
    if (near(x + size.width(), rightEdge(workArea)))
        x = rightEdge(workArea) - size.width();
    if (near(y + size.height(), bottomEdge(workArea)))
        y = bottomEdge(workArea) - size.height();
    return QPoint(x, y);
}

QPoint defaultPlace(QSize size, const QRect& workArea) {
    return QPoint(rightEdge(workArea) - size.width(), bottomEdge(workArea) - size.height());
}

QPoint bringBackOnScreen(QPoint position, QSize size, const QRect& desktop, const QRect& workArea) {
    QPoint result = position;
    if (position.x() + kVisibleMargin > rightEdge(desktop))
        result.setX(rightEdge(workArea) - size.width());
    if (position.y() + kVisibleMargin > bottomEdge(desktop))
        result.setY(bottomEdge(workArea) - size.height());
    return result;
}

bool isOnAnyScreen(const QRect& window, const QList<QRect>& screens) {
    for (const QRect& screen : screens) {
        if (screen.intersects(window))
            return true;
    }
    return false;
}

} // namespace tessaro
