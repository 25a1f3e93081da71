#include "core/EventLog.h"

#include "platform/TextFile.h"

namespace tessaro {

namespace {

// Calls edit(run) for every run of one unquoted pattern letter in a date or time format,
// and copies everything else, quoted literals included, unchanged.
template <typename Edit> QString editFormatRuns(const QString& format, QChar letter, Edit edit) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            result += c;
            ++i;
            continue;
        }
        if (quoted || c != letter) {
            result += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < format.size() && format[end] == letter)
            ++end;
        edit(result, end - i);
        i = end;
    }
    return result;
}

// Qt's short dates often carry a two-digit year; a log that spans years needs all four.
QString withFullYear(const QString& dateFormat) {
    return editFormatRuns(dateFormat, u'y', [](QString& out, qsizetype length) {
        out += QString(length == 2 ? 4 : length, u'y');
    });
}

// Stands for the zone while it is taken out: a noncharacter, never in a format.
constexpr char16_t kZone = u'\uFFFF';

bool isZoneSeparator(QChar c) {
    return c.isSpace() || c == u',';
}

bool isOpeningBracket(QChar c) {
    return c == u'(' || c == u'[' || c == u'\uFF08';
}

bool isClosingBracket(QChar c) {
    return c == u')' || c == u']' || c == u'\uFF09';
}

// Qt's long time formats name the time zone, alone ("HH:mm:ss t"), in brackets
// ("H:mm:ss (t)", "APh:mm:ss [t]") or after a comma ("h:mm:ss AP, t"). The log shows local
// wall-clock time only, so the zone goes with its brackets and the separators around it.
// Some formats also start with the day period 'B', a letter Qt does not know and would print
// as it is; Qt's AM/PM text stands in for it.
QString withoutTimeZone(const QString& timeFormat) {
    QString format =
        editFormatRuns(timeFormat, u't', [](QString& out, qsizetype) { out += kZone; });
    format =
        editFormatRuns(format, u'B', [](QString& out, qsizetype) { out += QStringLiteral("AP"); });
    for (qsizetype zone = format.indexOf(kZone); zone >= 0; zone = format.indexOf(kZone)) {
        qsizetype begin = zone;
        qsizetype end = zone + 1;
        while (begin > 0 && format[begin - 1].isSpace())
            --begin;
        while (end < format.size() && format[end].isSpace())
            ++end;
        if (begin > 0 && end < format.size() && isOpeningBracket(format[begin - 1]) &&
            isClosingBracket(format[end])) {
            --begin;
            ++end;
        }
        while (begin > 0 && isZoneSeparator(format[begin - 1]))
            --begin;
        while (end < format.size() && isZoneSeparator(format[end]))
            ++end;
        const bool between = begin > 0 && end < format.size();
        format.replace(begin, end - begin, between ? QStringLiteral(" ") : QString());
    }
    return format;
}

} // namespace

QString logTimestamp(const QDateTime& when, const QLocale& locale) {
    const QString date =
        locale.toString(when.date(), withFullYear(locale.dateFormat(QLocale::ShortFormat)));
    if (when.time() == QTime(0, 0))
        return date;
    const QString time =
        locale.toString(when.time(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    return date + u' ' + time;
}

namespace {

bool utf16(platform::TextEncoding encoding) {
    return encoding == platform::TextEncoding::Utf16LE ||
           encoding == platform::TextEncoding::Utf16BE;
}

// Whether the text ends with a line ending, so a new line can follow at once.
bool endsWithLineEnd(const platform::FileEnds& ends, platform::TextEncoding encoding,
                     qsizetype markLength) {
    if (ends.size <= markLength || ends.tail.isEmpty())
        return true; // nothing but the mark: the first line starts right here
    if (!utf16(encoding)) {
        const char last = ends.tail.back();
        return last == '\n' || last == '\r';
    }
    if (ends.tail.size() < 2)
        return false;
    const auto first = static_cast<unsigned char>(ends.tail[ends.tail.size() - 2]);
    const auto second = static_cast<unsigned char>(ends.tail.back());
    const char16_t unit = encoding == platform::TextEncoding::Utf16LE
                              ? static_cast<char16_t>(first | (second << 8))
                              : static_cast<char16_t>((first << 8) | second);
    return unit == u'\n' || unit == u'\r';
}

} // namespace

QByteArray logLinesToAdd(const platform::FileEnds& ends, const QStringList& lines) {
    const platform::TextEncoding encoding = platform::detectEncoding(ends.head);
    const qsizetype markLength = platform::byteOrderMarkLength(encoding);
    // A UTF-16 log cut off in the middle of a character gets one more byte, so the new lines
    // start on whole characters again and read as written.
    const bool cutUtf16 = utf16(encoding) && (ends.size - markLength) % 2 != 0;
    QString text;
    if (cutUtf16 || !endsWithLineEnd(ends, encoding, markLength))
        text += QStringLiteral("\r\n");
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    QByteArray bytes;
    if (cutUtf16)
        bytes.append('\0');
    bytes.append(platform::encodeWithoutMark(text, encoding));
    return bytes;
}

EventLog::EventLog(QString fileName, QLocale locale, Clock clock)
    : fileName_(std::move(fileName)), locale_(std::move(locale)), clock_(std::move(clock)) {}

void EventLog::addLog(const QString& message) {
    unwritten_.append(logTimestamp(clock_(), locale_) + QStringLiteral("> ") + message);
    const platform::AppendResult result = platform::appendLocked(
        fileName_, kLogHeadBytes, kLogTailBytes,
        [this](const platform::FileEnds& ends) { return logLinesToAdd(ends, unwritten_); });
    if (result == platform::AppendResult::Appended)
        unwritten_.clear();
    if (result != lastResult_)
        reportChange(result);
    lastResult_ = result;
}

void EventLog::reportChange(platform::AppendResult result) const {
    switch (result) {
    case platform::AppendResult::Appended:
        break;
    case platform::AppendResult::Unreadable:
        qWarning("Cannot read the event log %s; it is left as it is, and this run's lines are "
                 "kept in memory",
                 qUtf8Printable(fileName_));
        break;
    case platform::AppendResult::Failed:
        qWarning("Cannot write the event log %s; its lines are kept until a write succeeds",
                 qUtf8Printable(fileName_));
        break;
    }
}

} // namespace tessaro
