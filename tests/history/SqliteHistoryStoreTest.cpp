#include "history/SqliteHistoryStore.h"

#include "support/FullDisk.h"
#include "support/HistoryPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro {
namespace {

QDateTime at(int day, int hour, int minute, int offsetHours = 1) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), QTimeZone(offsetHours * 3600));
}

WorkPeriod period(int minute) {
    return {at(17, 9, minute), at(17, 9, minute + 1), PeriodEnding::reset};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A connection of the test's own to a history file, as another copy of the program or a tool
// would have.
class Peer {
public:
    explicit Peer(const QString& fileName) : name_(QStringLiteral("peer-%1").arg(++count_)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(fileName);
        db.open();
    }
    ~Peer() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool exec(const QString& statement) {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        return query.exec(statement);
    }
    QVariant value(const QString& statement) {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        if (!query.exec(statement) || !query.next())
            return {};
        return query.value(0);
    }

    const QString& name() const { return name_; }

private:
    static inline int count_ = 0;
    QString name_;
};

class SqliteHistoryStoreTest : public ::testing::Test {
protected:
    SqliteHistoryStore::Options options(int busyTimeoutMs = 5000) {
        return {busyTimeoutMs, [] { return QDateTime(QDate(2026, 12, 17), QTime(15, 30)); },
                [this](const QString& message) { problems.append(message); }};
    }
    QList<WorkPeriod> storedPeriods(SqliteHistoryStore& store) {
        const auto rows = store.rowsBetween(at(1, 0, 0), at(31, 0, 0));
        return rows ? rows->periods : QList<WorkPeriod>{};
    }

    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("history.sqlite"));
    QStringList problems;
};

TEST_F(SqliteHistoryStoreTest, EveryRowKindComesBackAsItWasWritten) {
    const WorkPeriod work{at(17, 9, 0), at(17, 9, 20), PeriodEnding::alert};
    // Recorded in New York, across the local midnight there.
    const WorkPeriod away{at(17, 23, 50, -5), at(18, 0, 20, -5), PeriodEnding::naturalBreak};
    const BreakRecord alerted{at(17, 9, 20),
                              at(17, 9, 25),
                              at(17, 9, 26),
                              BreakEnding::ignoredThenStartWorking,
                              60,
                              0,
                              300,
                              {QStringLiteral("microphone"), QStringLiteral("full-screen")}};
    const BreakRecord natural{
        at(17, 10, 0), std::nullopt, at(17, 10, 5), BreakEnding::rested, 0, 0, 0, {}};
    const BreakRecord put_off{
        at(17, 11, 0), at(17, 11, 0), at(17, 11, 1), BreakEnding::postponed, 60, 300, 0, {}};
    const PauseRecord planned{at(17, 12, 0), at(17, 13, 0), at(17, 12, 45), PauseEnding::resumed};
    const PauseRecord open_ended{at(17, 14, 0), std::nullopt, at(17, 15, 0), PauseEnding::exit};
    {
        SqliteHistoryStore store(file, options());
        store.addWorkPeriod(work);
        store.addWorkPeriod(away);
        store.addBreak(alerted);
        store.addBreak(natural);
        store.addBreak(put_off);
        store.addPause(planned);
        store.addPause(open_ended);
        EXPECT_EQ(store.unwrittenRows(), 0) << problems.join(u'\n').toStdString();
    }
    SqliteHistoryStore reader(file, options());
    const auto rows = reader.rowsBetween(at(17, 0, 0), at(19, 0, 0));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->periods, (QList<WorkPeriod>{work, away}));
    EXPECT_EQ(rows->breaks, (QList<BreakRecord>{alerted, natural, put_off}));
    EXPECT_EQ(rows->pauses, (QList<PauseRecord>{planned, open_ended}));
    ASSERT_EQ(rows->periods.size(), 2);
    // The wall clock the user saw, not only the instant.
    EXPECT_EQ(rows->periods[1].startedAt.offsetFromUtc(), -5 * 3600);
    EXPECT_EQ(rows->periods[1].startedAt.time(), QTime(23, 50));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    Peer peer(file);
    EXPECT_EQ(peer.value(QStringLiteral("PRAGMA journal_mode")).toString(), u"wal");
    EXPECT_EQ(peer.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
}

