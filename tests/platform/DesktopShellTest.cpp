/*
 * Checks that DesktopShell hands an address to the opener program it is given and calls the
 * whenUnopened callback only when that opener exits with a failing status. FakeOpener writes a
 * small shell script into a temporary folder that records its arguments and exits with a chosen
 * status, so each case reads back exactly what was passed. The second test empties PATH and unsets
 * BROWSER so that nothing at all can open the page.
 */
#include "platform/desktop/DesktopShell.h"

#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro::platform {
namespace {

// An opener standing in for xdg-open: it records what it was asked to open and ends with the
// given status, as xdg-open does when no browser or viewer takes the address.
class FakeOpener {
public:
    // The script prints each argument on its own line into a file named after itself ($0) plus
    // ".asked", and its exit status is written into the script text, so one script serves one
    // case.
    explicit FakeOpener(int exitStatus) {
        path_ = folder_.filePath(QStringLiteral("opener"));
        QFile script(path_);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.asked\"\nexit " +
                     QByteArray::number(exitStatus) + "\n");
        script.close();
        // Without the owner's execute bit the script could not be run as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString& path() const { return path_; }
    // Empty until the script has run, because the .asked file only appears then; the tests poll
    // this to learn that the opener finished.
    QString asked() const {
        QFile file(path_ + QStringLiteral(".asked"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    // The script and its record go away with the FakeOpener, so each case starts from a fresh
    // folder.
    QTemporaryDir folder_;
    QString path_;
};

TEST(DesktopShell, ReportsAnAddressOrFileOnlyWhenTheOpenerFails) {
    struct Case {
        const char* what;
        int exitStatus;
        QUrl url;
        QString passed;
        bool reported;
    };
    // In the third case the expected record is one line with the space kept, so the path must
    // reach the opener as a single argument.
    const Case cases[] = {
        {"a browser took the page", 0, QUrl(QStringLiteral("http://h.example/help/tessaro/")),
         QStringLiteral("http://h.example/help/tessaro/\n"), false},
        {"no browser", 3, QUrl(QStringLiteral("http://h.example/help/tessaro/")),
         QStringLiteral("http://h.example/help/tessaro/\n"), true},
        {"no viewer for the file, whose name has a space", 4,
         QUrl::fromLocalFile(QStringLiteral("/opt/Tessaro App/license.txt")),
         QStringLiteral("/opt/Tessaro App/license.txt\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOpener opener(c.exitStatus);
        DesktopShell shell(opener.path());
        QList<QUrl> reported;
        shell.whenUnopened([&](const QUrl& url) { reported << url; });
        shell.openUrl(c.url);
        ASSERT_TRUE(testing::waitUntil([&] { return !opener.asked().isEmpty(); }));
        // The report, if any, follows the opener's end at once.
        testing::waitUntil([&] { return !reported.isEmpty(); }, 1000);
        // The wait just above is not asserted: when the opener succeeds no report ever comes, and
        // the wait simply runs out its limit of 1000 before these checks.
        EXPECT_EQ(opener.asked(), c.passed);
        EXPECT_EQ(reported, c.reported ? QList<QUrl>{c.url} : QList<QUrl>{});
    }
}

// The report is checked straight after openUrl with no waiting, so for a missing opener it has to
// be made during openUrl itself.
TEST(DesktopShell, AMissingOpenerWithNoOtherWayIsReported) {
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    qunsetenv("BROWSER");
    DesktopShell shell(QStringLiteral("no-such-opener"));
    QList<QUrl> reported;
    shell.whenUnopened([&](const QUrl& url) { reported << url; });
    const QUrl page(QStringLiteral("http://h.example/help/tessaro/"));
    shell.openUrl(page);
    // Restored for the tests that follow in the same process; BROWSER is put back only if it was
    // set, since qgetenv gives a null array for an unset variable.
    qputenv("PATH", path);
    if (!browser.isNull())
        qputenv("BROWSER", browser);
    EXPECT_EQ(reported, QList<QUrl>{page});
}

} // namespace
} // namespace tessaro::platform
