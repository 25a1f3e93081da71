/*
 * Turns characters into seven-segment cells. barsOf maps a lower-case character to a bar mask, and
 * segmentsForChar folds ASCII capitals first and unpacks the mask into per-bar flags. lampsForCell
 * turns those flags into lamp states and adds the two colon dots and the decimal point. A
 * character without a pattern lights no bars.
 */
#include "controls/SegmentCharset.h"

#include <cstdint>

namespace tessaro {

namespace {

// Bar masks, bit 0 = a ... bit 6 = g.
constexpr std::uint8_t A = 1 << 0;
constexpr std::uint8_t B = 1 << 1;
constexpr std::uint8_t C = 1 << 2;
constexpr std::uint8_t D = 1 << 3;
constexpr std::uint8_t E = 1 << 4;
constexpr std::uint8_t F = 1 << 5;
constexpr std::uint8_t G = 1 << 6;

// Only lower-case letters are listed, so callers fold capitals first; letters such as k, m and x
// and every other unlisted character return 0 and show blank.
std::uint8_t barsOf(char16_t ch) {
    switch (ch) {
    case u'0':
    case u'o':
        return A | B | C | D | E | F;
    case u'1':
        return B | C;
    case u'2':
        return A | B | D | E | G;
    case u'3':
        return A | B | C | D | G;
    case u'4':
        return B | C | F | G;
    case u'5':
    case u's':
        return A | C | D | F | G;
    case u'6':
        return A | C | D | E | F | G;
    case u'7':
        return A | B | C | F;
    case u'8':
        return A | B | C | D | E | F | G;
    case u'9':
        return A | B | C | D | F | G;
    case u'a':
        return A | B | C | E | F | G;
    case u'b':
        return C | D | E | F | G;
    case u'c':
    case u'(':
    case u'[':
        return A | D | E | F;
    case u'd':
        return B | C | D | E | G;
    case u'e':
        return A | D | E | F | G;
    case u'f':
        return A | E | F | G;
    case u'g':
        return A | C | D | E | F;
    case u'h':
        return B | C | E | F | G;
    case u'i':
        return E | F;
    case u'j':
        return B | C | D | E;
    case u'l':
        return D | E | F;
    case u'n':
        return C | E | G;
    case u'p':
        return A | B | E | F | G;
    case u'q':
        return A | B | C | F | G;
    case u'r':
        return E | G;
    case u't':
        return D | E | F | G;
    case u'u':
        return B | C | D | E | F;
    case u'y':
        return B | C | D | F | G;
    case u'-':
        return G;
    case u'=':
        return D | G;
    case u'_':
        return D;
    case u'\u203E': // overline
        return A;
    case u'\u00B0': // degree sign
        return A | B | F | G;
    case u'\u2261': // identical to
        return A | D | G;
    case u'"':
        return B | F;
    case u'\'':
        return F;
    case u')':
    case u']':
        return A | B | C | D;
    case u'?':
        return A | B | E | G;
    default:
        return 0;
    }
}

bool isColon(QChar ch) {
    return ch == u':';
}
bool isDecimalSeparator(QChar ch) {
    return ch == u'.' || ch == u',';
}

} // namespace

QChar foldAsciiCapital(QChar ch) {
    const char16_t unit = ch.unicode();
    // Only A to Z fold; other capitals pass unchanged and find no pattern. For example, 'H'
    // becomes 'h', which lights B, C, E, F and G.
    return unit >= u'A' && unit <= u'Z' ? QChar(char16_t(unit - u'A' + u'a')) : ch;
}

SegmentFlags segmentsForChar(QChar ch) {
    const std::uint8_t bars = barsOf(foldAsciiCapital(ch).unicode());
    SegmentFlags flags{};
    for (int bar = 0; bar < kBarCount; ++bar) {
        // For '1' the mask is B | C, binary 110, so only flags 1 and 2 are set.
        flags[static_cast<std::size_t>(bar)] = (bars >> bar) & 1;
    }
    return flags;
}

CellLamps lampsForCell(QChar ch, bool allOff, bool showClockDigits) {
    // With allOff, every lamp that would light is Off instead, while Hidden lamps stay Hidden, so
    // the cell keeps its layout.
    const Lamp lit = allOff ? Lamp::Off : Lamp::On;
    CellLamps lamps{};
    const SegmentFlags flags = segmentsForChar(ch);
    for (int bar = 0; bar < kBarCount; ++bar) {
        lamps[static_cast<std::size_t>(bar)] =
            flags[static_cast<std::size_t>(bar)] ? lit : Lamp::Off;
    }
    // Both colon dots light for ':'; for any other character they show dark when clock digits are
    // shown and are hidden otherwise.
    const Lamp colon = isColon(ch) ? lit : (showClockDigits ? Lamp::Off : Lamp::Hidden);
    lamps[kUpperColonDot] = colon;
    lamps[kLowerColonDot] = colon;
    lamps[kDecimalPoint] = isDecimalSeparator(ch) ? lit : Lamp::Hidden;
    return lamps;
}

} // namespace tessaro
