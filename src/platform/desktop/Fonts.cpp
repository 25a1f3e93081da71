#include "platform/desktop/Fonts.h"

#include <algorithm>
#include <atomic>
#include <fontconfig/fontconfig.h>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QtEndian>
#include <QTextLayout>
#include <string_view>

namespace tessaro::platform {

namespace {

// Debian's fonts-wine ships free, metric-compatible versions here.
constexpr const char16_t* kFontFolder = u"/usr/share/wine/fonts/";

struct DesignFont {
    const char16_t* family;
    const char16_t* files[2];
};

constexpr DesignFont kDesignFonts[] = {
    // The free Tahoma's bold face draws no heavier than its regular one (at large sizes even
    // lighter), so bold text in it looked regular; without it, bold Tahoma is the regular face
    // made bold by the renderer, which keeps the design's shapes and widths nearly as they are.
    {u"Tahoma", {u"tahoma.ttf", nullptr}},
    {u"MS Sans Serif", {u"ms_sans_serif.ttf", nullptr}},
};

// From this size on the toolkit draws text as outlines, which it does not make bold; bold text
// that large is set in the desktop's sans-serif bold instead.
constexpr int kOutlineTextPixels = 64;

// Set once the free Tahoma is loaded, read wherever a font is made.
std::atomic<bool> freeTahomaLoaded{false};

// A big-endian 16-bit field of a font table, or 0 where the table is too short.
int tableField(const QByteArray& table, int offset, bool isSigned) {
    if (table.size() < offset + 2)
        return 0;
    const auto* bytes = reinterpret_cast<const uchar*>(table.constData()) + offset;
    return isSigned ? int(qFromBigEndian<qint16>(bytes)) : int(qFromBigEndian<quint16>(bytes));
}

struct LineExtent {
    int ascent = 0;
    int descent = 0;
};

// The larger of the face's hhea and Windows line metrics, in pixels at the face's size; none
// for a face without the scalable tables (a bitmap face's line is what Qt reports).
LineExtent fullLineExtent(const QRawFont& raw, int pixelSize) {
    if (!raw.isValid())
        return {};
    const int unitsPerEm = tableField(raw.fontTable("head"), 18, false);
    if (unitsPerEm <= 0 || pixelSize <= 0)
        return {};
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray os2 = raw.fontTable("OS/2");
    const int ascent = std::max(tableField(hhea, 4, true), tableField(os2, 74, false));
    const int descent = std::max(-tableField(hhea, 6, true), tableField(os2, 76, false));
    const qreal pixelsPerUnit = qreal(pixelSize) / unitsPerEm;
    return {qRound(ascent * pixelsPerUnit), qRound(descent * pixelsPerUnit)};
}

// A text as Qt lays it out in one line. The characters a face lacks (Greek, Vietnamese,
// Chinese, Japanese, Korean in the design faces) come from fallback faces, whose lines are
// often taller and whose underlines lie lower: the line, the faces' full extents and the
// underline's rows cover every face that draws a part of the text.
struct LaidOutText {
    int ascent = 0;
    int descent = 0;
    LineExtent full;
    QRect underline;
};

LaidOutText layOut(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(text);
    LaidOutText laidOut{
        metrics.ascent(), metrics.descent(),
        fullLineExtent(QRawFont::fromFont(font), QFontInfo(font).pixelSize()),
        QRect(0, metrics.underlinePos(), advance, std::max(1, metrics.lineWidth()))};
    if (text.isEmpty())
        return laidOut;
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    laidOut.ascent = std::max(laidOut.ascent, qRound(line.ascent()));
    laidOut.descent = std::max(laidOut.descent, qRound(line.descent()));
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const LineExtent full = fullLineExtent(face, qRound(face.pixelSize()));
        laidOut.full.ascent = std::max(laidOut.full.ascent, full.ascent);
        laidOut.full.descent = std::max(laidOut.full.descent, full.descent);
        // The painter puts a line at an underline position of p on the row below p.
        laidOut.underline |= QRect(0, qFloor(face.underlinePosition()) + 1, advance,
                                   std::max(1, qRound(face.lineThickness())));
    }
    return laidOut;
}

} // namespace

