#include "online/Scrambler.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace tessaro {
namespace {

class ScramblerRoundTripTest : public ::testing::TestWithParam<QString> {};

TEST_P(ScramblerRoundTripTest, UnscrambleGivesBackWhatWasScrambled) {
    const QString scrambled = scrambleText(GetParam());
    EXPECT_EQ(scrambled.size(), 2 * GetParam().toUtf8().size());
    EXPECT_TRUE(QRegularExpression(u"\\A[0-9A-F]*\\z"_qs).match(scrambled).hasMatch())
        << scrambled.toStdString();
    EXPECT_EQ(unscrambleText(scrambled), GetParam());
    EXPECT_EQ(unscrambleText(scrambled.toLower()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScramblerRoundTripTest,
    ::testing::Values(QString(), u"h"_qs, u"https://www.quelima.example/download/?v=1.9&x=%20"_qs,
                      u"https://b\u00fccher.example/\u4e0b\u8f7d \U0001F600"_qs));

TEST(ScramblerTest, KeepsItsConstantsSoStoredAddressesStayReadable) {
    // Worked out apart from this code, from the constants chosen once.
    EXPECT_EQ(scrambleText(u"https://www.quelima.example/download/"_qs),
              u"32139589F5298ECB1BC4A19BADC577912A4E652CBEEDE0C2CCFB7396345C2B8B1A33FF4FAD"_qs);
    EXPECT_EQ(scrambleText(u"\u00dc"_qs), u"991C"_qs);
}

TEST(ScramblerTest, ScramblingHidesTheText) {
    const QString plain = u"https://www.quelima.example/"_qs;
    EXPECT_NE(scrambleText(plain), QString::fromLatin1(plain.toUtf8().toHex().toUpper()));
}

TEST(ScramblerTest, MalformedTextGivesEmptyAndALastSingleCharacterIsIgnored) {
    for (const QString& malformed : {u"ZZ"_qs, u"991G"_qs, u"99 1C"_qs, u"-1"_qs})
        EXPECT_EQ(unscrambleText(malformed), QString()) << malformed.toStdString();
    EXPECT_EQ(unscrambleText(u"991C7"_qs), u"\u00dc"_qs);
}

} // namespace
} // namespace tessaro
