/*
 * Builds a plain file, an empty file, a folder, a pipe with no writer, and links to the plain file
 * and to the pipe in a temporary folder. It then checks that readRegularFile reads only regular
 * files and follows links to them. Every other case must give Missing or Unreadable with empty
 * bytes.
 */
#include "platform/RegularFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace tessaro::platform {
namespace {

TEST(RegularFile, OnlyARegularFileIsRead) {
    QTemporaryDir folder;
    const auto path = [&](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
    {
        QFile file(path("plain"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The CR LF must come back as the same bytes, so reading must not convert line endings.
        file.write("a\r\nb");
    }
    QFile(path("empty")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    // A pipe with no writer: opening it the ordinary way waits for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("plain"), path("link")));
    ASSERT_TRUE(QFile::link(path("pipe"), path("link-to-pipe")));

    using Status = FileContents::Status;
    struct Case {
        const char* name;
        Status status;
        QByteArray bytes;
    } cases[] = {
        {"plain", Status::Read, "a\r\nb"},        {"empty", Status::Read, {}},
        {"link", Status::Read, "a\r\nb"},         {"missing", Status::Missing, {}},
        {"folder", Status::Unreadable, {}},       {"pipe", Status::Unreadable, {}},
        {"link-to-pipe", Status::Unreadable, {}}, {"/dev/zero", Status::Unreadable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name starting with a slash, such as /dev/zero, is used as it is; the others are looked
        // up in the temporary folder.
        const QString name = c.name[0] == '/' ? QString::fromLatin1(c.name) : path(c.name);
        const FileContents contents = readRegularFile(name);
        EXPECT_EQ(contents.status, c.status);
        EXPECT_EQ(contents.bytes, c.bytes);
    }
}

} // namespace
} // namespace tessaro::platform
