#include "platform/TextFile.h"

#include <gtest/gtest.h>

namespace tessaro::platform {
namespace {

TEST(TextFile, DecodesEveryEncodingWeRead) {
    const QString expected = QStringLiteral("Größe=1\r\nName=Ä");
    const QByteArray utf8 = expected.toUtf8();
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : expected) {
        const char16_t unit = c.unicode();
        utf16le.append(char(unit & 0xFF)).append(char(unit >> 8));
        utf16be.append(char(unit >> 8)).append(char(unit & 0xFF));
    }
    EXPECT_EQ(decodeText(utf8), expected);
    EXPECT_EQ(decodeText(QByteArray("\xEF\xBB\xBF") + utf8), expected);
    EXPECT_EQ(decodeText(utf16le), expected);
    EXPECT_EQ(decodeText(utf16be), expected);
}

TEST(TextFile, LegacyCodePageLineDoesNotSpoilValidLines) {
    // "Größe" in Windows-1252, then a UTF-8 line.
    const QByteArray bytes = QByteArray("Gr\xF6\xDF"
                                        "e\n") +
                             QStringLiteral("Ä").toUtf8();
    EXPECT_EQ(decodeText(bytes), QStringLiteral("Größe\nÄ"));
}

TEST(TextFile, SplitsAtEveryKindOfLineEnd) {
    EXPECT_EQ(splitLines(QStringLiteral("a\r\nb\nc\rd")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}));
    EXPECT_EQ(splitLines(QStringLiteral("a\r\n\r\nb\r\n")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(splitLines(QString()).isEmpty());
}

} // namespace
} // namespace tessaro::platform
