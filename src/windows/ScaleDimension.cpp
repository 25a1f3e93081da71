#include "windows/ScaleDimension.h"

#include <cmath>
#include <QGuiApplication>
#include <QScreen>

namespace tessaro {

int ScaleDimension(int x, int dpi) {
    const qint64 product = qint64(x) * dpi;
    const qint64 magnitude = (std::abs(product) + kDesignDpi / 2) / kDesignDpi;
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

int ScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kDesignDpi;
    return qRound(screen->logicalDotsPerInch());
}

int ScaleDimension(int x) {
    return ScaleDimension(x, ScreenDpi());
}

} // namespace tessaro