TEST_F(SqliteHistoryStoreTest, RowsBetweenTwoMomentsAreThoseThatOverlapThem) {
    SqliteHistoryStore store(file, options());
    const WorkPeriod before{at(17, 8, 0), at(17, 8, 59), PeriodEnding::reset};
    const WorkPeriod across{at(17, 8, 30), at(17, 9, 30), PeriodEnding::reset};
    const WorkPeriod inside{at(17, 9, 40), at(17, 9, 50), PeriodEnding::reset};
    const WorkPeriod after{at(17, 10, 0), at(17, 10, 30), PeriodEnding::reset};
    for (const WorkPeriod& p : {after, before, inside, across})
        store.addWorkPeriod(p);
    const BreakRecord dueBefore{
        at(17, 8, 59), std::nullopt, at(17, 9, 5), BreakEnding::rested, 0, 0, 0, {}};
    const BreakRecord dueInside{
        at(17, 9, 0), std::nullopt, at(17, 9, 5), BreakEnding::rested, 0, 0, 0, {}};
    store.addBreak(dueBefore);
    store.addBreak(dueInside);
    const auto rows = store.rowsBetween(at(17, 9, 0), at(17, 10, 0));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->periods, (QList<WorkPeriod>{across, inside}));
    EXPECT_EQ(rows->breaks, QList<BreakRecord>{dueInside});
}

// The ranges read end now, and a file holds years: each table is searched through the index that
// finds the range's few rows (what ended after its start, what fell due in it), never through
// the start's, which would read every older row.
TEST_F(SqliteHistoryStoreTest, ReadingARangeSearchesTheIndexThatFindsItsRows) {
    {
        SqliteHistoryStore store(file, options());
        store.addWorkPeriod(period(0));
        ASSERT_TRUE(store.rowsBetween(at(17, 0, 0), at(18, 0, 0)));
    }
    Peer peer(file);
    const QStringList statements = SqliteHistoryStore::readStatements();
    ASSERT_EQ(statements.size(), 3);
    const char* const indexes[] = {"work_periods_by_end", "breaks_by_due", "pauses_by_end"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(statements[i].toStdString());
        QSqlQuery plan(QSqlDatabase::database(peer.name(), false));
        ASSERT_TRUE(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statements[i]));
        plan.bindValue(QStringLiteral(":from"), at(17, 0, 0).toSecsSinceEpoch());
        plan.bindValue(QStringLiteral(":to"), at(18, 0, 0).toSecsSinceEpoch());
        ASSERT_TRUE(plan.exec()) << plan.lastError().text().toStdString();
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        const QString first = steps.value(0);
        EXPECT_TRUE(first.startsWith(QStringLiteral("SEARCH")) &&
                    first.contains(QString::fromLatin1(indexes[i])))
            << steps.join(u"; ").toStdString();
    }
}

