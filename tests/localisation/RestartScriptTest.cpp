/*
 * Tests the three restart-script helpers: shellQuoted wraps text in single quotes,
 * restartScriptText builds a /bin/sh script that sleeps then execs the quoted program, and
 * restartScriptPath puts start.sh in a data folder. The first three tests compare exact strings.
 * The last two write an executable stub and the script to disk, run the script under /bin/sh
 * through QProcess, and read back the path the stub recorded in a marker file, so a match shows
 * the shell reached exactly that file.
 */
#include "localisation/RestartScript.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace tessaro {
namespace {

// Each case pairs an input with its exact quoted form: the text goes inside single quotes and
// every ' in it becomes '\'' (close, escaped quote, reopen), so o'neil gives 'o'\''neil' and the
// empty text gives ''.
TEST(RestartScript, ShellQuotingKeepsEveryCharacterLiteral) {
    struct Case {
        QString text;
        QString quoted;
    };
    const Case cases[] = {
        {u""_qs, u"''"_qs},
        {u"/opt/tessaro/tessaro"_qs, u"'/opt/tessaro/tessaro'"_qs},
        {u"/home/a b/tessaro"_qs, u"'/home/a b/tessaro'"_qs},
        {u"/home/o'neil/x"_qs, u"'/home/o'\\''neil/x'"_qs},
        {u"''"_qs, u"''\\'''\\'''"_qs},
        // Nothing but the single quote is special inside single quotes.
        {u"$HOME `id` $(id) \\ \"q\" * ~ ; & |"_qs, u"'$HOME `id` $(id) \\ \"q\" * ~ ; & |'"_qs},
        {u"line\nbreak"_qs, u"'line\nbreak'"_qs},
        {u"/\u00fcber/\u65e5\u672c"_qs, u"'/\u00fcber/\u65e5\u672c'"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shellQuoted(c.text), c.quoted) << c.text.toStdString();
}

TEST(RestartScript, ScriptWaitsThenReplacesItselfWithTheProgram) {
    // The expected script is raw bytes: the path is written as UTF-8 and quoted as above, and exec
    // makes the shell process become the program after the one-second sleep instead of waiting for
    // it.
    EXPECT_EQ(restartScriptText(u"/opt/T\u00e9ssaro App/it's/tessaro"_qs),
              QByteArray("#!/bin/sh\n"
                         "# This file was created automatically to restart the program.\n"
                         "# It is safe to delete this file.\n"
                         "sleep 1\n"
                         "exec '/opt/T\xc3\xa9ssaro App/it'\\''s/tessaro'\n"));
}

TEST(RestartScript, GoesIntoTheDataFolderWithOrWithoutItsSeparator) {
    // With a trailing separator no second slash is added; without one, a slash goes before
    // start.sh.
    EXPECT_EQ(restartScriptPath(u"/home/u/.config/QUELIMA/Tessaro/"_qs),
              u"/home/u/.config/QUELIMA/Tessaro/start.sh"_qs);
    EXPECT_EQ(restartScriptPath(u"/opt/tessaro"_qs), u"/opt/tessaro/start.sh"_qs);
}

// The script really run by the shell, for a program whose path holds every character that
// could make the shell run something else; the program records the path it was started as.
TEST(RestartScript, TheShellStartsExactlyTheProgramWhateverItsPath) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Every shell-special character is in one folder name: if the shell expanded or split any of
    // them, the path would change or a touch command would run and leave a file of that name.
    const QString folder =
        root.filePath(u"a b'c\"d$HOME\\e `touch pwned` $(touch pwned) ;touch pwned *~\nf"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString dataFolder = root.filePath(u"data"_qs);
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    const QString program = folder + u"/run 'me'.sh"_qs;
    const QString marker = root.filePath(u"marker"_qs);
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The stub writes $0, the path the shell started it by, into the marker, whose own path is
        // quoted the same way.
        file.write("#!/bin/sh\nprintf '%s' \"$0\" > " + shellQuoted(marker).toUtf8() + "\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QString script = restartScriptPath(dataFolder);
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(restartScriptText(program));
    }

    QProcess shell;
    shell.setWorkingDirectory(dataFolder);
    // The script is handed to /bin/sh as an argument, so it needs no execute bit of its own; the
    // 30-second wait ends the test instead of letting it hang.
    shell.start(u"/bin/sh"_qs, {script});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    QFile ran(marker);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly)) << "the program did not run";
    EXPECT_EQ(QString::fromUtf8(ran.readAll()), program);
    // Hidden entries and subfolders are searched too, so a file made by any touch in the folder
    // name is found wherever it landed.
    QDirIterator everything(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
    while (everything.hasNext()) {
        const QString entry = everything.next();
        EXPECT_NE(QFileInfo(entry).fileName(), u"pwned"_qs) << entry.toStdString();
    }
}

// A program in a folder whose name is not UTF-8, reached through the name this copy has for
// it: the script names it by its own bytes, since it runs on after this copy has ended.
TEST(RestartScript, AProgramInAFolderWhoseNameIsNotUtf8StartsByItsOwnBytes) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The folder is created from raw bytes through mkdir, so its name keeps bytes that are not
    // UTF-8.
    const QByteArray folderBytes = QFile::encodeName(root.path()) + "/\xff\xfe old";
    ASSERT_EQ(::mkdir(folderBytes.constData(), 0700), 0);
    const QString folder = platform::openablePath(folderBytes);
    ASSERT_FALSE(folder.isEmpty());
    const QString marker = root.filePath(u"marker"_qs);
    {
        QFile file(folder + u"/tessaro"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nprintf '%s' \"$0\" > " + shellQuoted(marker).toUtf8() + "\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray text = restartScriptText(folder + u"/tessaro"_qs);
    // The exec line must carry the folder's original bytes, not a re-encoding of the QString that
    // the test used to reach it.
    EXPECT_TRUE(text.endsWith("\nexec '" + folderBytes + "/tessaro'\n")) << text.toStdString();
    {
        QFile file(restartScriptPath(folder));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // As the language window starts it: the script from the working folder.
    QProcess shell;
    shell.setWorkingDirectory(folder);
    shell.start(u"/bin/sh"_qs, {u"./start.sh"_qs});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    QFile ran(marker);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly)) << "the program did not run";
    // Raw bytes are compared because the recorded $0 is not valid UTF-8.
    EXPECT_EQ(ran.readAll(), folderBytes + "/tessaro");
}

} // namespace
} // namespace tessaro
