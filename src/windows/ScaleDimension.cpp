/*
 * Converts design sizes given at 96 dpi into pixels at the primary screen's logical density.
 */
#include "windows/ScaleDimension.h"

#include <cmath>
#include <QGuiApplication>
#include <QScreen>

namespace tessaro {

int scaleDimension(int x, int dpi) {
    const qint64 product = qint64(x) * dpi;
    // Example: x=5, dpi=144 gives (720+48)/96 = 8, and x=-5 gives -8.
    const qint64 magnitude = (std::abs(product) + kDesignDpi / 2) / kDesignDpi;
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

int screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kDesignDpi;
    return qRound(screen->logicalDotsPerInch());
}

int scaleDimension(int x) {
    return scaleDimension(x, screenDpi());
}

} // namespace tessaro
