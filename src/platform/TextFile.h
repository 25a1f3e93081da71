#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tessaro::platform {

// Encodings a text file we read may come in. Files we write are always UTF-8 without a mark.
enum class TextEncoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE };

// Which encoding the bytes are in: a byte-order mark decides; without one the text is UTF-8.
TextEncoding detectEncoding(const QByteArray& bytes);

// Bytes of a text without its byte-order mark, as UTF-8. UTF-16 is converted.
QByteArray toUtf8WithoutMark(const QByteArray& bytes);

// One line's bytes as text: UTF-8 where the bytes are valid UTF-8, otherwise read as
// Windows-1252 so a file saved in a legacy code page still reads sensibly.
QString decodeLine(QByteArrayView utf8Bytes);

// The whole text of a file's bytes, decoded as above, line by line.
QString decodeText(const QByteArray& bytes);

// Splits a text into lines that end at a carriage return, a line feed, or the pair.
// A final line without an ending counts; an empty trailing part does not.
QStringList splitLines(const QString& text);

} // namespace tessaro::platform
