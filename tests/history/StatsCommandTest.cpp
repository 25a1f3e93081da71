#include "app/ControlClient.h"
#include "history/SqliteHistoryStore.h"
#include "support/HistoryFixture.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

namespace tessaro {
namespace {

class StatsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::loadHistoryFixture(
            qEnvironmentVariable("TESSARO_TEST_DATA") + u"/history-fixture.sql"_qs, file));
    }
    // Runs `tessaro <arguments>` against the fixture on the afternoon of 17 December.
    int run(const QStringList& arguments, HistoryStore* store) {
        out.clear();
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int status =
            runStatsCommand(CommandLine::parse(arguments), store, now, 180, file, outStream,
                            errStream, [](const QString& text) { return text; });
        outStream.flush();
        errStream.flush();
        return status;
    }

    QTemporaryDir folder;
    QString file = folder.filePath(u"history.sqlite"_qs);
    const QDateTime now{QDate(2026, 12, 17), QTime(15, 0), QTimeZone("Europe/Berlin")};
    QString out;
    QString err;
};

TEST_F(StatsCommandTest, theFixturesDaysAsATableAndAsCsv) {
    SqliteHistoryStore store(file, {});
    ASSERT_EQ(run({u"stats"_qs, u"--days"_qs, u"3"_qs}, &store), 0) << err.toStdString();
    EXPECT_EQ(out,
              u"Date        Worked  Due  Taken  Natural  Ignored  Postponed  Longest stretch\n"
              u"2026-12-15    0:00    0      0        0        0          0             0:00\n"
              u"2026-12-16    2:20    1      2        1        0          0             0:55\n"
              u"2026-12-17    1:14    3      0        0        1          1             0:45\n"
              u"Total         3:34    4      2        1        1          1             0:55\n"_qs);

    ASSERT_EQ(run({u"stats"_qs, u"--days"_qs, u"3"_qs, u"--csv"_qs}, &store), 0);
    EXPECT_EQ(out, u"date,seconds_worked,breaks_due,breaks_taken,natural_breaks,breaks_ignored,"
                   u"breaks_postponed,longest_stretch_seconds\n"
                   u"2026-12-15,0,0,0,0,0,0,0\n"
                   u"2026-12-16,8400,1,2,1,0,0,3300\n"
                   u"2026-12-17,4475,3,0,0,1,1,2700\n"_qs);
}

TEST_F(StatsCommandTest, jsonHasADayPerLineAndTheTotals) {
    SqliteHistoryStore store(file, {});
    ASSERT_EQ(run({u"stats"_qs, u"--json"_qs}, &store), 0);
    const QJsonObject report = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(report[u"from"_qs].toString(), u"2026-12-11"_qs) << "a week up to today";
    EXPECT_EQ(report[u"to"_qs].toString(), u"2026-12-17"_qs);
    const QJsonArray days = report[u"days"_qs].toArray();
    ASSERT_EQ(days.size(), 7);
    const QJsonObject sixteenth = days[5].toObject();
    EXPECT_EQ(sixteenth[u"date"_qs].toString(), u"2026-12-16"_qs);
    EXPECT_EQ(sixteenth[u"seconds_worked"_qs].toInteger(), 8400);
    EXPECT_EQ(sixteenth[u"breaks_taken"_qs].toInt(), 2);
    EXPECT_EQ(sixteenth[u"natural_breaks"_qs].toInt(), 1);
    const QJsonObject totals = report[u"totals"_qs].toObject();
    EXPECT_EQ(totals[u"seconds_worked"_qs].toInteger(), 12875);
    EXPECT_EQ(totals[u"breaks_due"_qs].toInt(), 4);
    EXPECT_EQ(totals[u"breaks_ignored"_qs].toInt(), 1);
    EXPECT_EQ(totals[u"breaks_postponed"_qs].toInt(), 1);
    EXPECT_EQ(totals[u"longest_stretch_seconds"_qs].toInteger(), 3300);
}

TEST_F(StatsCommandTest, noHistoryYetGivesEmptyDaysAndAnUnreadableOneSaysSo) {
    ASSERT_EQ(run({u"stats"_qs, u"--days"_qs, u"2"_qs, u"--csv"_qs}, nullptr), 0);
    EXPECT_EQ(out.count(u'\n'), 3);
    EXPECT_TRUE(out.endsWith(u"2026-12-17,0,0,0,0,0,0,0\n"_qs)) << out.toStdString();

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), u"newer"_qs);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(u"PRAGMA user_version = 99"_qs));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"newer"_qs);
    SqliteHistoryStore store(file, {});
    EXPECT_EQ(run({u"stats"_qs}, &store), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(err, u"tessaro: the history in "_qs + file + u" cannot be read\n"_qs);
}

} // namespace
} // namespace tessaro
