/*
 * Tests the conversion between colour text in the settings file and StoredColor integers.
 * parseProfileInteger reads decimal and two hex forms into a 32-bit signed value. stringToColor
 * also accepts "cl" names in any case, including system colours. colorToString writes a table name
 * where one matches and otherwise "$" with eight upper-case hex digits. The round-trip tests read
 * back what was written for every named colour and for a set of unnamed ones.
 */
#include "core/ColorText.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace tessaro {
namespace {

// Red goes in the low byte, green in the next and blue in the third, so rgb(255, 0, 0) is 255 and
// rgb(0, 0, 128) is 0x800000.
constexpr StoredColor rgb(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

// Sets the high byte to 0xFF over the index, so systemColor(15) is 0xFF00000F; the cast through
// quint32 keeps those bits in the signed StoredColor.
constexpr StoredColor systemColor(int index) {
    return static_cast<StoredColor>(0xFF000000u | static_cast<quint32>(index));
}

struct NamedColor {
    const char16_t* name;
    StoredColor color;
};

// The names written to the file, with the colour each stands for as red, green, blue.
const NamedColor kNamedColors[] = {
    {u"clBlack", rgb(0, 0, 0)},
    {u"clMaroon", rgb(128, 0, 0)},
    {u"clGreen", rgb(0, 128, 0)},
    {u"clOlive", rgb(128, 128, 0)},
    {u"clNavy", rgb(0, 0, 128)},
    {u"clPurple", rgb(128, 0, 128)},
    {u"clTeal", rgb(0, 128, 128)},
    {u"clGray", rgb(128, 128, 128)},
    {u"clSilver", rgb(192, 192, 192)},
    {u"clRed", rgb(255, 0, 0)},
    {u"clLime", rgb(0, 255, 0)},
    {u"clYellow", rgb(255, 255, 0)},
    {u"clBlue", rgb(0, 0, 255)},
    {u"clFuchsia", rgb(255, 0, 255)},
    {u"clAqua", rgb(0, 255, 255)},
    {u"clWhite", rgb(255, 255, 255)},
    {u"clMoneyGreen", rgb(192, 220, 192)},
    {u"clSkyBlue", rgb(166, 202, 240)},
    {u"clCream", rgb(255, 251, 240)},
    {u"clMedGray", rgb(160, 160, 164)},
};

// Rules shown by the cases: blanks may lead a decimal but not "0x", and nothing may trail. "$" may
// follow a minus but "0x" may not. Decimal must fit qint32 exactly. Hex takes up to 32 bits, with
// extra leading zeros allowed, and reads as two's complement, so "$FFFFFFFF" gives -1 and both
// "$80000000" and "-$80000000" give the minimum. Only ASCII digits count.
TEST(ColorText, ParsesProfileIntegersInDecimalAndBothHexForms) {
    constexpr qint32 kMin = std::numeric_limits<qint32>::min();
    constexpr qint32 kMax = std::numeric_limits<qint32>::max();
    const struct {
        const char16_t* text;
        std::optional<qint32> expected;
    } cases[] = {
        {u"30", 30},
        {u"0", 0},
        {u"-0", 0},
        {u"007", 7},
        {u"-5", -5},
        {u"+7", 7},
        {u" 12", 12},
        {u"\t12", 12},
        {u"2147483647", kMax},
        {u"-2147483648", kMin},
        {u"0x1E", 30},
        {u"0X1e", 30},
        {u"$1E", 30},
        {u"$1e", 30},
        {u"-$1E", -30},
        {u"$FFFFFFFF", -1},
        {u"0xFFFFFFFF", -1},
        {u"$80000000", kMin},
        {u"-$80000000", kMin},
        {u"$7FFFFFFF", kMax},
        {u"$0000000001", 1},
        {u"0x0", 0},
        {u"$00E5E5D5", 0x00E5E5D5},
        // Malformed: the caller's default applies.
        {u"", std::nullopt},
        {u" ", std::nullopt},
        {u"-", std::nullopt},
        {u"+", std::nullopt},
        {u"$", std::nullopt},
        {u"-$", std::nullopt},
        {u"0x", std::nullopt},
        {u"0X", std::nullopt},
        {u"12abc", std::nullopt},
        {u"12 ", std::nullopt},
        {u"1 2", std::nullopt},
        {u"abc", std::nullopt},
        {u"1E", std::nullopt},
        {u"1.5", std::nullopt},
        {u"--5", std::nullopt},
        {u"- 5", std::nullopt},
        {u"$G", std::nullopt},
        {u"$1G", std::nullopt},
        {u"0xG1", std::nullopt},
        {u" 0x1E", std::nullopt},
        {u"-0x1E", std::nullopt},
        {u"2147483648", std::nullopt},
        {u"-2147483649", std::nullopt},
        {u"99999999999", std::nullopt},
        {u"99999999999999999999999", std::nullopt},
        {u"$100000000", std::nullopt},
        {u"0x100000000", std::nullopt},
        {u"\u0663", std::nullopt}, // an Arabic-Indic digit three
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(parseProfileInteger(text), c.expected);
    }
}

// Names match in any case but not with a leading blank. A name and its number reach the same
// value: "$FF00000F" reads as clBtnFace does.
TEST(ColorText, ReadsNamesInAnyCaseSystemNamesAndNumbers) {
    const struct {
        const char16_t* text;
        std::optional<StoredColor> expected;
    } cases[] = {
        {u"clRed", rgb(255, 0, 0)},
        {u"CLRED", rgb(255, 0, 0)},
        {u"clred", rgb(255, 0, 0)},
        {u"clMoneyGreen", rgb(192, 220, 192)},
        {u"clScrollBar", systemColor(0)},
        {u"clBtnFace", systemColor(15)},
        {u"CLBTNFACE", systemColor(15)},
        {u"clInfoBk", systemColor(24)},
        {u"clHotLight", systemColor(26)},
        {u"clMenuBar", systemColor(30)},
        {u"cl3DDkShadow", systemColor(21)},
        {u"clNone", 0x1FFFFFFF},
        {u"clDefault", 0x20000000},
        {u"$00E5E5D5", 0x00E5E5D5},
        {u"$00050505", 0x00050505},
        {u"0x0000FF", 255},
        {u"255", 255},
        {u"$FF00000F", systemColor(15)},
        {u"", std::nullopt},
        {u"red", std::nullopt},
        {u"clRedd", std::nullopt},
        {u"cl", std::nullopt},
        {u" clRed", std::nullopt},
        {u"$00E5E5D5X", std::nullopt},
        {u"$1234567890", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(stringToColor(text), c.expected);
    }
}

// System colours, clNone and clDefault are written as numbers even though they can be read by
// name. -1 is written as its 32 bits, "$FFFFFFFF".
TEST(ColorText, WritesOnlyTheTableNamesElseEightUpperCaseHexDigits) {
    const struct {
        StoredColor color;
        const char16_t* expected;
    } cases[] = {
        {0x00E5E5D5, u"$00E5E5D5"},
        {0x00050505, u"$00050505"},
        {0x00ABCDEF, u"$00ABCDEF"},
        {1, u"$00000001"},
        {255, u"clRed"},
        {0, u"clBlack"},
        {-1, u"$FFFFFFFF"},
        {systemColor(15), u"$FF00000F"},
        {0x1FFFFFFF, u"$1FFFFFFF"},
        {0x20000000, u"$20000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(colorToString(c.color), QString::fromUtf16(c.expected));
    }
}

// Checks that writing gives the table name and that reading the name, as written or in upper case,
// gives the colour back.
TEST(ColorText, EveryNamedColourRoundTripsByName) {
    for (const auto& named : kNamedColors) {
        const QString name = QString::fromUtf16(named.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(colorToString(named.color), name);
        EXPECT_EQ(stringToColor(name), named.color);
        EXPECT_EQ(stringToColor(name.toUpper()), named.color);
    }
}

// Includes -1 and the most negative value, whose written hex must wrap back to the same signed
// number when read.
TEST(ColorText, UnnamedColoursRoundTripThroughTheirNumber) {
    for (StoredColor color : {0x00E5E5D5, 0x00050505, 0x00010203, systemColor(15), 0x1FFFFFFF,
                              0x20000000, -1, std::numeric_limits<StoredColor>::min()}) {
        SCOPED_TRACE(color);
        EXPECT_EQ(stringToColor(colorToString(color)), color);
    }
}

} // namespace
} // namespace tessaro
