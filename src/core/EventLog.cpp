#include "core/EventLog.h"

#include "platform/AtomicFile.h"
#include "platform/TextFile.h"

#include <QFile>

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

// Qt's long time names the time zone; the log shows local wall-clock time only.
QString withoutTimeZone(const QString& timeFormat) {
    QString result = editFormatRuns(timeFormat, u't', [](QString& out, qsizetype) {
        while (!out.isEmpty() && out.back().isSpace())
            out.chop(1);
    });
    return result.trimmed();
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

EventLog::EventLog(QString fileName, QLocale locale, Clock clock)
    : fileName_(std::move(fileName)), locale_(std::move(locale)), clock_(std::move(clock)) {}

void EventLog::load() {
    lines_.clear();
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    lines_ = platform::splitLines(platform::decodeText(file.readAll()));
}

void EventLog::addLog(const QString& message) {
    lines_.append(logTimestamp(clock_(), locale_) + QStringLiteral("> ") + message);
    const bool failed = !writeFile();
    if (failed && !lastWriteFailed_)
        qWarning("Cannot write the event log %s; its lines are kept until a write succeeds",
                 qUtf8Printable(fileName_));
    lastWriteFailed_ = failed;
}

bool EventLog::writeFile() const {
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return platform::writeFileWhole(fileName_, bytes);
}

} // namespace tessaro
