#include "platform/AtomicFile.h"

#include "support/FullDisk.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessaro::platform {
namespace {

QByteArray readAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void writeAll(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Runs `step` as a user without privileges: root may write any file, whatever its permissions
// say, so a test of what a user may not write runs it in a child that has given root up.
bool asUnprivilegedUser(const std::function<bool()>& step) {
    if (::geteuid() != 0)
        return step();
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        ::_exit(step() ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not become an unprivileged user";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(AtomicFile, AFileTheUserMayNotWriteIsLeftAsItIs) {
    QTemporaryDir folder;
    // The folder is the user's to write in; only the file is protected.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString target = folder.filePath(QStringLiteral("settings.ini"));
    const QByteArray old = "[Settings]\nMinutes=20\n";
    writeAll(target, old);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);

    EXPECT_FALSE(asUnprivilegedUser(
        [&] { return writeFileWhole(target, old + "Left=10\nTop=20\nWidth=1\nHeight=2\n"); }));
    EXPECT_EQ(readAll(target), old);
    QFileInfo info(target);
    EXPECT_EQ(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("settings.ini")});

    // Writable again, the same user's write goes through.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0666), 0);
    EXPECT_TRUE(asUnprivilegedUser([&] { return writeFileWhole(target, old + "Left=10\n"); }));
    EXPECT_EQ(readAll(target), old + "Left=10\n");
}

TEST(AtomicFile, AFullDiskLeavesTheOldFileByteForByteAndSaysSo) {
    testing::FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    SCOPED_TRACE(disk.kind());
    const QString target = disk.filePath(QStringLiteral("settings.ini"));
    // Almost a page, so the new file cannot fit wherever the old one did.
    const QByteArray old = "[Settings]\r\nSound=" + QByteArray(4000, 'a') + "\r\n";
    writeAll(target, old);
    disk.fill();

    // Small enough to sit in a write buffer until the end, large enough not to fit anywhere.
    const QByteArray next = old + QByteArray(200, 'b');
    EXPECT_FALSE(writeFileWhole(target, next));
    EXPECT_EQ(readAll(target), old);
    // Nothing half-written is left lying about either.
    EXPECT_EQ(entries(disk.filePath(QString())).filter(QStringLiteral("settings")),
              QStringList{QStringLiteral("settings.ini")});

    // With room again the same write goes through: the failure was the disk, not the call.
    disk.makeRoom();
    EXPECT_TRUE(writeFileWhole(target, next));
    EXPECT_EQ(readAll(target), next);
}

TEST(AtomicFile, ReplacesWholeKeepsPermissionsAndFollowsLinks) {
    QTemporaryDir folder;
    const QString real = folder.filePath(QStringLiteral("real.ini"));
    const QString link = folder.filePath(QStringLiteral("settings.ini"));
    writeAll(real, "old contents that are longer than the new ones");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));

    ASSERT_TRUE(writeFileWhole(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), QByteArray("new"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(folder.path()),
              (QStringList{QStringLiteral("real.ini"), QStringLiteral("settings.ini")}));
}

TEST(AtomicFile, AFolderThatCannotTakeTheFileFails) {
    QTemporaryDir folder;
    EXPECT_FALSE(writeFileWhole(folder.filePath(QStringLiteral("missing/settings.ini")), "x"));
    // A folder in the file's place stays.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("settings.ini")));
    EXPECT_FALSE(writeFileWhole(folder.filePath(QStringLiteral("settings.ini")), "x"));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("settings.ini"))).isDir());
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("settings.ini")});
}

} // namespace
} // namespace tessaro::platform
