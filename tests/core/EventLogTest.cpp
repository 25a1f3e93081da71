/*
 * Tests logTimestamp, which writes a moment as the locale's short date and long time with any
 * time-zone part taken out, and EventLog, which adds "timestamp> message" lines ending in CRLF to
 * a file, using an injected clock. Appending must keep the encoding the file already has, finish a
 * last line left open, and let separate logs and threads share the file without losing or mixing
 * lines. When a write fails, the log keeps the lines in memory and writes them all on the next
 * good write. A failing log leaves the file as it was, makes no missing folder and warns once.
 */
#include "core/EventLog.h"

#include "platform/TextFile.h"
#include "support/FullDisk.h"
#include "support/PipeGuard.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessaro {
namespace {

// A file that cannot be opened reads as a marker, not as empty bytes, so a missing log cannot
// match an empty expectation by chance.
QByteArray readAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// These ASSERTs end only this helper; the calling test is marked failed but goes on.
void writeAll(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The encoder's default flags write no byte-order mark, which is why the UTF-16 cases put the mark
// in front themselves.
QByteArray encoded(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding);
    return encoder(text);
}

const QDateTime kMorning(QDate(2026, 12, 14), QTime(10, 43, 44));

// Worked: 21:07:03 in en_US gives 9:07:03 PM, and month and day lose their leading zeros as well.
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

// Each noted pattern carries the zone as t. The expected stamps show it gone together with its
// brackets, comma and space.
TEST(LogTimestamp, LeavesOutTheTimeZoneWithItsBracketsAndSeparators) {
    struct Case {
        const char* locale;
        const char16_t* expected;
    } cases[] = {
        {"es_ES", u"14/12/2026 10:43:44"},     // "H:mm:ss (t)"
        {"ca_ES", u"14/12/2026 10:43:44"},     // "H:mm:ss (t)"
        {"hr_HR", u"14. 12. 2026. 10:43:44"},  // "HH:mm:ss (t)"
        {"fa_IR", u"۲۰۲۶/۱۲/۱۴ ۱۰:۴۳:۴۴"},     // "H:mm:ss (t)"
        {"zh_HK", u"14/12/2026 上午10:43:44"}, // "APh:mm:ss [t]"
        {"zh_TW", u"2026/12/14 上午10:43:44"}, // "Bh:mm:ss [t]"
        {"be_BY", u"14.12.2026 10:43:44"},     // "HH:mm:ss, t"
        {"nds_DE", u"14.12.2026 Klock 10.43:44"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(logTimestamp(kMorning, QLocale(QString::fromLatin1(c.locale))),
                  QString::fromUtf16(c.expected));
    }
}

TEST(LogTimestamp, EveryLocaleGivesTheTimeAloneWithoutTheZone) {
    // The machine's current zone abbreviation is text no stamp may contain; when the platform
    // gives none, that check is skipped.
    const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
    const QDateTime evening(QDate(2026, 1, 5), QTime(21, 7, 3));
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 300);
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString() + " " +
                     locale.timeFormat(QLocale::LongFormat).toStdString());
        for (const QDateTime& when : {kMorning, evening}) {
            const QString stamp = logTimestamp(when, locale);
            const QString date =
                locale.toString(when.date(), locale.dateFormat(QLocale::ShortFormat));
            // A bracket that is left, full-width parentheses included, means the zone was cut out
            // but its brackets stayed.
            EXPECT_FALSE(stamp.contains(QRegularExpression(QStringLiteral("[()\\[\\]（）]"))))
                << stamp.toStdString();
            // Edge spaces, a last comma and doubled spaces are what cutting a zone from the middle
            // or end of a pattern can leave behind.
            EXPECT_EQ(stamp, stamp.trimmed()) << stamp.toStdString();
            EXPECT_FALSE(stamp.endsWith(u',')) << stamp.toStdString();
            EXPECT_FALSE(stamp.contains(QStringLiteral("  "))) << stamp.toStdString();
            if (!zone.isEmpty()) {
                EXPECT_FALSE(stamp.contains(zone)) << stamp.toStdString();
            }
            // The seconds are there, in the locale's digits, and no stray pattern letter.
            EXPECT_TRUE(stamp.contains(locale.toString(when.time().second())))
                << stamp.toStdString();
            // A B standing alone is a pattern letter that was never replaced, as in zh_TW's Bh
            // pattern; it is excused only when the date itself already shows a B.
            EXPECT_FALSE(stamp.contains(QRegularExpression(QStringLiteral("\\bB\\b"))) &&
                         !date.contains(u'B'))
                << stamp.toStdString();
        }
    }
}

