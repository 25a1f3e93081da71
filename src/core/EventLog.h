#pragma once

#include "core/LogWriter.h"
#include "platform/LockedAppend.h"

#include <functional>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace tessaro {

// The date and time of a log line in the user's regional format: short date, a blank, long
// time without the time zone; at exactly midnight only the date.
QString logTimestamp(const QDateTime& when, const QLocale& locale);

// The bytes that add these lines to a log whose ends are as given, so the file stays one text
// in one encoding: the encoding is the one its first bytes name (a UTF-8 or UTF-16 byte-order
// mark; UTF-8 when there is none, and for a new file), every line ends in CR LF, and a last
// line left unfinished is ended first.
QByteArray logLinesToAdd(const platform::FileEnds& ends, const QStringList& lines);

// How many bytes of each end of the log logLinesToAdd needs to see.
inline constexpr qsizetype kLogHeadBytes = 3;
inline constexpr qsizetype kLogTailBytes = 2;

// The event log. Each line is added at the end of the file under a lock; the file is never
// read whole nor rewritten, so adding a line costs the same however long the history, and
// copies of the program that share the file keep each other's lines. A line that cannot be
// added stays here and goes out with the next one that can; a log that is there but cannot be
// read is never touched.
class EventLog final : public LogWriter {
public:
    using Clock = std::function<QDateTime()>;

    EventLog(QString fileName, QLocale locale, Clock clock);

    void addLog(const QString& message) override;

    const QString& fileName() const { return fileName_; }
    // This run's lines that are not in the file yet.
    const QStringList& unwrittenLines() const { return unwritten_; }
    bool lastWriteFailed() const { return lastResult_ != platform::AppendResult::Appended; }

private:
    void reportChange(platform::AppendResult result) const;

    QString fileName_;
    QLocale locale_;
    Clock clock_;
    QStringList unwritten_;
    platform::AppendResult lastResult_ = platform::AppendResult::Appended;
};

} // namespace tessaro
