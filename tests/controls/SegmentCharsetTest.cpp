/*
 * Checks the character table of a seven-segment cell. It covers which bars each character lights,
 * that characters with no pattern light none, and that only ASCII capitals fold to lower case. It
 * also covers the lamp states of a whole cell, where separators light dots instead of bars, and
 * the all-off and clock-digit flags change what is drawn. litBars and lampText turn flag and lamp
 * arrays into short strings, so that expectations read as text.
 */
#include "controls/SegmentCharset.h"

#include <gtest/gtest.h>
#include <string>

namespace tessaro {
namespace {

// Lit bars as letters a to g, in element order.
std::string litBars(const SegmentFlags& flags) {
    // Element index 0 becomes 'a' and index 6 'g', in index order, so '1' gives "bc".
    std::string bars;
    for (int bar = 0; bar < kBarCount; ++bar) {
        if (flags[static_cast<std::size_t>(bar)]) {
            bars += static_cast<char>('a' + bar);
        }
    }
    return bars;
}

TEST(SegmentCharset, EveryPatternOfTheTableInBothLetterCases) {
    struct Case {
        const char16_t* chars;
        const char* bars;
    };
    const Case cases[] = {
        {u"0oO", "abcdef"},  {u"1", "bc"},       {u"2", "abdeg"},   {u"3", "abcdg"},
        {u"4", "bcfg"},      {u"5sS", "acdfg"},  {u"6", "acdefg"},  {u"7", "abcf"},
        {u"8", "abcdefg"},   {u"9", "abcdfg"},   {u"aA", "abcefg"}, {u"bB", "cdefg"},
        {u"cC([", "adef"},   {u"dD", "bcdeg"},   {u"eE", "adefg"},  {u"fF", "aefg"},
        {u"gG", "acdef"},    {u"hH", "bcefg"},   {u"iI", "ef"},     {u"jJ", "bcde"},
        {u"lL", "def"},      {u"nN", "ceg"},     {u"pP", "abefg"},  {u"qQ", "abcfg"},
        {u"rR", "eg"},       {u"tT", "defg"},    {u"uU", "bcdef"},  {u"yY", "bcdfg"},
        {u"-", "g"},         {u"=", "dg"},       {u"_", "d"},       {u"\u203E", "a"},
        {u"\u00B0", "abfg"}, {u"\u2261", "adg"}, {u"\"", "bf"},     {u"'", "f"},
        {u")]", "abcd"},     {u"?", "abeg"},
    };
    for (const Case& c : cases) {
        // Each case groups the characters that share one pattern, so every listed capital is
        // checked against the same bars as its lower case; a failure prints the code point in hex.
        for (const char16_t* ch = c.chars; *ch != 0; ++ch) {
            EXPECT_EQ(litBars(segmentsForChar(QChar(*ch))), c.bars)
                << "U+" << std::hex << static_cast<int>(*ch);
        }
    }
}

TEST(SegmentCharset, CharactersWithoutAPatternLightNothing) {
    // Dotted capital I and the Kelvin sign fold to Latin letters under Unicode rules; only
    // ASCII capitals may fold here. '@' and '`' sit next to the folded range.
    const char16_t* blank = u"kKmMvVwWxXzZ :.,!@`{\u00C4\u00E4\u0130\u212A\uFF21";
    for (const char16_t* ch = blank; *ch != 0; ++ch) {
        EXPECT_EQ(litBars(segmentsForChar(QChar(*ch))), "")
            << "U+" << std::hex << static_cast<int>(*ch);
    }
}

TEST(SegmentCharset, FoldsOnlyAsciiCapitals) {
    // 'A' and 'Z' are the two ends of the range that folds.
    EXPECT_EQ(foldAsciiCapital(QChar(u'A')), QChar(u'a'));
    EXPECT_EQ(foldAsciiCapital(QChar(u'Z')), QChar(u'z'));
    // '@' and '[' sit just outside A to Z, and the non-ASCII characters stay as they are even
    // where Unicode folding would change them.
    for (char16_t kept : {u'@', u'[', u'a', u'1', u'\u00C4', u'\u0130'}) {
        EXPECT_EQ(foldAsciiCapital(QChar(kept)), QChar(kept)) << static_cast<int>(kept);
    }
}

// '#' lit, 'o' unlit, '-' not drawn; bars a to g, upper and lower colon dot, decimal point.
std::string lampText(const CellLamps& lamps) {
    std::string text;
    // One letter per lamp, in the array's order; the expected strings below all have ten.
    for (Lamp lamp : lamps) {
        text += lamp == Lamp::On ? '#' : lamp == Lamp::Off ? 'o' : '-';
    }
    return text;
}

TEST(SegmentCharset, ColonAndDecimalSeparatorsLightDotsOnly) {
    struct Case {
        char16_t ch;
        bool allOff;
        bool showClockDigits;
        const char* lamps;
    };
    // Without clock digits, a cell draws colon dots only for ':' and a decimal point only for '.'
    // or ','. allOff keeps the same set of drawn lamps but shows every one as 'o'. showClockDigits
    // draws both colon dots in every cell, unlit unless the character is ':'.
    const Case cases[] = {
        {u'8', false, false, "#######---"}, {u'1', false, false, "o##oooo---"},
        {u':', false, false, "ooooooo##-"}, {u'.', false, false, "ooooooo--#"},
        {u',', false, false, "ooooooo--#"}, {u' ', false, false, "ooooooo---"},
        {u'8', true, false, "ooooooo---"},  {u':', true, false, "ooooooooo-"},
        {u',', true, false, "ooooooo--o"},  {u'1', false, true, "o##oooooo-"},
        {u':', false, true, "ooooooo##-"},  {u'.', false, true, "ooooooooo#"},
        {u'E', false, false, "#oo####---"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lampText(lampsForCell(QChar(c.ch), c.allOff, c.showClockDigits)), c.lamps)
            << static_cast<char>(c.ch) << " allOff " << c.allOff << " clock " << c.showClockDigits;
    }
}

} // namespace
} // namespace tessaro