TEST_F(SqliteHistoryStoreTest, OldRowsGoByTheirEndAndClearingLeavesNothingReadableInTheFile) {
    SqliteHistoryStore store(file, options());
    // Each kind once ending on the 10th, once on the 17th; a period from the 9th into the 10th.
    const QString marker = QStringLiteral("camera-marker-for-the-wipe");
    store.addWorkPeriod({at(9, 23, 0), at(10, 1, 0), PeriodEnding::reset});
    store.addWorkPeriod({at(17, 9, 0), at(17, 9, 20), PeriodEnding::alert});
    store.addBreak(
        {at(10, 9, 0), std::nullopt, at(10, 9, 5), BreakEnding::rested, 0, 0, 0, {marker}});
    store.addBreak(
        {at(17, 9, 20), at(17, 9, 20), at(17, 9, 25), BreakEnding::startWorking, 300, 0, 0, {}});
    store.addPause({at(10, 12, 0), std::nullopt, at(10, 13, 0), PauseEnding::resumed});
    store.addPause({at(17, 12, 0), std::nullopt, at(17, 13, 0), PauseEnding::resumed});

    ASSERT_TRUE(store.removeEndedBefore(at(10, 1, 0)));
    auto rows = store.rowsBetween(at(1, 0, 0), at(31, 0, 0));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->periods.size(), 2) << "a period that ends at the limit stays";
    ASSERT_TRUE(store.removeEndedBefore(at(11, 0, 0)));
    rows = store.rowsBetween(at(1, 0, 0), at(31, 0, 0));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->periods.size(), 1);
    EXPECT_EQ(rows->breaks.size(), 1);
    EXPECT_EQ(rows->pauses.size(), 1);
    EXPECT_EQ(rows->breaks[0].endedAt, at(17, 9, 25));

    store.addBreak(
        {at(18, 9, 0), std::nullopt, at(18, 9, 5), BreakEnding::rested, 0, 0, 0, {marker}});
    ASSERT_TRUE(store.removeAll());
    rows = store.rowsBetween(at(1, 0, 0), at(31, 0, 0));
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->periods.isEmpty() && rows->breaks.isEmpty() && rows->pauses.isEmpty());
    for (const char* suffix : {"", "-wal"})
        EXPECT_FALSE(readAll(file + QLatin1String(suffix)).contains(marker.toUtf8()))
            << "a cleared row is still in history.sqlite" << suffix;
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(SqliteHistoryStoreTest, AVersionZeroFileIsMigratedAndKeepsWhatItHeld) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"an empty file", [](const QString& path) { writeAll(path, {}); }},
        {"a database without our tables",
         [](const QString& path) {
             Peer peer(path);
             ASSERT_TRUE(peer.exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
             ASSERT_TRUE(peer.exec(QStringLiteral("INSERT INTO notes VALUES ('kept')")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        c.make(file);
        {
            SqliteHistoryStore store(file, options());
            store.addWorkPeriod(period(0));
            EXPECT_EQ(storedPeriods(store), QList<WorkPeriod>{period(0)});
        }
        Peer peer(file);
        EXPECT_EQ(peer.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
        if (peer.value(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'notes'"))
                .toInt() == 1) {
            EXPECT_EQ(peer.value(QStringLiteral("SELECT text FROM notes")).toString(), u"kept");
        }
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

TEST_F(SqliteHistoryStoreTest, AFileFromANewerVersionIsLeftUntouchedAndSaysSo) {
    {
        Peer peer(file);
        ASSERT_TRUE(peer.exec(QStringLiteral("CREATE TABLE work_periods (whatever TEXT)")));
        ASSERT_TRUE(peer.exec(QStringLiteral("PRAGMA user_version = 7")));
    }
    const QByteArray before = readAll(file);
    ASSERT_FALSE(before.isEmpty());

    SqliteHistoryStore store(file, options());
    store.addWorkPeriod(period(0));
    store.addWorkPeriod(period(2));
    EXPECT_TRUE(store.refusedNewerFile());
    EXPECT_EQ(store.unwrittenRows(), 2);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("newer version"))) << problems[0].toStdString();
    EXPECT_FALSE(store.rowsBetween(at(1, 0, 0), at(31, 0, 0)));
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("history.sqlite")});
}

TEST_F(SqliteHistoryStoreTest, ADamagedFileIsMovedAsideDatedAndANewOneStarted) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> damage;
    };
    const Case cases[] = {
        {"not a database at all",
         [](const QString& path) { writeAll(path, QByteArray(8192, 'x')); }},
        {"a history whose tables are overwritten",
         [](const QString& path) {
             {
                 SqliteHistoryStore earlier(path, {});
                 for (int minute = 0; minute < 40; minute += 2)
                     earlier.addWorkPeriod(period(minute));
             }
             QByteArray bytes = readAll(path);
             ASSERT_GT(bytes.size(), 8192);
             // Page 1, the schema, stays; the pages of the tables are garbage.
             bytes.replace(4096, bytes.size() - 4096, QByteArray(bytes.size() - 4096, '\x5a'));
             writeAll(path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseFolder;
        const QString path = caseFolder.filePath(QStringLiteral("history.sqlite"));
        c.damage(path);
        const QByteArray damaged = readAll(path);
        problems.clear();

        SqliteHistoryStore store(path, options());
        store.addWorkPeriod(period(0));
        const QString aside =
            caseFolder.filePath(QStringLiteral("history.corrupt-2026-12-17T153000.sqlite"));
        EXPECT_EQ(store.movedAsideTo(), aside);
        EXPECT_EQ(readAll(aside), damaged);
        EXPECT_EQ(store.unwrittenRows(), 0);
        EXPECT_EQ(storedPeriods(store), QList<WorkPeriod>{period(0)});
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].contains(aside)) << problems[0].toStdString();
    }
}

TEST_F(SqliteHistoryStoreTest, SomethingElseInTheFilesPlaceNeverBlocksAndTheRowsWait) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    SqliteHistoryStore store(file, options());
    store.addWorkPeriod(period(0));
    store.addWorkPeriod(period(2));
    EXPECT_TRUE(store.lastWriteFailed());
    EXPECT_EQ(store.unwrittenRows(), 2);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("not a regular file")))
        << problems[0].toStdString();

    ASSERT_TRUE(QFile::remove(file));
    store.addWorkPeriod(period(4));
    EXPECT_FALSE(store.lastWriteFailed());
    EXPECT_EQ(store.unwrittenRows(), 0);
    EXPECT_EQ(storedPeriods(store), (QList<WorkPeriod>{period(0), period(2), period(4)}));
    EXPECT_EQ(problems.size(), 1);
}

