/*
 * Tests for CheckStateFile, which keeps the update check's small set of named values in a file,
 * and for checkStateFilePath, which picks where that file lives. What one object writes must be
 * read back by the next one. A named pipe in the file's place must be neither blocked on nor
 * replaced. The folder follows an absolute XDG_STATE_HOME and otherwise falls back to a folder
 * under HOME. A write that cannot reach the file must report false. ScopedEnvironment lets the
 * path test change variables without leaking them into later tests.
 */
#include "online/CheckStateFile.h"

#include "support/PipeGuard.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace tessaro {
namespace {

// The path's folders do not exist yet, so the writes succeed only if the writer creates them. The
// writer lives in its own block, so it is gone before the reader is built. A key never written
// reads as nullopt, not as an empty string.
TEST(CheckStateFileTest, KeepsWhatItWritesForTheNextReader) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"QUELIMA/Tessaro/update-check.ini"_qs);
    {
        CheckStateFile state(path);
        EXPECT_TRUE(state.writeString(u"HowMany"_qs, u"3"_qs));
        EXPECT_TRUE(state.writeString(u"LastUpdateCheck"_qs, u"16.12.26"_qs));
    }
    const CheckStateFile reader(path);
    EXPECT_EQ(reader.readString(u"HowMany"_qs), u"3"_qs);
    EXPECT_EQ(reader.readString(u"LastUpdateCheck"_qs), u"16.12.26"_qs);
    EXPECT_EQ(reader.readString(u"ShowUpdate"_qs), std::nullopt);
}

// A pipe in the file's place (left there by a mistake or on purpose) must not hold the update
// check for ever: nothing is read from it, nothing written to it, and it stays a pipe.
TEST(CheckStateFileTest, APipeInTheFilesPlaceIsNeitherWaitedOnNorReplaced) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"update-check.ini"_qs);
    // The reading and the writing happen inside pipe.run, and the test takes from it the pair that
    // the lambda returns.
    testing::PipeGuard pipe(path);
    ASSERT_TRUE(pipe.made());
    const auto [read, written] = pipe.run([&] {
        CheckStateFile state(path);
        return std::pair(state.readString(u"ShowUpdate"_qs),
                         state.writeString(u"HowMany"_qs, u"1"_qs));
    });
    EXPECT_EQ(read, std::nullopt);
    EXPECT_FALSE(written);
    EXPECT_TRUE(pipe.stillAPipe());
}

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment {
public:
    // had_ records whether the variable was set at all, since an unset variable and an empty one
    // differ. The destructor either puts old_ back or removes the variable. name_ keeps only the
    // pointer, so the name passed in must outlive the object; string literals do.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// HOME points at a fresh temporary folder so the fallback path is known in advance. Each case sets
// XDG_STATE_HOME for one pass of the loop only. An empty or relative value falls back to
// .local/state under HOME, and only an absolute value is used as given.
TEST(CheckStateFileTest, StateFolderFollowsAnAbsoluteXdgStateHomeAndIgnoresARelativeOne) {
    QTemporaryDir home;
    const ScopedEnvironment homeVariable("HOME", QFile::encodeName(home.path()));
    const QString underHome = home.path() + u"/.local/state/QUELIMA/Tessaro/update-check.ini"_qs;
    const struct {
        QByteArray stateHome;
        QString expected;
    } cases[] = {
        {"", underHome},
        {"/var/tmp/state", u"/var/tmp/state/QUELIMA/Tessaro/update-check.ini"_qs},
        // Relative to wherever the program happened to be started: not a place to keep state.
        {"state", underHome},
        {"./state", underHome},
    };
    for (const auto& each : cases) {
        const ScopedEnvironment stateHome("XDG_STATE_HOME", each.stateHome);
        EXPECT_EQ(checkStateFilePath(u"QUELIMA"_qs, u"Tessaro"_qs), each.expected)
            << "XDG_STATE_HOME=" << each.stateHome.constData();
    }
}

// One way to make the state file's place unusable for writing.
struct UnusableCase {
    const char* name;
    // Makes the place unusable; false when it cannot be made so here.
    std::function<bool(const QString& folder, const QString& file)> spoil;
};

class UnusableStateTest : public ::testing::TestWithParam<UnusableCase> {};

// The state folder is made before each spoil runs, so every spoil starts from the same existing
// folder. A case that cannot be set up here is skipped rather than failed.
TEST_P(UnusableStateTest, AWriteThatDoesNotReachTheFileSaysSo) {
    QTemporaryDir folder;
    const QString file = folder.filePath(u"state/update-check.ini"_qs);
    ASSERT_TRUE(QDir().mkpath(folder.filePath(u"state"_qs)));
    if (!GetParam().spoil(folder.filePath(u"state"_qs), file))
        GTEST_SKIP() << "cannot be made unusable for this user";
    CheckStateFile state(file);
    EXPECT_FALSE(state.writeString(u"HowMany"_qs, u"1"_qs));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableStateTest,
    ::testing::Values(UnusableCase{"folder_in_place",
                                   [](const QString&, const QString& file) {
                                       // A folder now stands at the file's own path, so the path
                                       // cannot be opened as a file.
                                       return QDir().mkpath(file);
                                   }},
                      UnusableCase{"file_in_place_of_the_folder",
                                   [](const QString& folder, const QString&) {
                                       // The folder is removed and an empty plain file is made at
                                       // its path, so the state file's parent is not a folder.
                                       QFile plain(folder);
                                       return QDir(folder).removeRecursively() &&
                                              plain.open(QIODevice::WriteOnly);
                                   }},
                      UnusableCase{"read_only_file",
                                   [](const QString&, const QString& file) {
                                       // The file is written first, so it exists with content
                                       // before its write permission is taken away.
                                       QFile plain(file);
                                       if (!plain.open(QIODevice::WriteOnly))
                                           return false;
                                       plain.write("[Settings]\nShowUpdate=0\n");
                                       plain.close();
                                       // Root writes read-only files all the same.
                                       return geteuid() != 0 &&
                                              plain.setPermissions(QFileDevice::ReadOwner |
                                                                   QFileDevice::ReadUser);
                                   }}),
    [](const ::testing::TestParamInfo<UnusableCase>& param) { return param.param.name; });

} // namespace
} // namespace tessaro
