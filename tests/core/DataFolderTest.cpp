/*
 * Checks where the program keeps its data. locateApp looks for the share folder one level above
 * the program's folder: if it is there the program counts as installed, and otherwise the
 * program's own folder holds its resources. chooseDataFolder then gives the program's folder,
 * ending in a slash, when the program is not installed and a probe can write there, and otherwise
 * makes and returns the per-user folder under the config base. Each test builds app/bin and
 * home/.config inside a fresh temporary folder, so nothing outside it is touched.
 */
#include "core/DataFolder.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tessaro {
namespace {

class DataFolderTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test starts from an empty tree that
    // QTemporaryDir deletes when the fixture goes.
    DataFolderTest() {
        QDir root(tree.path());
        root.mkpath(QStringLiteral("app/bin"));
        root.mkpath(QStringLiteral("home/.config"));
    }
    QString exeFolder() const { return tree.filePath(QStringLiteral("app/bin")); }
    QString configBase() const { return tree.filePath(QStringLiteral("home/.config")); }
    QString perUserFolder() const { return configBase() + QStringLiteral("/QUELIMA/Tessaro/"); }

    // Uses the real writability probe, so these tests make and delete real files; the test of
    // unknown folders passes its own recording probe instead.
    QString choose(const AppLocations& locations) {
        return chooseDataFolder(locations, configBase(), QStringLiteral("QUELIMA"),
                                QStringLiteral("Tessaro"), platform::isFolderWritable);
    }

    QTemporaryDir tree;
};

TEST_F(DataFolderTest, AWritablePortableFolderKeepsTheFilesNextToTheProgram) {
    const AppLocations locations = locateApp(exeFolder(), QStringLiteral("../share/tessaro"));
    EXPECT_FALSE(locations.installed);
    EXPECT_EQ(locations.resourceFolder, exeFolder());
    EXPECT_EQ(choose(locations), exeFolder() + u'/');
    // The probe file is gone again and no per-user folder was made.
    EXPECT_FALSE(QFile::exists(exeFolder() + QStringLiteral("/chk.tmp")));
    EXPECT_FALSE(QFileInfo::exists(configBase() + QStringLiteral("/QUELIMA")));
}

TEST_F(DataFolderTest, AnExistingProbeFileSendsTheFilesToThePerUserFolder) {
    // A chk.tmp that already exists makes the probe fail, so the choice falls back to the per-user
    // folder, which is created on the way.
    QFile probe(exeFolder() + QStringLiteral("/chk.tmp"));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    probe.close();
    EXPECT_EQ(choose(locateApp(exeFolder(), QStringLiteral("../share/tessaro"))), perUserFolder());
    EXPECT_TRUE(QFileInfo(perUserFolder()).isDir());
    // Someone else's file is left alone.
    EXPECT_TRUE(QFile::exists(exeFolder() + QStringLiteral("/chk.tmp")));
}

TEST_F(DataFolderTest, AnInstalledProgramAlwaysUsesThePerUserFolderAndFindsItsData) {
    // Making the share folder one level above bin is what turns the program into an installed one;
    // the resource folder comes back with the ".." cleaned out.
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("app/share/tessaro")));
    const AppLocations locations = locateApp(exeFolder(), QStringLiteral("../share/tessaro"));
    EXPECT_TRUE(locations.installed);
    EXPECT_EQ(locations.resourceFolder,
              QDir::cleanPath(tree.filePath(QStringLiteral("app/share/tessaro"))));
    EXPECT_EQ(choose(locations), perUserFolder());
}

TEST_F(DataFolderTest, AnUnwritableFolderFailsTheProbe) {
    EXPECT_TRUE(platform::isFolderWritable(exeFolder()));
    EXPECT_FALSE(platform::isFolderWritable(tree.filePath(QStringLiteral("no/such/folder"))));
    // Names a program folder that does not exist, so the real probe fails and the per-user folder
    // is chosen even though the program is not installed.
    const AppLocations locations{tree.filePath(QStringLiteral("no/such/folder")), {}, false};
    EXPECT_EQ(choose(locations), perUserFolder());
}

TEST_F(DataFolderTest, AnUnknownProgramFolderIsNeverTheCurrentOrTheRootFolder) {
    // An empty name, "." and a relative name would each resolve against the current folder. The
    // probe says yes to everything, so only an empty record proves none of them was tried.
    for (const QString& folder : {QString(), QStringLiteral("."), QStringLiteral("bin")}) {
        SCOPED_TRACE(folder.toStdString());
        QStringList probed;
        const QString chosen = chooseDataFolder(
            AppLocations{folder, folder, false}, configBase(), QStringLiteral("QUELIMA"),
            QStringLiteral("Tessaro"), [&probed](const QString& candidate) {
                probed << candidate;
                return true;
            });
        EXPECT_EQ(chosen, perUserFolder());
        EXPECT_TRUE(probed.isEmpty()) << probed.join(u' ').toStdString();
    }
}

TEST(PerUserConfigFolder, PrefersAnAbsoluteXdgConfigHome) {
    struct Case {
        const char* configHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/tmp/cfg", "/home/ann", "/tmp/cfg"},
        {"/tmp/cfg/", "/home/ann", "/tmp/cfg"},
        {"", "/home/ann", "/home/ann/.config"},
        // A relative XDG_CONFIG_HOME is invalid and ignored.
        {"relative/cfg", "/home/ann", "/home/ann/.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configHome);
        // Stands in for the environment: it answers the two names each case sets and gives an
        // empty string for any other name.
        const auto environment = [&](const char* name) {
            return QString::fromUtf8(qstrcmp(name, "XDG_CONFIG_HOME") == 0 ? c.configHome
                                     : qstrcmp(name, "HOME") == 0          ? c.home
                                                                           : "");
        };
        EXPECT_EQ(platform::perUserConfigFolder(environment), QString::fromUtf8(c.expected));
    }
}

} // namespace
} // namespace tessaro
