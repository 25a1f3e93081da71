#include "platform/TextFile.h"

#include <QStringDecoder>

namespace tessaro::platform {

namespace {

bool startsWith(QByteArrayView bytes, std::initializer_list<unsigned char> mark) {
    if (bytes.size() < static_cast<qsizetype>(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char byte : mark) {
        if (static_cast<unsigned char>(bytes[i++]) != byte)
            return false;
    }
    return true;
}

bool isAscii(QByteArrayView bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// UTF-8 as text, a U+FEFF at its start included (QString::fromUtf8 would drop it).
QString textOf(const QByteArray& utf8) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder(utf8);
}

} // namespace

// Every decoder here keeps a U+FEFF at the start of what it is given: the mark of a file is
// taken off once, by us, and whatever follows it is text.
TextEncoding detectEncoding(QByteArrayView bytes) {
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return TextEncoding::Utf8WithMark;
    if (startsWith(bytes, {0xFF, 0xFE}))
        return TextEncoding::Utf16LE;
    if (startsWith(bytes, {0xFE, 0xFF}))
        return TextEncoding::Utf16BE;
    return TextEncoding::Utf8;
}

qsizetype byteOrderMarkLength(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return 0;
    case TextEncoding::Utf8WithMark:
        return 3;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return 2;
    }
    return 0;
}

QByteArray encodeWithoutMark(const QString& text, TextEncoding encoding) {
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE)
        return text.toUtf8();
    const bool little = encoding == TextEncoding::Utf16LE;
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes.append(little ? low : high).append(little ? high : low);
    }
    return bytes;
}

QByteArray fromUtf8WithMark(const QByteArray& utf8, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return utf8;
    case TextEncoding::Utf8WithMark:
        return QByteArray("\xEF\xBB\xBF") + utf8;
    case TextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE") + encodeWithoutMark(textOf(utf8), encoding);
    case TextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF") + encodeWithoutMark(textOf(utf8), encoding);
    }
    return utf8;
}

QByteArray toUtf8WithoutMark(const QByteArray& bytes) {
    switch (detectEncoding(bytes)) {
    case TextEncoding::Utf8:
        return bytes;
    case TextEncoding::Utf8WithMark:
        return bytes.mid(3);
    case TextEncoding::Utf16LE: {
        QStringDecoder decoder(QStringConverter::Utf16LE,
                               QStringConverter::Flag::Stateless |
                                   QStringConverter::Flag::ConvertInitialBom);
        return QString(decoder(QByteArrayView(bytes).sliced(2))).toUtf8();
    }
    case TextEncoding::Utf16BE: {
        QStringDecoder decoder(QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless |
                                   QStringConverter::Flag::ConvertInitialBom);
        return QString(decoder(QByteArrayView(bytes).sliced(2))).toUtf8();
    }
    }
    return bytes;
}

QString decodeLine(QByteArrayView utf8Bytes) {
    if (isAscii(utf8Bytes))
        return QString::fromLatin1(utf8Bytes);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(utf8Bytes);
    if (!utf8.hasError())
        return text;
    // Not UTF-8: most likely a file from a Windows code page. Windows-1252 differs from
    // Latin-1 only in 0x80..0x9F; QStringDecoder knows it by name where ICU is present.
    QStringDecoder legacy("windows-1252");
    if (legacy.isValid())
        return legacy(utf8Bytes);
    return QString::fromLatin1(utf8Bytes);
}

QString decodeText(const QByteArray& bytes) {
    const QByteArray utf8 = toUtf8WithoutMark(bytes);
    if (isAscii(utf8))
        return QString::fromLatin1(utf8);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(utf8);
    if (!decoder.hasError())
        return text;
    // Decode line by line so one bad line does not spoil the others.
    QString result;
    result.reserve(utf8.size());
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = start;
        while (end < utf8.size() && utf8[end] != '\n' && utf8[end] != '\r')
            ++end;
        result += decodeLine(QByteArrayView(utf8).sliced(start, end - start));
        if (end < utf8.size())
            result += QLatin1Char(utf8[end]);
        start = end + 1;
    }
    return result;
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        lines.append(text.sliced(start, end - start));
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace tessaro::platform