class EventLogTest : public ::testing::Test {
protected:
    QString logFile() const { return folder.filePath(QStringLiteral("Tessaro.log")); }
    // An empty name means the fixture's own file. The clock reads the fixture's now, so a test can
    // move time between two lines.
    EventLog makeLog(const QString& fileName = {}) {
        return EventLog(fileName.isEmpty() ? logFile() : fileName, QLocale(QStringLiteral("en_US")),
                        [this] { return now; });
    }

    QTemporaryDir folder;
    QDateTime now = kMorning;
};

TEST_F(EventLogTest, AddsEachLineAtTheEndInTheLogsOwnEncoding) {
    // The old line carries a non-ASCII letter, so a log read in the wrong encoding would show it.
    const QString old = QStringLiteral("1/2/2026 8:00:00 AM> Ärger\r\n");
    const QString added = QStringLiteral("12/14/2026 10:43:44 AM> Software started.\r\n");
    const QByteArray addedUtf8 = added.toUtf8();
    // {} is a null array, meaning no file at all, while "" is empty but not null, meaning a file
    // of zero bytes; the loop tells them apart with isNull. When the old text ends in neither CR
    // nor LF, the expected bytes begin with a CRLF in the file's encoding.
    struct Case {
        const char* what;
        QByteArray before;
        QByteArray after; // what follows the old bytes
    } cases[] = {
        {"no log yet", {}, addedUtf8},
        {"an empty log", "", addedUtf8},
        {"UTF-8", old.toUtf8(), addedUtf8},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + old.toUtf8(), addedUtf8},
        {"only the mark", "\xEF\xBB\xBF", addedUtf8},
        {"last line unfinished", "1/2/2026 8:00:00 AM> B", "\r\n" + addedUtf8},
        {"ends in LF", "a\n", addedUtf8},
        {"ends in a lone CR", "a\r", addedUtf8},
        {"Windows-1252 text",
         "1/2/2026> Gr\xF6\xDF"
         "e",
         "\r\n" + addedUtf8},
        {"UTF-16 LE", "\xFF\xFE" + encoded(old, QStringConverter::Utf16LE),
         encoded(added, QStringConverter::Utf16LE)},
        {"UTF-16 BE", "\xFE\xFF" + encoded(old, QStringConverter::Utf16BE),
         encoded(added, QStringConverter::Utf16BE)},
        {"UTF-16 LE unfinished",
         "\xFF\xFE" + encoded(QStringLiteral("a"), QStringConverter::Utf16LE),
         encoded(QStringLiteral("\r\n") + added, QStringConverter::Utf16LE)},
        // Cut in the middle of a character: one byte puts the new line back on whole ones.
        {"UTF-16 LE cut short", QByteArray("\xFF\xFE\x61\x00\x62", 5),
         QByteArray(1, '\0') + encoded(QStringLiteral("\r\n") + added, QStringConverter::Utf16LE)},
        // The first bytes decide, once: after a UTF-8 mark, FE FF is text.
        {"UTF-8 mark, then FE FF", "\xEF\xBB\xBF\xFE\xFF", "\r\n" + addedUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(logFile());
        if (!c.before.isNull())
            writeAll(logFile(), c.before);
        EventLog log = makeLog();
        log.addLog(QStringLiteral("Software started."));
        EXPECT_FALSE(log.lastWriteFailed());
        EXPECT_EQ(readAll(logFile()), c.before + c.after);
        // Whatever the log was, it reads back with the new line as its last.
        EXPECT_EQ(platform::splitLines(platform::decodeText(readAll(logFile()))).last(),
                  QStringLiteral("12/14/2026 10:43:44 AM> Software started."));
    }
}

// Two logs on one file write in turns, and each line must land after the other log's line, so
// neither overwrites the other.
TEST_F(EventLogTest, TwoCopiesKeepEachOthersLines) {
    EventLog first = makeLog();
    EventLog second = makeLog();
    first.addLog(QStringLiteral("Software started."));
    now = now.addSecs(60);
    second.addLog(QStringLiteral("Software started."));
    now = now.addSecs(3600);
    first.addLog(QStringLiteral("Break time."));
    EXPECT_EQ(readAll(logFile()), QByteArray("12/14/2026 10:43:44 AM> Software started.\r\n"
                                             "12/14/2026 10:44:44 AM> Software started.\r\n"
                                             "12/14/2026 11:44:44 AM> Break time.\r\n"));
}

