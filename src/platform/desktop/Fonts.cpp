#include "platform/desktop/Fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace tessaro::platform {

namespace {

// Debian's fonts-wine ships free, metric-compatible versions here.
constexpr const char16_t* kFontFolder = u"/usr/share/wine/fonts/";

struct DesignFont {
    const char16_t* family;
    const char16_t* files[2];
};

constexpr DesignFont kDesignFonts[] = {
    {u"Tahoma", {u"tahoma.ttf", u"tahomabd.ttf"}},
    {u"MS Sans Serif", {u"ms_sans_serif.ttf", nullptr}},
};

} // namespace

void loadDesignFonts() {
    const QStringList known = QFontDatabase::families();
    for (const DesignFont& font : kDesignFonts) {
        if (known.contains(QString::fromUtf16(font.family), Qt::CaseInsensitive))
            continue;
        for (const char16_t* file : font.files) {
            if (!file)
                continue;
            const QString path = QString::fromUtf16(kFontFolder) + QString::fromUtf16(file);
            if (QFile::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
    }
}

QFont designFont(const QString& family, int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({family, QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace tessaro::platform