TEST_F(SqliteHistoryStoreTest, AFileLockedByAnotherWriterBeyondTheWaitKeepsTheRowsForLater) {
    {
        SqliteHistoryStore first(file, options());
        first.addWorkPeriod(period(0));
    }
    Peer peer(file);
    ASSERT_TRUE(peer.exec(QStringLiteral("PRAGMA busy_timeout = 5000")));
    ASSERT_TRUE(peer.exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(peer.exec(QStringLiteral(
        "INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending)"
        " VALUES (1797580800, 3600, 1797580860, 3600, 'exit')")));

    SqliteHistoryStore store(file, options(200));
    store.addWorkPeriod(period(2));
    store.addWorkPeriod(period(4));
    EXPECT_TRUE(store.lastWriteFailed());
    EXPECT_EQ(store.unwrittenRows(), 2);
    // Reported once, however many writes fail in a row.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(file)) << problems[0].toStdString();

    ASSERT_TRUE(peer.exec(QStringLiteral("COMMIT")));
    store.addWorkPeriod(period(6));
    EXPECT_EQ(store.unwrittenRows(), 0);
    EXPECT_EQ(peer.value(QStringLiteral("SELECT count(*) FROM work_periods")).toInt(), 5);
    EXPECT_EQ(problems.size(), 1);
}

// A folder that cannot be written: as root (whom permissions do not stop) a tmpfs mounted
// read-only after the file was made, otherwise the permissions.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() : path_(folder_.path()) {
        if (::geteuid() == 0)
            mounted_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0,
                               "size=4m,mode=0777") == 0;
    }
    ~ReadOnlyFolder() {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        else
            ::chmod(QFile::encodeName(path_).constData(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    QString filePath(const QString& name) const { return path_ + u'/' + name; }
    bool protect(const QString& file) {
        if (mounted_)
            return ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs",
                           MS_REMOUNT | MS_RDONLY, "size=4m") == 0;
        return ::chmod(QFile::encodeName(file).constData(), 0444) == 0 &&
               ::chmod(QFile::encodeName(path_).constData(), 0555) == 0;
    }
    bool release(const QString& file) {
        if (mounted_)
            return ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_REMOUNT,
                           "size=4m") == 0;
        return ::chmod(QFile::encodeName(path_).constData(), 0700) == 0 &&
               ::chmod(QFile::encodeName(file).constData(), 0600) == 0;
    }

private:
    QTemporaryDir folder_;
    QString path_;
    bool mounted_ = false;
};

