#include "platform/desktop/Fonts.h"

#include <algorithm>
#include <atomic>
#include <fontconfig/fontconfig.h>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QtEndian>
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

// The larger of the face's hhea and Windows line metrics, in pixels at the font's size; none
// for a face without the scalable tables (a bitmap face's line is what Qt reports).
LineExtent fullLineExtent(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return {};
    const int unitsPerEm = tableField(raw.fontTable("head"), 18, false);
    const int pixelSize = QFontInfo(font).pixelSize();
    if (unitsPerEm <= 0 || pixelSize <= 0)
        return {};
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray os2 = raw.fontTable("OS/2");
    const int ascent = std::max(tableField(hhea, 4, true), tableField(os2, 74, false));
    const int descent = std::max(-tableField(hhea, 6, true), tableField(os2, 76, false));
    const qreal pixelsPerUnit = qreal(pixelSize) / unitsPerEm;
    return {qRound(ascent * pixelsPerUnit), qRound(descent * pixelsPerUnit)};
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

QMargins textOverhang(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    const LineExtent full = fullLineExtent(font);
    int above = std::max(metrics.ascent(), full.ascent);
    int below = std::max(metrics.descent(), full.descent);
    int left = 0;
    int right = 0;
    // Ink rows run from ink.top() to ink.bottom() around the baseline at 0; the line's
    // rows from -above to below - 1. Glyphs sit on whole rows but between columns, so their
    // antialiased rims may reach one column past the measured ink on either side.
    QRect ink = text.isEmpty() ? QRect() : metrics.tightBoundingRect(text);
    if (font.underline() && !ink.isEmpty())
        ink |= QRect(0, metrics.underlinePos(), metrics.horizontalAdvance(text),
                     std::max(1, metrics.lineWidth()));
    if (!ink.isEmpty()) {
        constexpr int kClear = 1;
        constexpr int kRim = 1;
        above = std::max(above, kClear - ink.top());
        below = std::max(below, ink.bottom() + 1 + kClear);
        left = std::max(0, kClear + kRim - ink.left());
        right = std::max(0, ink.right() + 1 + kRim + kClear - metrics.horizontalAdvance(text));
    }
    return QMargins(left, above - metrics.ascent(), right, below - metrics.descent());
}

int shrinkToFit(const QFont& font, const QString& text, const QSize& box, int smallest) {
    QFont trial = font;
    int size = font.pixelSize();
    for (; size > smallest; --size) {
        trial.setPixelSize(size);
        const QMargins overhang = textOverhang(trial, text);
        const QFontMetrics metrics(trial);
        if (metrics.horizontalAdvance(text) + overhang.left() + overhang.right() <= box.width() &&
            metrics.height() + overhang.top() + overhang.bottom() <= box.height())
            break;
    }
    return size;
}

} // namespace tessaro::platform
