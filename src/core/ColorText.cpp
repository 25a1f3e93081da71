/*
 * Converts colours between the settings file's text and their 32-bit stored value, and reads
 * integers by the file's own rules. Reading tries the written colour names, then the read-only
 * system colour names, then a decimal or hexadecimal integer. Writing uses a name only from the
 * first table and otherwise hexadecimal after "$", so any written value reads back to the same
 * bits.
 */
#include "core/ColorText.h"

#include <array>
#include <cstdint>

namespace tessaro {

namespace {

struct NamedColor {
    const char16_t* name;
    quint32 value;
};

// Packs red into the low byte: rgb(128, 0, 0) is 0x000080 and rgb(0, 0, 128) is 0x800000.
constexpr quint32 rgb(quint32 red, quint32 green, quint32 blue) {
    return red | (green << 8) | (blue << 16);
}

// The names written back to the file: only these, so a system colour or a special value is
// stored as its number and reads back the same on any desktop.
constexpr std::array<NamedColor, 20> kNamedColors{{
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
}};

// Puts the index under a 0xFF high byte, so systemColor(5) is 0xFF000005, which is negative as a
// qint32.
constexpr quint32 systemColor(quint32 index) {
    return 0xFF000000u | index;
}

// Accepted on reading only: a hand-edited file may name a system colour.
constexpr std::array<NamedColor, 32> kReadOnlyColors{{
    {u"clScrollBar", systemColor(0)},
    {u"clBackground", systemColor(1)},
    {u"clActiveCaption", systemColor(2)},
    {u"clInactiveCaption", systemColor(3)},
    {u"clMenu", systemColor(4)},
    {u"clWindow", systemColor(5)},
    {u"clWindowFrame", systemColor(6)},
    {u"clMenuText", systemColor(7)},
    {u"clWindowText", systemColor(8)},
    {u"clCaptionText", systemColor(9)},
    {u"clActiveBorder", systemColor(10)},
    {u"clInactiveBorder", systemColor(11)},
    {u"clAppWorkSpace", systemColor(12)},
    {u"clHighlight", systemColor(13)},
    {u"clHighlightText", systemColor(14)},
    {u"clBtnFace", systemColor(15)},
    {u"clBtnShadow", systemColor(16)},
    {u"clGrayText", systemColor(17)},
    {u"clBtnText", systemColor(18)},
    {u"clInactiveCaptionText", systemColor(19)},
    {u"clBtnHighlight", systemColor(20)},
    {u"cl3DDkShadow", systemColor(21)},
    {u"cl3DLight", systemColor(22)},
    {u"clInfoText", systemColor(23)},
    {u"clInfoBk", systemColor(24)},
    {u"clHotLight", systemColor(26)},
    {u"clGradientActiveCaption", systemColor(27)},
    {u"clGradientInactiveCaption", systemColor(28)},
    {u"clMenuHighlight", systemColor(29)},
    {u"clMenuBar", systemColor(30)},
    {u"clNone", 0x1FFFFFFFu},
    {u"clDefault", 0x20000000u},
}};

// Only space and tab are skipped before a number; other control characters make it malformed.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<qint32> parseProfileInteger(const QString& text) {
    QStringView rest(text);
    // The settings reader turns a leading "0x" into "$"; only at the very start, so " 0x1E" and
    // "-0x1E" stay malformed.
    bool hex = false;
    // More than two characters are needed, so "0x" alone is read as decimal and rejected at the x.
    if (rest.size() > 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) {
        hex = true;
        rest = rest.sliced(2);
    } else {
        while (!rest.isEmpty() && isBlank(rest.front()))
            rest = rest.sliced(1);
    }

    bool negative = false;
    // A sign is allowed only without a leading 0x and before any "$": "-$1E" gives -30, while
    // "$-1E" fails because the minus is not a hex digit.
    if (!hex && !rest.isEmpty() && (rest.front() == u'-' || rest.front() == u'+')) {
        negative = rest.front() == u'-';
        rest = rest.sliced(1);
    }
    if (!hex && !rest.isEmpty() && rest.front() == u'$') {
        hex = true;
        rest = rest.sliced(1);
    }
    // A bare sign or "$", text of only blanks, or empty text has no digits and is rejected.
    if (rest.isEmpty())
        return std::nullopt;

    if (hex) {
        // Hexadecimal is read as the 32 bits of the value, so "$FFFFFFFF" is -1; leading zeros
        // do not count against the eight digits.
        quint64 value = 0;
        for (QChar c : rest) {
            const int digit = hexDigit(c);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<quint64>(digit);
            // Checking after each digit stops at nine significant digits: "$100000000" is
            // rejected, while "$000000001" is 1.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        quint32 bits = static_cast<quint32>(value);
        // Negating in unsigned arithmetic wraps, so "-$1" becomes 0xFFFFFFFF, which is read as -1.
        if (negative)
            bits = 0u - bits;
        return static_cast<qint32>(bits);
    }

    // The negative limit is one larger, so "-2147483648" is accepted and "2147483648" is not;
    // trailing blanks fail the digit check.
    const quint64 limit = negative ? 2147483648u : 2147483647u;
    quint64 value = 0;
    for (QChar c : rest) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        value = value * 10 + (u - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<qint32>(negative ? -static_cast<qint64>(value) : static_cast<qint64>(value));
}

std::optional<StoredColor> stringToColor(const QString& text) {
    // Names must match the whole text, ignoring case and with no trimming, so " clRed" goes on to
    // the integer rules and fails there.
    for (const NamedColor& named : kNamedColors) {
        if (text.compare(QStringView(named.name), Qt::CaseInsensitive) == 0)
            return static_cast<StoredColor>(named.value);
    }
    for (const NamedColor& named : kReadOnlyColors) {
        if (text.compare(QStringView(named.name), Qt::CaseInsensitive) == 0)
            return static_cast<StoredColor>(named.value);
    }
    return parseProfileInteger(text);
}

QString colorToString(StoredColor color) {
    const auto bits = static_cast<quint32>(color);
    for (const NamedColor& named : kNamedColors) {
        if (named.value == bits)
            return QString::fromUtf16(named.name);
    }
    // The two's-complement bits are printed, so systemColor(5) writes "$FF000005" and -1 writes
    // "$FFFFFFFF", and both read back to the same value.
    return QStringLiteral("$%1").arg(bits, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace tessaro