TEST_F(SqliteHistoryStoreTest, AReadOnlyFileAndFolderKeepTheRowsAndSaySoOnce) {
    ReadOnlyFolder readOnly;
    const QString path = readOnly.filePath(QStringLiteral("history.sqlite"));
    {
        SqliteHistoryStore earlier(path, options());
        earlier.addWorkPeriod(period(0));
    }
    const QByteArray before = readAll(path);
    ASSERT_TRUE(readOnly.protect(path));

    SqliteHistoryStore store(path, options());
    store.addWorkPeriod(period(2));
    store.addWorkPeriod(period(4));
    EXPECT_TRUE(store.lastWriteFailed());
    EXPECT_EQ(store.unwrittenRows(), 2);
    EXPECT_EQ(problems.size(), 1);
    EXPECT_EQ(readAll(path), before);

    ASSERT_TRUE(readOnly.release(path));
    store.addWorkPeriod(period(6));
    EXPECT_EQ(store.unwrittenRows(), 0);
    EXPECT_EQ(storedPeriods(store),
              (QList<WorkPeriod>{period(0), period(2), period(4), period(6)}));
}

TEST_F(SqliteHistoryStoreTest, ClearingAFileThatCannotBeWrittenSaysSoAndKeepsTheRows) {
    ReadOnlyFolder readOnly;
    const QString path = readOnly.filePath(QStringLiteral("history.sqlite"));
    {
        SqliteHistoryStore earlier(path, options());
        earlier.addWorkPeriod(period(0));
    }
    ASSERT_TRUE(readOnly.protect(path));
    SqliteHistoryStore store(path, options());
    EXPECT_FALSE(store.removeAll());
    EXPECT_FALSE(store.removeEndedBefore(at(31, 0, 0)));
    EXPECT_EQ(problems.size(), 1);
    ASSERT_TRUE(readOnly.release(path));
    EXPECT_EQ(storedPeriods(store), QList<WorkPeriod>{period(0)});
}

TEST_F(SqliteHistoryStoreTest, AFullDiskKeepsTheRowsUntilThereIsRoom) {
    testing::FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    SCOPED_TRACE(disk.kind());
    const QString path = disk.filePath(QStringLiteral("history.sqlite"));
    SqliteHistoryStore store(path, options());
    store.addWorkPeriod(period(0));
    ASSERT_EQ(store.unwrittenRows(), 0);

    disk.fill();
    // Enough rows that they cannot all fit in what is left of a page.
    for (int minute = 2; minute < 400; minute += 2)
        store.addWorkPeriod(period(minute));
    EXPECT_TRUE(store.lastWriteFailed());
    EXPECT_GT(store.unwrittenRows(), 0);
    EXPECT_EQ(problems.size(), 1);

    disk.makeRoom();
    store.addWorkPeriod(period(400));
    EXPECT_EQ(store.unwrittenRows(), 0);
    EXPECT_EQ(storedPeriods(store).size(), 201);
}

TEST_F(SqliteHistoryStoreTest, TwoProcessesWritingAtOnceLoseNoRow) {
    constexpr int kRows = 150;
    QProcess first;
    QProcess second;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    const qint64 base = at(17, 0, 0).toSecsSinceEpoch();
    first.start(QStringLiteral(TESSARO_HISTORY_WRITER),
                {file, QString::number(kRows), QString::number(base)});
    second.start(QStringLiteral(TESSARO_HISTORY_WRITER),
                 {file, QString::number(kRows), QString::number(base + 1)});
    // This process writes at the same time, too.
    SqliteHistoryStore store(file, options());
    for (int i = 0; i < 50; ++i) {
        const QDateTime start = at(18, 0, 0).addSecs(i);
        store.addWorkPeriod({start, start.addSecs(1), PeriodEnding::exit});
    }
    ASSERT_TRUE(first.waitForFinished(60'000));
    ASSERT_TRUE(second.waitForFinished(60'000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(store.unwrittenRows(), 0);

    Peer peer(file);
    EXPECT_EQ(peer.value(QStringLiteral("SELECT count(*) FROM work_periods")).toInt(),
              2 * kRows + 50);
    EXPECT_EQ(
        peer.value(QStringLiteral("SELECT count(DISTINCT started_utc) FROM work_periods")).toInt(),
        2 * kRows + 50);
}

} // namespace
} // namespace tessaro