TEST_F(EventLogTest, CopiesAddingAtTheSameTimeNeitherMixNorLoseLines) {
    constexpr int kLinesEach = 100;
    // Each thread builds its own EventLog on the same file with a fixed clock, so only the message
    // text tells the lines apart.
    auto writer = [this](const QString& message) {
        EventLog log =
            EventLog(logFile(), QLocale(QStringLiteral("en_US")), [] { return kMorning; });
        for (int i = 0; i < kLinesEach; ++i)
            log.addLog(message + QString::number(i));
    };
    std::thread a(writer, QStringLiteral("a"));
    std::thread b(writer, QStringLiteral("b"));
    a.join();
    b.join();
    const QStringList lines = platform::splitLines(platform::decodeText(readAll(logFile())));
    ASSERT_EQ(lines.size(), 2 * kLinesEach);
    int nextA = 0;
    int nextB = 0;
    for (const QString& line : lines) {
        ASSERT_TRUE(line.startsWith(QStringLiteral("12/14/2026 10:43:44 AM> ")))
            << line.toStdString();
        // The fixed timestamp with its "> " is 24 characters, so the message starts right after
        // it.
        const QString message = line.mid(24);
        // Each message is a or b plus a number, and each writer's numbers must come as 0, 1, 2 and
        // so on, showing no line was lost, doubled or reordered.
        int& next = message.startsWith(u'a') ? nextA : nextB;
        EXPECT_EQ(message.mid(1), QString::number(next++)) << "out of order";
    }
    EXPECT_EQ(nextA, kLinesEach);
    EXPECT_EQ(nextB, kLinesEach);
}

TEST_F(EventLogTest, AFullDiskLeavesTheLogAsItWasAndTheLinesComeLater) {
    testing::FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    SCOPED_TRACE(disk.kind());
    const QString fileName = disk.filePath(QStringLiteral("Tessaro.log"));
    // Twenty bytes short of a page: on a full tmpfs a new line fits in part, and that part
    // must go again.
    QByteArray old;
    // Worked: whole 40-byte lines go in while old is under 4036 bytes, then x's pad it to 4074 and
    // a CRLF makes 4076, twenty bytes short of 4096.
    while (old.size() < 4096 - 20 - 40)
        old += "1/2/2026 8:00:00 AM> Software started.\r\n";
    old += QByteArray(4096 - 20 - old.size() - 2, 'x') + "\r\n";
    writeAll(fileName, old);
    disk.fill();

    EventLog log = makeLog(fileName);
    log.addLog(QStringLiteral("Software started."));
    log.addLog(QStringLiteral("Break time."));
    // Both lines failed and are held. The file still matching old byte for byte shows that any
    // part of a line that did fit was taken back.
    EXPECT_TRUE(log.lastWriteFailed());
    EXPECT_EQ(log.unwrittenLines().size(), 2);
    EXPECT_EQ(readAll(fileName), old);

    disk.makeRoom();
    // After room is made, one call writes the two held lines first, in their order, then the new
    // one.
    log.addLog(QStringLiteral("Software terminated by user."));
    EXPECT_FALSE(log.lastWriteFailed());
    EXPECT_TRUE(log.unwrittenLines().isEmpty());
    EXPECT_EQ(readAll(fileName), old + "12/14/2026 10:43:44 AM> Software started.\r\n"
                                       "12/14/2026 10:43:44 AM> Break time.\r\n"
                                       "12/14/2026 10:43:44 AM> Software terminated by user.\r\n");
}

// Counts the warnings the log gives while it lives.
class WarningCounter {
public:
    // count_ is static because the handler is a plain function with no object to reach. Making a
    // counter zeroes it, and two counters alive at once would share one count.
    WarningCounter() {
        count_ = 0;
        previous_ = qInstallMessageHandler(&WarningCounter::handle);
    }
    // Puts back the handler that was there before, so warnings after the counter is gone are not
    // counted.
    ~WarningCounter() { qInstallMessageHandler(previous_); }
    int count() const { return count_; }

private:
    // Counted warnings are not passed on to the previous handler, so they do not reach the output.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type == QtWarningMsg)
            ++count_;
    }
    static inline int count_ = 0;
    QtMessageHandler previous_ = nullptr;
};

