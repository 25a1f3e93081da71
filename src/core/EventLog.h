#pragma once

#include "core/LogWriter.h"

#include <functional>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace tessaro {

// The date and time of a log line in the user's regional format: short date, a blank, long
// time; at exactly midnight only the date.
QString logTimestamp(const QDateTime& when, const QLocale& locale);

// The event log: every line of earlier runs and of this one, kept in memory and written whole
// to the file after each new line. A write that fails loses nothing: the lines stay here and
// the next successful write carries them.
class EventLog final : public LogWriter {
public:
    using Clock = std::function<QDateTime()>;

    EventLog(QString fileName, QLocale locale, Clock clock);

    // Replaces the lines in memory by the file's; a missing or unreadable file leaves them empty.
    void load();
    void addLog(const QString& message) override;

    const QString& fileName() const { return fileName_; }
    const QStringList& lines() const { return lines_; }
    bool lastWriteFailed() const { return lastWriteFailed_; }

private:
    bool writeFile() const;

    QString fileName_;
    QLocale locale_;
    Clock clock_;
    QStringList lines_;
    bool lastWriteFailed_ = false;
};

} // namespace tessaro
