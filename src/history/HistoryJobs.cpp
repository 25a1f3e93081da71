/*
 * Runs the helper's two history jobs. Each job builds a SqliteHistoryStore on the given file, and
 * every problem the store reports becomes one line on output.
 */
#include "history/HistoryJobs.h"

#include "core/HistoryRowText.h"
#include "history/SqliteHistoryStore.h"

namespace tessaro {

namespace {

SqliteHistoryStore::Options reportingTo(QIODevice& output) {
    SqliteHistoryStore::Options options;
    options.reportProblem = [&output](const QString& problem) {
        // Newlines inside a message become spaces, so the reader can split output on newline and
        // get one problem per line.
        output.write(problem.toUtf8().replace('\n', ' ') + '\n');
    };
    return options;
}

} // namespace

int writeHistoryRows(const QString& fileName, QIODevice& input, QIODevice& output) {
    const std::optional<QList<HistoryRow>> rows = rowsFromText(input.readAll());
    // Unreadable input returns 2 before the file is opened at all.
    if (!rows)
        return 2;
    SqliteHistoryStore store(fileName, reportingTo(output));
    for (const HistoryRow& row : *rows) {
        if (const auto* period = std::get_if<WorkPeriod>(&row))
            store.addWorkPeriod(*period);
        else if (const auto* record = std::get_if<BreakRecord>(&row))
            store.addBreak(*record);
        else if (const auto* pause = std::get_if<PauseRecord>(&row))
            store.addPause(*pause);
    }
    // Each add tries to write at once. Any rows still held after the last add give 1, even though
    // the destructor's flush tries once more.
    return store.unwrittenRows() == 0 ? 0 : 1;
}

int removeHistoryBefore(const QString& fileName, const QString& before, QIODevice& output) {
    const QDateTime moment = QDateTime::fromString(before, Qt::ISODate);
    // The moment is parsed as ISO 8601. One that cannot be read returns 2 without touching the
    // file.
    if (!moment.isValid())
        return 2;
    SqliteHistoryStore store(fileName, reportingTo(output));
    return store.removeEndedBefore(moment) ? 0 : 1;
}

} // namespace tessaro