// Afterwards the pipe must still be a pipe, both lines must stay unwritten in the log, and the two
// failures must give one warning.
TEST_F(EventLogTest, APipeInTheLogsPlaceIsLeftAloneAndTheLinesKept) {
    testing::PipeGuard pipe(logFile());
    ASSERT_TRUE(pipe.made());
    EventLog log = makeLog();
    WarningCounter warnings;
    pipe.run([&] {
        log.addLog(QStringLiteral("Software started."));
        log.addLog(QStringLiteral("Break time."));
    });
    EXPECT_TRUE(pipe.stillAPipe());
    EXPECT_EQ(log.unwrittenLines().size(), 2);
    EXPECT_EQ(warnings.count(), 1) << "said once";
}

constexpr uid_t kNobody = 65534;

// Runs the code as a user who owns the file but may only write it, even when the test runs as
// root (who may read anything): then in a forked child, as nobody.
template <typename Code> void runAsWriteOnlyOwner(const QString& file, Code code) {
    // 0200 leaves the owner only the right to write. A test not run as root cannot read such a
    // file either, so it just runs the code.
    const QByteArray path = QFile::encodeName(file);
    ASSERT_EQ(::chmod(path.constData(), 0200), 0);
    if (::geteuid() != 0) {
        code();
        return;
    }
    // As root, the file is given to that user and the folder opened to all, so the child, once it
    // is that user, can reach the file and create files beside it.
    ASSERT_EQ(::chown(path.constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(file).path()).constData(), 0777), 0);
    // Forked without a fresh start, so the child works on this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child drops its group first, since after setuid it could no longer change it. It exits 3
    // if either drop fails and 1 if an expectation inside failed, and the parent needs 0, so the
    // child's failures show in the parent.
    EXPECT_EXIT(
        {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(3);
            code();
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EventLogTest, AnOldLogThatCannotBeReadIsNeverReplaced) {
    const QByteArray old = "1/2/2026 8:00:00 AM> Software started.\r\n";
    writeAll(logFile(), old);
    // The file can be written but not read. The log must not write into it or leave another file;
    // it holds the lines and warns once.
    runAsWriteOnlyOwner(logFile(), [&] {
        EventLog log = makeLog();
        WarningCounter warnings;
        log.addLog(QStringLiteral("Software started."));
        log.addLog(QStringLiteral("Break time."));
        EXPECT_TRUE(log.lastWriteFailed());
        EXPECT_EQ(log.unwrittenLines().size(), 2);
        EXPECT_EQ(warnings.count(), 1) << "said once";
    });
    ASSERT_EQ(::chmod(QFile::encodeName(logFile()).constData(), 0600), 0);
    EXPECT_EQ(readAll(logFile()), old);
    // Hidden files are listed too, so a leftover dot-file would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Tessaro.log")});
}

TEST_F(EventLogTest, AnUnwritableLogLosesNoLineAndTheNextGoodWriteCarriesThemAll) {
    // The log's name is taken by a folder: no write can succeed, whoever we run as.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Tessaro.log")));
    EventLog log = makeLog();
    log.addLog(QStringLiteral("Software started."));
    log.addLog(QStringLiteral("Computer is getting sleep."));
    EXPECT_TRUE(log.lastWriteFailed());
    EXPECT_EQ(log.unwrittenLines().size(), 2);

    // With the folder gone, the next call creates the file and writes the two held lines ahead of
    // the new one.
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("Tessaro.log")));
    log.addLog(QStringLiteral("Computer woke from sleep."));
    EXPECT_FALSE(log.lastWriteFailed());
    EXPECT_EQ(readAll(logFile()),
              QByteArray("12/14/2026 10:43:44 AM> Software started.\r\n"
                         "12/14/2026 10:43:44 AM> Computer is getting sleep.\r\n"
                         "12/14/2026 10:43:44 AM> Computer woke from sleep.\r\n"));
}

TEST_F(EventLogTest, AMissingFolderIsNotCreated) {
    // The write fails because the file's folder does not exist, and that folder is still not made.
    EventLog log = makeLog(folder.filePath(QStringLiteral("missing/Tessaro.log")));
    log.addLog(QStringLiteral("Software started."));
    EXPECT_TRUE(log.lastWriteFailed());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing"))));
}

} // namespace
} // namespace tessaro
