#include "platform/AtomicFile.h"

#include "support/FullDisk.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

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
