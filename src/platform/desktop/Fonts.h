#pragma once

#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>
#include <thread>

namespace tessaro::platform {

// Reads the system's font configuration (fontconfig's files and caches) on a thread of its
// own, from construction until wait(); the destructor waits too. Made before the application
// object, it lets a second core read what the first window's text needs while Qt connects to
// the display; without it the first use of a font reads it on the spot.
class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    void wait();

private:
    std::thread thread_;
};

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

// What a text needs beyond the box Qt lays it out in (its advance across; the font's ascent
// and descent up and down) so that none of it is cut off: above and below, the face's full
// ascent and descent, its hhea and Windows metrics, where Qt may report the typographic ones,
// which end near the cap height (the marks on capitals then stick out); and wherever the
// text's own ink (its underline too) reaches further, that ink with a clear pixel beyond it. A
// label given these as its contents margins draws the whole text.
QMargins textOverhang(const QFont& font, const QString& text);

// The largest pixel size, no larger than the font's own and no smaller than `smallest`, at
// which the text with its overhang fits the box.
int shrinkToFit(const QFont& font, const QString& text, const QSize& box, int smallest = 6);

} // namespace tessaro::platform
