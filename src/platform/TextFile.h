#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tessaro::platform {

// Encodings a text file may come in. A file we create is UTF-8 without a mark; one we change
// keeps the encoding it had.
enum class TextEncoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE };

// Which encoding the bytes are in, decided by their first bytes alone: a byte-order mark
// decides; without one the text is UTF-8. Whatever follows the mark never changes the answer.
TextEncoding detectEncoding(QByteArrayView bytes);

// How many bytes the encoding's byte-order mark takes (0 for plain UTF-8).
qsizetype byteOrderMarkLength(TextEncoding encoding);

// The text in the encoding, without a mark: UTF-16 as code units in the encoding's byte
// order, anything else as UTF-8.
QByteArray encodeWithoutMark(const QString& text, TextEncoding encoding);

// The inverse of toUtf8WithoutMark: the mark of the encoding, then the text in it. For UTF-8
// (with or without the mark) the bytes are kept as they are, valid or not.
QByteArray fromUtf8WithMark(const QByteArray& utf8, TextEncoding encoding);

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
