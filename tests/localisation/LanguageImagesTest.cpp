#include "localisation/LanguageImages.h"

#include <gtest/gtest.h>
#include <QSet>

namespace tessaro {
namespace {

TEST(LanguageImages, ListItemsGetTheirFlagByExactText) {
    const std::pair<QString, QString> cases[] = {
        {u"English"_qs, u"english"_qs},
        {u"German"_qs, u"de"_qs},
        {u"French"_qs, u"fr"_qs},
        {u"Turkish"_qs, u"tr"_qs},
        {u"Albanian"_qs, u"al"_qs},
        {u"Arabic"_qs, u"sa"_qs},
        {u"Bulgarian"_qs, u"bg"_qs},
        {u"ChineseSimplified"_qs, u"cn"_qs},
        {u"ChineseTraditional"_qs, u"tw"_qs},
        {u"Czech"_qs, u"cz"_qs},
        {u"Dutch"_qs, u"nl"_qs},
        {u"Finnish"_qs, u"fi"_qs},
        {u"Greek"_qs, u"gr"_qs},
        {u"Hebrew"_qs, u"il"_qs},
        {u"Hungarian"_qs, u"hu"_qs},
        {u"Italian"_qs, u"it"_qs},
        {u"Japanese"_qs, u"jp"_qs},
        {u"Korean"_qs, u"kr"_qs},
        {u"Persian"_qs, u"ir"_qs},
        {u"Polish"_qs, u"pl"_qs},
        {u"PortugueseBrazil"_qs, u"br"_qs},
        {u"PortuguesePortugal"_qs, u"pt"_qs},
        {u"Romanian"_qs, u"ro"_qs},
        {u"Russian"_qs, u"ru"_qs},
        {u"Slovenian"_qs, u"si"_qs},
        {u"Spanish"_qs, u"es"_qs},
        {u"Swedish"_qs, u"se"_qs},
        {u"Ukrainian"_qs, u"ua"_qs},
        {u"Vietnamese"_qs, u"vi"_qs},
        {u"Slovak"_qs, u"sk"_qs},
        {u"Abkhazian"_qs, u"ab"_qs},
        {u"Danish"_qs, u"dk"_qs},
        {u"NorwegianBokmal"_qs, u"no"_qs},
        {u"Indonesian"_qs, u"id"_qs},
        {u"Catalan"_qs, u"cat"_qs},
        // Anything else is the unknown flag: other letter case, blanks, image names, nothing.
        {u"german"_qs, u"xx"_qs},
        {u"ENGLISH"_qs, u"xx"_qs},
        {u"English "_qs, u"xx"_qs},
        {u" Slovak"_qs, u"xx"_qs},
        {u"German.lang.txt"_qs, u"xx"_qs},
        {u"Klingon"_qs, u"xx"_qs},
        {u"de"_qs, u"xx"_qs},
        {u"us"_qs, u"xx"_qs},
        {u"Portuguese"_qs, u"xx"_qs},
        {u""_qs, u"xx"_qs},
    };
    for (const auto& [item, image] : cases)
        EXPECT_EQ(flagImageName(item), image) << item.toStdString();
}

TEST(LanguageImages, TheImageListHoldsEveryFlagTheListCanAskFor) {
    const QStringList& names = languageImageNames();
    EXPECT_EQ(names.size(), 40);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.front(), u"xx"_qs);
    for (const QString& name : {u"us"_qs, u"tick_button"_qs, u"copy"_qs, u"flag"_qs, u"ab"_qs})
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    for (const QString& item : {u"English"_qs, u"ChineseTraditional"_qs, u"Abkhazian"_qs,
                                u"Indonesian"_qs, u"Catalan"_qs})
        EXPECT_TRUE(names.contains(flagImageName(item))) << item.toStdString();
}

int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return count;
}

TEST(LanguageImages, EveryImageIsDrawnDistinctAndSharpAtTheScreenRatio) {
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QList<QImage> drawn;
        for (const QString& name : languageImageNames()) {
            const QImage image = drawLanguageImage(name, ratio);
            EXPECT_EQ(image.size(), QSize(16, 16) * ratio) << name.toStdString();
            EXPECT_EQ(image.devicePixelRatio(), ratio) << name.toStdString();
            EXPECT_GT(opaquePixels(image), image.width() * image.height() / 4)
                << name.toStdString() << " is (nearly) blank";
            drawn << image;
        }
        for (qsizetype a = 0; a < drawn.size(); ++a) {
            for (qsizetype b = a + 1; b < drawn.size(); ++b)
                EXPECT_NE(drawn[a], drawn[b]) << languageImageNames()[a].toStdString() << " and "
                                              << languageImageNames()[b].toStdString();
        }
    }
    // Drawn over the whole image at its ratio, not into a 16-pixel corner of it: the double
    // image covers four times the pixels of the single one.
    for (const QString& name : languageImageNames()) {
        const double single = opaquePixels(drawLanguageImage(name, 1));
        EXPECT_NEAR(opaquePixels(drawLanguageImage(name, 2)) / single, 4.0, 1.0)
            << name.toStdString();
    }
}

TEST(LanguageImages, AnUnknownNameDrawsTheUnknownFlag) {
    EXPECT_EQ(drawLanguageImage(u"zz"_qs), drawLanguageImage(u"xx"_qs));
    EXPECT_NE(drawLanguageImage(u"DE"_qs), drawLanguageImage(u"de"_qs));
}

} // namespace
} // namespace tessaro
