#pragma once

#include <memory>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QThread>
#include <thread>

namespace tessaro::platform {

// Gets the fonts of the first window ready on a second core while the first goes on with
// start-up. From construction, fontconfig reads the system's configuration; that needs nothing
// of Qt, so it runs while the application object connects to the display. From
// loadInBackground(), called once the application object exists, Qt lists the system's fonts,
// the design fonts are loaded (loadDesignFonts()) and the faces that stand in for missing
// characters are looked up for the given fonts. wait() returns when all is done; until then
// nothing may measure or draw text, which could pick a face before the design fonts are in.
// The destructor waits too.
class DesignFontLoader {
public:
    DesignFontLoader();
    ~DesignFontLoader();
    DesignFontLoader(const DesignFontLoader&) = delete;
    DesignFontLoader& operator=(const DesignFontLoader&) = delete;

    void loadInBackground(const QList<QFont>& firstFonts);
    void wait();

private:
    std::thread configuration_;
    std::unique_ptr<QThread> faces_;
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

// The height of the line Qt lays a text out in: the font's, or taller where a fallback face
// draws some of its characters.
int textLineHeight(const QFont& font, const QString& text);

// What a text needs beyond the box Qt lays it out in (its advance across; its line's height
// up and down) so that none of it is cut off: above and below, the face's full
// ascent and descent, its hhea and Windows metrics, where Qt may report the typographic ones,
// which end near the cap height (the marks on capitals then stick out); and wherever the
// text's own ink (its underline too) reaches further, that ink with a clear pixel beyond it. A
// label given these as its contents margins draws the whole text.
QMargins textOverhang(const QFont& font, const QString& text);

// The largest pixel size, no larger than the font's own and no smaller than `smallest`, at
// which the text with its overhang fits the box.
int shrinkToFit(const QFont& font, const QString& text, const QSize& box, int smallest = 6);

} // namespace tessaro::platform
