#include "core/IniFile.h"

#include "core/ColorText.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"

#include <optional>
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace tessaro {

namespace {

// The classic profile functions read a value into a buffer of 2048 characters.
constexpr qsizetype kMaxValueLength = 2047;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimBlanks(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return bytes.sliced(begin, end - begin);
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.sliced(begin, end - begin);
}

bool isAscii(QByteArrayView bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A section or key name as the caller asked for it, prepared once per call so that matching it
// against the lines of the file needs no allocation in the usual all-ASCII case.
class WantedName {
public:
    explicit WantedName(const QString& name) : text_(trimBlanks(name)), utf8_(text_.toUtf8()) {
        ascii_ = isAscii(utf8_);
    }

    const QString& text() const { return text_; }

    bool matches(QByteArrayView fileName) const {
        if (ascii_ && isAscii(fileName)) {
            if (fileName.size() != utf8_.size())
                return false;
            for (qsizetype i = 0; i < fileName.size(); ++i) {
                if (asciiLower(fileName[i]) != asciiLower(utf8_[i]))
                    return false;
            }
            return true;
        }
        return platform::decodeLine(fileName).compare(text_, Qt::CaseInsensitive) == 0;
    }

private:
    QString text_;
    QByteArray utf8_;
    bool ascii_ = false;
};

// One line of the file: [begin, end) is its text, [end, next) its line ending (empty for a
// last line without one).
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

class LineReader {
public:
    explicit LineReader(QByteArrayView bytes) : bytes_(bytes) {}

    bool read(Line& line) {
        if (pos_ >= bytes_.size())
            return false;
        line.begin = pos_;
        qsizetype end = pos_;
        while (end < bytes_.size() && bytes_[end] != '\n' && bytes_[end] != '\r')
            ++end;
        line.end = end;
        if (end < bytes_.size())
            end +=
                (bytes_[end] == '\r' && end + 1 < bytes_.size() && bytes_[end + 1] == '\n') ? 2 : 1;
        line.next = end;
        pos_ = end;
        return true;
    }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
};

enum class LineKind { Blank, Comment, Section, Key, Other };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QByteArrayView name;  // section or key name, blanks trimmed
    QByteArrayView value; // key value, blanks trimmed, quotes kept
};

ParsedLine parseLine(QByteArrayView text) {
    ParsedLine parsed;
    const QByteArrayView trimmed = trimBlanks(text);
    if (trimmed.isEmpty()) {
        parsed.kind = LineKind::Blank;
        return parsed;
    }
    if (trimmed[0] == ';') {
        parsed.kind = LineKind::Comment;
        return parsed;
    }
    if (trimmed[0] == '[') {
        // A header whose closing bracket was lost still starts a new section: a hand-edited
        // file that says "[Other" means it.
        const QByteArrayView rest = trimmed.sliced(1);
        const qsizetype close = rest.indexOf(']');
        parsed.kind = LineKind::Section;
        parsed.name = trimBlanks(close < 0 ? rest : rest.first(close));
        return parsed;
    }
    const qsizetype equals = trimmed.indexOf('=');
    if (equals < 0)
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = trimBlanks(trimmed.first(equals));
    parsed.value = trimBlanks(trimmed.sliced(equals + 1));
    return parsed;
}

// Where a key is, or where it would go, in the file's bytes.
struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine;
    QByteArrayView keyName;
    QByteArrayView value;
    // Where a new key of the section goes: after the section's last line that is not blank.
    qsizetype insertAt = 0;
    // That line is the file's last and has no line ending yet.
    bool insertNeedsLineEnd = false;
};

// Only the first section with the name counts, and in it the first key with the name, as with
// the classic profile functions; reads and writes agree on the line because both come here.
Location locate(QByteArrayView bytes, const WantedName& section, const WantedName& key) {
    Location location;
    LineReader reader(bytes);
    Line line;
    bool inSection = false;
    while (reader.read(line)) {
        const ParsedLine parsed = parseLine(bytes.sliced(line.begin, line.end - line.begin));
        if (parsed.kind == LineKind::Section) {
            if (inSection)
                break;
            if (section.matches(parsed.name)) {
                inSection = true;
                location.sectionFound = true;
                location.insertAt = line.next;
                location.insertNeedsLineEnd = line.next == line.end;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (parsed.kind == LineKind::Key && key.matches(parsed.name)) {
            location.keyFound = true;
            location.keyLine = line;
            location.keyName = parsed.name;
            location.value = parsed.value;
            break;
        }
        if (parsed.kind != LineKind::Blank) {
            location.insertAt = line.next;
            location.insertNeedsLineEnd = line.next == line.end;
        }
    }
    return location;
}

QString valueText(QByteArrayView value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    QString text = platform::decodeLine(value);
    if (text.size() > kMaxValueLength) {
        qsizetype length = kMaxValueLength;
        if (text[length - 1].isHighSurrogate())
            --length;
        text.truncate(length);
    }
    return text;
}

// The file's text as UTF-8 without a byte-order mark, and the encoding it came in (decided by
// its first bytes, once); empty UTF-8 when there is no file. nullopt when something is there
// that cannot be read, a pipe or a folder included.
struct FileText {
    platform::TextEncoding encoding = platform::TextEncoding::Utf8;
    QByteArray utf8;
    // The bytes as they are on the disk; null when there is no file.
    QByteArray original;
};

std::optional<FileText> readFile(const QString& fileName) {
    platform::FileContents contents = platform::readRegularFile(fileName);
    switch (contents.status) {
    case platform::FileContents::Status::Missing:
        return FileText{};
    case platform::FileContents::Status::Unreadable:
        return std::nullopt;
    case platform::FileContents::Status::Read:
        break;
    }
    const platform::TextEncoding encoding = platform::detectEncoding(contents.bytes);
    QByteArray utf8 = platform::toUtf8WithoutMark(contents.bytes);
    // Never null, even for an empty file, so that a file that is there tells from one that is not.
    if (contents.bytes.isNull())
        contents.bytes = QByteArray("");
    return FileText{encoding, std::move(utf8), std::move(contents.bytes)};
}

// A line break inside a value would end the line early and turn the rest of the value into a
// line of its own (a stray key, or even a section header). Each CR and LF therefore becomes a
// blank, so the value stays on its line with its words apart; NUL, which would end the text
// for many readers of the file, is dropped. Other separators (U+2028, U+2029) do not end a line
// here and are kept.
QString oneLine(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n')
            result += u' ';
        else if (c != u'\0')
            result += c;
    }
    return result;
}

QByteArray lineEndingOf(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return QByteArrayLiteral("\n");
        if (bytes[i] == '\r')
            return (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? QByteArrayLiteral("\r\n")
                                                                  : QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\n");
}

QString fullPath(const QString& fileName) {
    return QDir::isAbsolutePath(fileName) ? fileName : QFileInfo(fileName).absoluteFilePath();
}

} // namespace

IniWriteError::IniWriteError(const QString& fileName)
    : std::runtime_error(
          (QStringLiteral("Unable to write to ") + fullPath(fileName)).toStdString()) {}

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const std::optional<FileText> file = readFile(fileName_);
    if (!file)
        return defaultValue;
    const Location location = locate(file->utf8, WantedName(section), WantedName(key));
    return location.keyFound ? valueText(location.value) : defaultValue;
}

qint32 IniFile::readInteger(const QString& section, const QString& key, qint32 defaultValue) const {
    return parseProfileInteger(readString(section, key, QString())).value_or(defaultValue);
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    const std::optional<FileText> file = readFile(fileName_);
    return file && locate(file->utf8, WantedName(section), WantedName(key)).keyFound;
}

namespace {

// The file's bytes with one key set: the key's line replaced in place, or a new line at the end
// of its section, or a new section at the end of the file.
QByteArray withValue(const QByteArray& bytes, const QString& section, const QString& key,
                     const QString& value) {
    const WantedName wantedSection(oneLine(section));
    const WantedName wantedKey(oneLine(key));
    const Location location = locate(bytes, wantedSection, wantedKey);
    const QByteArray valueBytes = oneLine(value).toUtf8();
    const QByteArray lineEnding = lineEndingOf(bytes);

    QByteArray result;
    result.reserve(bytes.size() + wantedSection.text().size() + wantedKey.text().size() +
                   valueBytes.size() + 8);
    if (location.keyFound) {
        // The key keeps its spelling from the file; its own line ending stays as it was.
        result.append(QByteArrayView(bytes).first(location.keyLine.begin));
        result.append(location.keyName);
        result.append('=');
        result.append(valueBytes);
        result.append(QByteArrayView(bytes).sliced(location.keyLine.end));
    } else if (location.sectionFound) {
        result.append(QByteArrayView(bytes).first(location.insertAt));
        if (location.insertNeedsLineEnd)
            result.append(lineEnding);
        result.append(wantedKey.text().toUtf8());
        result.append('=');
        result.append(valueBytes);
        result.append(lineEnding);
        result.append(QByteArrayView(bytes).sliced(location.insertAt));
    } else {
        result.append(bytes);
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            result.append(lineEnding);
        result.append('[');
        result.append(wantedSection.text().toUtf8());
        result.append(']');
        result.append(lineEnding);
        result.append(wantedKey.text().toUtf8());
        result.append('=');
        result.append(valueBytes);
        result.append(lineEnding);
    }
    return result;
}

} // namespace

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    writeStrings(section, {{key, value}});
}

void IniFile::writeStrings(const QString& section,
                           const QList<std::pair<QString, QString>>& values) {
    // A file that is there but cannot be read must not be replaced by one holding only these keys.
    const std::optional<FileText> file = readFile(fileName_);
    if (!file)
        throw IniWriteError(fileName_);
    QByteArray bytes = file->utf8;
    for (const auto& [key, value] : values)
        bytes = withValue(bytes, section, key, value);
    // Back in the encoding it was read in, mark and all: a file read as UTF-16 and written
    // back as UTF-8 (or the other way round) would read differently next time.
    const QByteArray replacement = platform::fromUtf8WithMark(bytes, file->encoding);
    // Values written again as they stand (the window's place at every start) leave the file
    // as it is: replacing it would only cost two syncs to the disk.
    if (!file->original.isNull() && replacement == file->original)
        return;
    if (!platform::writeFileWhole(fileName_, replacement))
        throw IniWriteError(fileName_);
}

void IniFile::writeInteger(const QString& section, const QString& key, qint32 value) {
    writeString(section, key, QString::number(value));
}

} // namespace tessaro
