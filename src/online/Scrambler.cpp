#include "online/Scrambler.h"

#include <cstdint>
#include <QByteArray>

namespace tessaro {

namespace {

// Chosen once; changing them makes every stored address unreadable.
constexpr std::uint16_t kSeed = 0x5A3C;
constexpr std::uint16_t kMultiplier = 0x6B1D;
constexpr std::uint16_t kAddend = 0x2F47;

std::uint16_t advance(std::uint16_t key, unsigned char scrambled) {
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(key) + scrambled) * kMultiplier +
                                      kAddend);
}

unsigned char highByte(std::uint16_t key) {
    return static_cast<unsigned char>(key >> 8);
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

QString scrambleText(const QString& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString result;
    std::uint16_t key = kSeed;
    for (const char byte : text.toUtf8()) {
        const auto scrambled =
            static_cast<unsigned char>(static_cast<unsigned char>(byte) ^ highByte(key));
        key = advance(key, scrambled);
        result += QLatin1Char(kHex[scrambled >> 4]);
        result += QLatin1Char(kHex[scrambled & 0x0F]);
    }
    return result;
}

QString unscrambleText(const QString& text) {
    const QString upper = text.toUpper();
    QByteArray plain;
    std::uint16_t key = kSeed;
    for (qsizetype i = 0; i + 1 < upper.size(); i += 2) {
        const int high = hexDigit(upper[i].unicode());
        const int low = hexDigit(upper[i + 1].unicode());
        if (high < 0 || low < 0)
            return {};
        const auto scrambled = static_cast<unsigned char>(high * 16 + low);
        plain.append(static_cast<char>(scrambled ^ highByte(key)));
        key = advance(key, scrambled);
    }
    return QString::fromUtf8(plain);
}

} // namespace tessaro
