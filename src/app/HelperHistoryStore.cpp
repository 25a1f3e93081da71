#include "app/HelperHistoryStore.h"

#include <algorithm>
#include <QDeadlineTimer>

namespace tessaro {

namespace {

QDateTime rowStart(const HistoryRow& row) {
    if (const auto* record = std::get_if<BreakRecord>(&row))
        return record->dueAt;
    if (const auto* period = std::get_if<WorkPeriod>(&row))
        return period->startedAt;
    return std::get<PauseRecord>(row).startedAt;
}

// The same rule as the file's: a period or a pause overlaps the range, a break fell due in it.
void addOverlapping(const QList<HistoryRow>& rows, const QDateTime& from, const QDateTime& to,
                    HistoryRows& into) {
    for (const HistoryRow& row : rows) {
        if (const auto* record = std::get_if<BreakRecord>(&row)) {
            if (record->dueAt >= from && record->dueAt < to)
                into.breaks.append(*record);
        } else if (rowStart(row) < to && rowEnd(row) > from) {
            if (const auto* period = std::get_if<WorkPeriod>(&row))
                into.periods.append(*period);
            else
                into.pauses.append(std::get<PauseRecord>(row));
        }
    }
}

template <typename Row> void sortByStart(QList<Row>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return rowStart(HistoryRow(a)) < rowStart(HistoryRow(b));
    });
}

} // namespace

HelperHistoryStore::HelperHistoryStore(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    // The helper's own warnings are for the terminal the program runs in, as the program's are.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&process_, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) {
                const bool done = status == QProcess::NormalExit && exitCode == 0;
                const QList<QByteArray> lines = process_.readAllStandardOutput().split('\n');
                for (const QByteArray& line : lines) {
                    // A file moved aside is news even when the job then worked; a failure is
                    // news only when writing worked before it.
                    if (!line.isEmpty() && (done || !failing_))
                        report(QString::fromUtf8(line));
                }
                if (!done && !failing_ && lines.join().trimmed().isEmpty())
                    report(QStringLiteral("Unable to write to %1: the helper program ended "
                                          "without writing it.")
                               .arg(options_.fileName));
                failing_ = !done;
                jobEnded(done);
            });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (!failing_)
            report(QStringLiteral("Unable to write to %1: %2 cannot be run (%3).")
                       .arg(options_.fileName, options_.helperProgram, process_.errorString()));
        failing_ = true;
        jobEnded(false);
    });
}

HelperHistoryStore::~HelperHistoryStore() {
    process_.disconnect(this);
    if (isWriting())
        process_.waitForFinished(2000);
}

void HelperHistoryStore::report(const QString& problem) {
    if (options_.reportProblem)
        options_.reportProblem(problem);
}

void HelperHistoryStore::add(HistoryRow row) {
    waiting_.append(std::move(row));
    if (waitingRows() > kMostWaitingRows)
        waiting_.removeFirst();
    startNextJob();
}

void HelperHistoryStore::startNextJob() {
    if (isWriting())
        return;
    if (removeBefore_) {
        removing_ = true;
        const QString before = removeBefore_->toString(Qt::ISODate);
        removeBefore_.reset();
        process_.start(options_.helperProgram,
                       {QStringLiteral("history-prune"), options_.fileName, before});
        process_.closeWriteChannel();
        return;
    }
    if (waiting_.isEmpty())
        return;
    writing_ = std::exchange(waiting_, {});
    process_.start(options_.helperProgram, {QStringLiteral("history-write"), options_.fileName});
    process_.write(rowsAsText(writing_));
    process_.closeWriteChannel();
}

void HelperHistoryStore::jobEnded(bool done) {
    if (std::exchange(removing_, false)) {
        // Old days that could not be removed now go at the next start.
    } else if (!done) {
        waiting_ = writing_ + waiting_;
    }
    writing_.clear();
    // After a failure the rows wait for the next one to come, which tries again.
    if (done)
        startNextJob();
}

bool HelperHistoryStore::removeEndedBefore(const QDateTime& before) {
    removeBefore_ = before;
    startNextJob();
    return true;
}

HistoryStore* HelperHistoryStore::reader() {
    if (!reader_ && options_.openReader)
        reader_ = options_.openReader();
    return reader_.get();
}

std::optional<HistoryRows> HelperHistoryStore::rowsBetween(const QDateTime& from,
                                                           const QDateTime& to) {
    HistoryStore* file = reader();
    std::optional<HistoryRows> rows = file ? file->rowsBetween(from, to) : std::nullopt;
    if (!rows)
        return std::nullopt;
    // What waits to be written is history all the same.
    addOverlapping(writing_, from, to, *rows);
    addOverlapping(waiting_, from, to, *rows);
    sortByStart(rows->periods);
    sortByStart(rows->breaks);
    sortByStart(rows->pauses);
    return rows;
}

bool HelperHistoryStore::removeAll() {
    HistoryStore* file = reader();
    if (!file)
        return false;
    // A write under way would bring its rows back after the clearing.
    if (isWriting())
        process_.waitForFinished(5000);
    if (!file->removeAll())
        return false;
    waiting_.clear();
    return true;
}

void HelperHistoryStore::finishWriting(std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    // Each job runs once more at most, even one that failed before.
    for (int jobs = 0; jobs < 3 && !deadline.hasExpired(); ++jobs) {
        if (!isWriting())
            startNextJob();
        if (!isWriting())
            return;
        process_.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())));
    }
}

} // namespace tessaro
