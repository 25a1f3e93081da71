#include "history/HistoryJobs.h"

#include "core/HistoryRowText.h"
#include "history/SqliteHistoryStore.h"
#include "support/HistoryPrinters.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <sys/stat.h>

namespace tessaro {
namespace {

QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0), QTimeZone(3600));
}

class HistoryJobsTest : public ::testing::Test {
protected:
    int write(const QByteArray& rows) {
        QBuffer input;
        input.setData(rows);
        input.open(QIODevice::ReadOnly);
        output.close();
        output.setData({});
        output.open(QIODevice::WriteOnly);
        return writeHistoryRows(file, input, output);
    }
    QList<WorkPeriod> periods() {
        SqliteHistoryStore store(file, {});
        const auto rows = store.rowsBetween(at(1, 0), at(31, 0));
        return rows ? rows->periods : QList<WorkPeriod>{};
    }

    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("history.sqlite"));
    QBuffer output;
};

TEST_F(HistoryJobsTest, RowsHandedOverAreWrittenAndOldOnesRemoved) {
    const WorkPeriod old{at(10, 9), at(10, 10), PeriodEnding::exit};
    const WorkPeriod recent{at(17, 9), at(17, 10), PeriodEnding::alert};
    EXPECT_EQ(write(rowsAsText({old, recent})), 0);
    EXPECT_EQ(periods(), (QList<WorkPeriod>{old, recent}));

    QBuffer quiet;
    quiet.open(QIODevice::WriteOnly);
    EXPECT_EQ(removeHistoryBefore(file, at(15, 0).toString(Qt::ISODate), quiet), 0);
    EXPECT_EQ(periods(), QList<WorkPeriod>{recent});
    EXPECT_EQ(removeHistoryBefore(file, QStringLiteral("last week"), quiet), 2);
    EXPECT_TRUE(quiet.data().isEmpty());
}

TEST_F(HistoryJobsTest, InputThatIsNoRowsWritesNothing) {
    EXPECT_EQ(write("not a row\n"), 2);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(HistoryJobsTest, AFileThatCannotBeWrittenSaysWhyOnItsOutput) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EQ(write(rowsAsText({WorkPeriod{at(17, 9), at(17, 10), PeriodEnding::alert}})), 1);
    EXPECT_EQ(output.data(),
              "Unable to write to " + QFile::encodeName(file) + ": not a regular file.\n");
}

} // namespace
} // namespace tessaro