DesignFontLoader::DesignFontLoader() : configuration_([] { FcInit(); }) {}

DesignFontLoader::~DesignFontLoader() {
    wait();
}

void DesignFontLoader::loadInBackground(const QList<QFont>& firstFonts) {
    if (faces_)
        return;
    // Qt's font database is safe to use from any thread; the faces a thread opens stay in that
    // thread's cache, but the list of fonts and the stand-ins found for a font are shared.
    faces_.reset(QThread::create([this, firstFonts] {
        configuration_.join();
        loadDesignFonts();
        for (const QFont& font : firstFonts)
            QFontMetrics(font).horizontalAdvance(u'0');
    }));
    faces_->start();
}

void DesignFontLoader::wait() {
    if (faces_) {
        faces_->wait();
        faces_.reset();
    }
    if (configuration_.joinable())
        configuration_.join();
}

void loadDesignFonts() {
    const QStringList known = QFontDatabase::families();
    for (const DesignFont& font : kDesignFonts) {
        if (known.contains(QString::fromUtf16(font.family), Qt::CaseInsensitive))
            continue;
        for (const char16_t* file : font.files) {
            if (!file)
                continue;
            const QString path = QString::fromUtf16(kFontFolder) + QString::fromUtf16(file);
            if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0 &&
                font.family == std::u16string_view(u"Tahoma"))
                freeTahomaLoaded = true;
        }
    }
}

QFont designFont(const QString& family, int pixelSize, bool bold) {
    QFont font;
    if (bold && pixelSize >= kOutlineTextPixels && freeTahomaLoaded &&
        family.compare(u"Tahoma", Qt::CaseInsensitive) == 0)
        font.setFamilies({QStringLiteral("sans-serif")});
    else
        font.setFamilies({family, QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

int textLineHeight(const QFont& font, const QString& text) {
    const LaidOutText laidOut = layOut(font, text);
    return laidOut.ascent + laidOut.descent;
}

QMargins textOverhang(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    const LaidOutText laidOut = layOut(font, text);
    int above = std::max(laidOut.ascent, laidOut.full.ascent);
    int below = std::max(laidOut.descent, laidOut.full.descent);
    int left = 0;
    int right = 0;
    // Ink rows run from ink.top() to ink.bottom() around the baseline at 0; the line's
    // rows from -above to below - 1. Glyphs sit on whole rows but between columns, so their
    // antialiased rims may reach one column past the measured ink on either side.
    QRect ink = text.isEmpty() ? QRect() : metrics.tightBoundingRect(text);
    if (font.underline() && !ink.isEmpty())
        ink |= laidOut.underline;
    if (!ink.isEmpty()) {
        constexpr int kClear = 1;
        constexpr int kRim = 1;
        above = std::max(above, kClear - ink.top());
        below = std::max(below, ink.bottom() + 1 + kClear);
        left = std::max(0, kClear + kRim - ink.left());
        right = std::max(0, ink.right() + 1 + kRim + kClear - metrics.horizontalAdvance(text));
    }
    return QMargins(left, above - laidOut.ascent, right, below - laidOut.descent);
}

int shrinkToFit(const QFont& font, const QString& text, const QSize& box, int smallest) {
    QFont trial = font;
    int size = font.pixelSize();
    for (; size > smallest; --size) {
        trial.setPixelSize(size);
        const QMargins overhang = textOverhang(trial, text);
        const QFontMetrics metrics(trial);
        if (metrics.horizontalAdvance(text) + overhang.left() + overhang.right() <= box.width() &&
            textLineHeight(trial, text) + overhang.top() + overhang.bottom() <= box.height())
            break;
    }
    return size;
}

} // namespace tessaro::platform
