#include "core/EventLog.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro {
namespace {

QByteArray readAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QDateTime kMorning(QDate(2026, 12, 14), QTime(10, 43, 44));

TEST(LogTimestamp, FollowsTheRegionalShortDateAndLongTime) {
    struct Case {
        const char* locale;
        QDateTime when;
        const char16_t* expected;
    } cases[] = {
        {"en_US", kMorning, u"12/14/2026 10:43:44 AM"},
        {"en_US", QDateTime(QDate(2026, 1, 5), QTime(21, 7, 3)), u"1/5/2026 9:07:03 PM"},
        {"de_DE", kMorning, u"14.12.2026 10:43:44"},
        {"fr_FR", kMorning, u"14/12/2026 10:43:44"},
        // At exactly midnight only the date is shown.
        {"en_US", QDateTime(QDate(2026, 12, 14), QTime(0, 0)), u"12/14/2026"},
        {"de_DE", QDateTime(QDate(2026, 12, 14), QTime(0, 0, 1)), u"14.12.2026 00:00:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(logTimestamp(c.when, QLocale(QString::fromLatin1(c.locale))),
                  QString::fromUtf16(c.expected));
    }
}

class EventLogTest : public ::testing::Test {
protected:
    QString logFile() const { return folder.filePath(QStringLiteral("Tessaro.log")); }
    EventLog makeLog() {
        return EventLog(logFile(), QLocale(QStringLiteral("en_US")), [this] { return now; });
    }

    QTemporaryDir folder;
    QDateTime now = kMorning;
};

TEST_F(EventLogTest, FirstLineOnAnEmptyFolderIsTheWholeFile) {
    EventLog log = makeLog();
    log.load();
    EXPECT_TRUE(log.lines().isEmpty());
    log.addLog(QStringLiteral("Software started."));
    EXPECT_EQ(readAll(logFile()), QByteArray("12/14/2026 10:43:44 AM> Software started.\r\n"));
}

TEST_F(EventLogTest, KeepsEarlierRunsAndAppendsInOrder) {
    // A log from an earlier run, saved with a UTF-8 mark and mixed line ends.
    writeAll(logFile(),
             QByteArray("\xEF\xBB\xBF") +
                 QStringLiteral("1/2/2026 8:00:00 AM> Ärger\n2/2/2026 9:00:00 AM> B").toUtf8());
    EventLog log = makeLog();
    log.load();
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_EQ(log.lines()[0], QStringLiteral("1/2/2026 8:00:00 AM> Ärger"));

    log.addLog(QStringLiteral("Software started."));
    now = now.addSecs(3600);
    log.addLog(QStringLiteral("Break time."));
    now = now.addSecs(60);
    log.addLog(QStringLiteral("Software terminated by user."));

    const QByteArray expected = QStringLiteral("1/2/2026 8:00:00 AM> Ärger\r\n"
                                               "2/2/2026 9:00:00 AM> B\r\n"
                                               "12/14/2026 10:43:44 AM> Software started.\r\n"
                                               "12/14/2026 11:43:44 AM> Break time.\r\n"
                                               "12/14/2026 11:44:44 AM> Software terminated by "
                                               "user.\r\n")
                                    .toUtf8();
    // Written back as UTF-8 without the mark.
    EXPECT_EQ(readAll(logFile()), expected);
}

TEST_F(EventLogTest, ReadsUtf16Logs) {
    const QString text = QStringLiteral("1/2/2026 8:00:00 AM> Größe\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    writeAll(logFile(), bytes);
    EventLog log = makeLog();
    log.load();
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("1/2/2026 8:00:00 AM> Größe")});
}

TEST_F(EventLogTest, AnUnwritableLogLosesNoLineAndTheNextGoodWriteCarriesThemAll) {
    // The log's name is taken by a folder: no write can succeed, whoever we run as.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Tessaro.log")));
    EventLog log = makeLog();
    log.load();
    log.addLog(QStringLiteral("Software started."));
    log.addLog(QStringLiteral("Computer is getting sleep."));
    EXPECT_TRUE(log.lastWriteFailed());
    EXPECT_EQ(log.lines().size(), 2);

    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("Tessaro.log")));
    log.addLog(QStringLiteral("Computer woke from sleep."));
    EXPECT_FALSE(log.lastWriteFailed());
    EXPECT_EQ(readAll(logFile()),
              QByteArray("12/14/2026 10:43:44 AM> Software started.\r\n"
                         "12/14/2026 10:43:44 AM> Computer is getting sleep.\r\n"
                         "12/14/2026 10:43:44 AM> Computer woke from sleep.\r\n"));
}

TEST_F(EventLogTest, AFailedWriteLeavesTheOldFileWhole) {
    EventLog log(folder.filePath(QStringLiteral("missing/Tessaro.log")),
                 QLocale(QStringLiteral("en_US")), [this] { return now; });
    log.addLog(QStringLiteral("Software started."));
    EXPECT_TRUE(log.lastWriteFailed());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing"))));
}

} // namespace
} // namespace tessaro
