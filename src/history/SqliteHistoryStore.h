#pragma once

#include "core/HistoryRowText.h"
#include "core/HistoryStore.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

namespace tessaro {

// The history in an SQLite file (history.sqlite), shared safely with other copies of the
// program: write-ahead logging, a bounded wait for another writer, and each write one short
// transaction.
//
// Faults never reach the caller as exceptions and never cost the rows: a row that cannot be
// written (a read-only file or folder, something else in the file's place, another writer
// beyond the wait, a full disk) stays in memory and goes out with the next write that works.
// The first failure after a working write is reported once through `reportProblem`; a damaged
// file is moved aside, dated, and a new one started. A file from a newer version of the program
// is never touched.
class SqliteHistoryStore final : public HistoryStore {
public:
    struct Options {
        // How long a write waits for another writer before it gives up until the next one.
        int busyTimeoutMs = 5000;
        // The time in the name a damaged file is moved aside to.
        std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
        // A problem for the user to hear about (a balloon, a log line).
        std::function<void(const QString& message)> reportProblem = {};
    };

    // The schema this program writes; a file at a higher version is left alone.
    static constexpr int kSchemaVersion = 1;

    SqliteHistoryStore(QString fileName, Options options);
    ~SqliteHistoryStore() override;

    SqliteHistoryStore(const SqliteHistoryStore&) = delete;
    SqliteHistoryStore& operator=(const SqliteHistoryStore&) = delete;

    void addWorkPeriod(const WorkPeriod& period) override;
    void addBreak(const BreakRecord& record) override;
    void addPause(const PauseRecord& pause) override;
    std::optional<HistoryRows> rowsBetween(const QDateTime& from, const QDateTime& to) override;
    // What rowsBetween reads with, work periods, breaks and pauses, each bound to :from and :to
    // in seconds since the epoch; for the tests of their query plans.
    static QStringList readStatements();
    bool removeEndedBefore(const QDateTime& before) override;
    // Also wipes the freed pages, so that what was cleared cannot be read back from the file.
    bool removeAll() override;

    // Writes what is waiting; true when nothing is left waiting.
    bool flush();
    qsizetype unwrittenRows() const { return unwritten_.size(); }
    bool lastWriteFailed() const { return failing_; }
    // Where a damaged file went, when one was moved aside in this run.
    const QString& movedAsideTo() const { return movedAsideTo_; }
    // The file is from a newer version of the program: nothing is written to it.
    bool refusedNewerFile() const { return refusedNewer_; }
    const QString& fileName() const { return fileName_; }

    // How many rows a store keeps in memory while it cannot write; beyond, the oldest go.
    static constexpr qsizetype kMostUnwrittenRows = 100'000;

private:
    using Row = HistoryRow;
    enum class Opened { ready, failed, damaged, newer };

    void add(Row row);
    // Runs the statements in one write transaction.
    bool change(const QList<std::pair<QString, std::optional<qint64>>>& statements);
    Opened open();
    void close();
    bool moveAside();
    void fail(const QString& message);

    QString fileName_;
    Options options_;
    QString connectionName_;
    bool connected_ = false;
    QList<Row> unwritten_;
    bool failing_ = false;
    bool refusedNewer_ = false;
    QString movedAsideTo_;
};

} // namespace tessaro
