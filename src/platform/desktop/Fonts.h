#pragma once

#include <QFont>
#include <QString>

namespace tessaro::platform {

// Makes the faces the windows are designed in (Tahoma, MS Sans Serif) available when the
// system has free versions of them that fontconfig does not list; otherwise Qt falls back to
// the desktop's sans-serif. Needs a QGuiApplication.
void loadDesignFonts();

// A face the windows are designed in, at a size in pixels; where the system lacks it, the
// desktop's sans-serif.
QFont designFont(const QString& family, int pixelSize, bool bold = false);
inline QFont tahoma(int pixelSize, bool bold = false) {
    return designFont(QStringLiteral("Tahoma"), pixelSize, bold);
}

} // namespace tessaro::platform
