#include "platform/Paths.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::platform {
namespace {

// A real folder whose name is not valid UTF-8, as an old Latin-1 system or a copied archive
// leaves it; Qt alone would read its name as some other path.
class OddlyNamedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        folder = QFile::encodeName(root.path()) + "/caf\xe9 \xff\xfe";
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0) << errno;
        ASSERT_NE(QFile::encodeName(QFile::decodeName(folder)), folder)
            << "the name must be one that Qt cannot keep";
    }

    QTemporaryDir root;
    QByteArray folder;
};

bool existsAsBytes(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0;
}

TEST_F(OddlyNamedFolder, TheOpenableNameReachesTheFolderForReadingAndWholeWrites) {
    const QString name = openablePath(folder);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(openablePath(folder), name) << "one descriptor per folder";

    ASSERT_TRUE(writeFileWhole(name + QStringLiteral("/settings.ini"), "[Settings]\nLeft=5\n"));
    EXPECT_TRUE(existsAsBytes(folder + "/settings.ini"));
    EXPECT_FALSE(existsAsBytes(QFile::encodeName(QFile::decodeName(folder)) + "/settings.ini"));
    QFile file(name + QStringLiteral("/settings.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Settings]\nLeft=5\n"));

    EXPECT_EQ(pathBytes(name), folder);
    EXPECT_EQ(pathBytes(name + QStringLiteral("/start.sh")), folder + "/start.sh");
}

TEST_F(OddlyNamedFolder, NamesThatDecodeStayAsTheyAre) {
    const QByteArray plain = QFile::encodeName(root.path()) + "/caf\xc3\xa9";
    ASSERT_EQ(::mkdir(plain.constData(), 0700), 0);
    const QString name = openablePath(plain);
    EXPECT_EQ(name, root.path() + QStringLiteral("/caf\u00e9"));
    EXPECT_EQ(pathBytes(name), plain);
    EXPECT_EQ(openablePath(folder + "/no such file"), QString());
}

TEST(ExecutablePath, ComesFromTheKernelByteForByte) {
    char link[4096];
    const ssize_t length = ::readlink("/proc/self/exe", link, sizeof link);
    ASSERT_GT(length, 0);
    EXPECT_EQ(executablePathBytes(), QByteArray(link, length));
    // This test's own folder has a plain name, so it is the name Qt knows it by.
    EXPECT_EQ(executableFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(executableFile(), QCoreApplication::applicationFilePath());
}

} // namespace
} // namespace tessaro::platform
