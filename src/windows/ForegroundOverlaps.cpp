#include "windows/ForegroundOverlaps.h"

namespace tessaro {

bool rectanglesOverlap(const QRect& a, const QRect& b) {
    // Edges as first pixel beyond, so a shared border line is not an overlap.
    return a.x() < b.x() + b.width() && a.x() + a.width() > b.x() && a.y() < b.y() + b.height() &&
           a.y() + a.height() > b.y();
}

bool foregroundOverlaps(const QRect& own, WId ownId,
                        const std::optional<ForegroundWindow>& foreground) {
    if (!foreground || foreground->id == ownId)
        return false;
    return rectanglesOverlap(own, foreground->rect);
}

} // namespace tessaro
