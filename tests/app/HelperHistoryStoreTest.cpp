/*
 * Checks HelperHistoryStore, which hands history writes to a separate helper program and keeps the
 * rows that could not be written. The fixture writes a shell script that records each call's
 * arguments in calls and its standard input in input, and exits with an error message while the
 * file failing exists. makeStore points the store at that script and gives it a factory for a
 * FakeHistoryStore, seeded with an 8:00 period, used when it reads or clears the history itself.
 * Each test adds rows, calls finishWriting, and reads back those files and the reported problems.
 */
#include "app/HelperHistoryStore.h"

#include "fakes/FakeHistoryStore.h"
#include "support/HistoryPrinters.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace tessaro {
namespace {

using testing::FakeHistoryStore;

// A fixed one-hour offset from UTC, so the prune argument prints as +01:00 whatever the machine's
// zone.
QDateTime at(int hour, int minute) {
    return QDateTime(QDate(2026, 12, 17), QTime(hour, minute), QTimeZone(3600));
}

// A half-hour work period starting on the hour and ended by the alert.
WorkPeriod period(int hour) {
    return {at(hour, 0), at(hour, 30), PeriodEnding::alert};
}

// A stand-in for the helper program: it keeps each call's arguments and input, and fails with
// a message while the file "failing" exists.
class HelperHistoryStoreTest : public ::testing::Test {
protected:
    HelperHistoryStoreTest() {
        QFile script(helper);
        script.open(QIODevice::WriteOnly);
        // Each %1 becomes the temporary folder, so calls, input and failing are looked for beside
        // the script.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "echo \"$*\" >> '%1/calls'\n"
                                    "cat >> '%1/input'\n"
                                    "if [ -e '%1/failing' ]; then\n"
                                    "  echo 'Unable to write to history.sqlite: disk full'\n"
                                    "  exit 1\n"
                                    "fi\n")
                         .arg(folder.path())
                         .toUtf8());
        // The owner execute bit lets the store start the script directly.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    std::unique_ptr<HelperHistoryStore> makeStore(const QString& program) {
        return std::make_unique<HelperHistoryStore>(HelperHistoryStore::Options{
            program, QStringLiteral("/data/history.sqlite"),
            [this](const QString& problem) { problems.append(problem); },
            [this] {
                auto store = std::make_unique<FakeHistoryStore>();
                // reader stays null until the store calls this factory, which shows whether it
                // opened the history file itself.
                reader = store.get();
                store->rows.periods = {period(8)};
                return std::unique_ptr<HistoryStore>(std::move(store));
            }});
    }
    QStringList lines(const char* name) const {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the last newline; a file never written gives
        // an empty list.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    void setFailing(bool failing) {
        // Opening for writing creates the empty file; the temporary QFile closes at the end of the
        // statement.
        if (failing)
            QFile(folder.filePath(QStringLiteral("failing"))).open(QIODevice::WriteOnly);
        else
            QFile::remove(folder.filePath(QStringLiteral("failing")));
    }

    QTemporaryDir folder;
    // Declared after folder, so the folder exists when its path is taken.
    QString helper = folder.filePath(QStringLiteral("helper"));
    QStringList problems;
    FakeHistoryStore* reader = nullptr;
};

TEST_F(HelperHistoryStoreTest, RowsGoToTheHelperAndOldDaysAreRemovedFirst) {
    auto store = makeStore(helper);
    store->removeEndedBefore(at(0, 0));
    store->addWorkPeriod(period(9));
    store->addWorkPeriod(period(10));
    store->finishWriting(std::chrono::seconds(10));

    // Prune runs first with the cutoff time, then both rows added after it reach the helper in one
    // history-write call.
    EXPECT_EQ(lines("calls"),
              (QStringList{u"history-prune /data/history.sqlite 2026-12-17T00:00:00+01:00"_qs,
                           u"history-write /data/history.sqlite"_qs}))
        << "the rows that came while the removal ran go in one write";
    const std::optional<QList<HistoryRow>> written =
        rowsFromText(lines("input").join(u'\n').toUtf8());
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, (QList<HistoryRow>{period(9), period(10)}));
    EXPECT_EQ(store->waitingRows(), 0);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // The factory was never called, so reads and writes went only through the helper.
    EXPECT_EQ(reader, nullptr) << "writing never opens the file here";
}

TEST_F(HelperHistoryStoreTest, AFailingWriteKeepsTheRowsSaysSoOnceAndTheNextWriteTakesThemAll) {
    auto store = makeStore(helper);
    setFailing(true);
    store->addWorkPeriod(period(9));
    store->finishWriting(std::chrono::seconds(10));
    store->addWorkPeriod(period(10));
    store->finishWriting(std::chrono::seconds(10));
    // Both rows still wait after two failing writes, and the failure is reported only once.
    EXPECT_EQ(store->waitingRows(), 2);
    EXPECT_EQ(problems, QStringList{u"Unable to write to history.sqlite: disk full"_qs});

    // The statistics see the waiting rows with those of the file.
    const std::optional<HistoryRows> rows = store->rowsBetween(at(0, 0), at(23, 0));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->periods, (QList<WorkPeriod>{period(8), period(9), period(10)}));

    setFailing(false);
    // Removing input leaves only what the next write sends.
    QFile::remove(folder.filePath(QStringLiteral("input")));
    store->addWorkPeriod(period(11));
    store->finishWriting(std::chrono::seconds(10));
    EXPECT_EQ(store->waitingRows(), 0);
    const std::optional<QList<HistoryRow>> written =
        rowsFromText(lines("input").join(u'\n').toUtf8());
    ASSERT_TRUE(written);
    // The successful write takes the rows that waited and the new one, in the order they were
    // added.
    EXPECT_EQ(*written, (QList<HistoryRow>{period(9), period(10), period(11)}));
    EXPECT_EQ(problems.size(), 1);

    // Failing again after it worked is news again.
    setFailing(true);
    store->addWorkPeriod(period(12));
    store->finishWriting(std::chrono::seconds(10));
    EXPECT_EQ(problems.size(), 2);
}

TEST_F(HelperHistoryStoreTest, AHelperThatCannotRunIsReportedOnceAndTheRowsWait) {
    // No program exists at this path, so the helper cannot start at all.
    auto store = makeStore(folder.filePath(QStringLiteral("no-such-helper")));
    store->addWorkPeriod(period(9));
    store->addWorkPeriod(period(10));
    store->finishWriting(std::chrono::seconds(10));
    EXPECT_EQ(store->waitingRows(), 2);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().startsWith(u"Unable to write to /data/history.sqlite: "))
        << problems.first().toStdString();
}

TEST_F(HelperHistoryStoreTest, ClearingOpensTheFileHereAndDropsWhatWaits) {
    auto store = makeStore(helper);
    setFailing(true);
    store->addWorkPeriod(period(9));
    store->finishWriting(std::chrono::seconds(10));
    // removeAll goes through the reader from the factory rather than the helper, and also drops
    // the row that waited.
    ASSERT_TRUE(store->removeAll());
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->rows.periods.isEmpty());
    EXPECT_EQ(store->waitingRows(), 0);
}

} // namespace
} // namespace tessaro
