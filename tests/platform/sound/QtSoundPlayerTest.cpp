// The real media player, heard by nobody: a PulseAudio server of the test's own with a null
// sink stands in for the sound card.
#include "platform/desktop/QtSoundPlayer.h"

#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>

namespace tessaro {
namespace {

using platform::QtSoundPlayer;
using platform::SoundError;
using testing::spinFor;
using testing::waitUntil;

// chime.mp3 is data/break.wav made small: lame -b 32 --resample 22.05 -m m.
QString testData(const char16_t* name) {
    return qEnvironmentVariable("TESSARO_TEST_DATA") + u'/' + QString::fromUtf16(name);
}

// One pulseaudio server serves the whole test program. HOME, XDG_RUNTIME_DIR and
// PULSE_RUNTIME_PATH point into the temporary folder, so the server's runtime and home files land
// there and not in the user's own.
class NullSinkEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        const QString socket = folder_.filePath(QStringLiteral("native"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder_.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"),
                           folder_.filePath(QStringLiteral("run")));
        server_.setProcessEnvironment(environment);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -n skips the default script, so only the two loaded modules exist: a null sink named
        // tessaro_null, and a unix socket at folder/native that accepts anonymous clients.
        // --exit-idle-time=-1 keeps the server alive through the quiet spells between tests.
        server_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("--log-level=error"),
                       QStringLiteral("--load=module-null-sink sink_name=tessaro_null"),
                       QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 "
                                      "socket=") +
                           socket});
        ASSERT_TRUE(server_.waitForStarted()) << "pulseaudio could not be started";
        // waitForStarted only means the process runs. The socket file appears once the protocol
        // module has loaded, so this waits up to 10 s for it before any client may connect.
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(socket); }, 10000))
            << "pulseaudio did not open its socket";
        // Read by Qt Multimedia and GStreamer when they first connect, which is later.
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toUtf8());
    }
    void TearDown() override {
        server_.terminate();
        server_.waitForFinished();
    }

private:
    QTemporaryDir folder_;
    QProcess server_;
};

// Registered during static initialisation, gtest owns the environment and calls SetUp before the
// first test and TearDown after the last.
const auto* const kNullSink = ::testing::AddGlobalTestEnvironment(new NullSinkEnvironment);

class RealPlayerTest : public ::testing::Test {
protected:
    // Every media status is recorded, and each entry into PlayingState is counted. Tests can then
    // check that EndOfMedia arrived and that one play starts the player exactly once.
    RealPlayerTest() {
        QObject::connect(&player.mediaPlayer(), &QMediaPlayer::mediaStatusChanged,
                         [this](QMediaPlayer::MediaStatus status) { statuses << status; });
        QObject::connect(&player.mediaPlayer(), &QMediaPlayer::playbackStateChanged,
                         [this](QMediaPlayer::PlaybackState state) {
                             if (state == QMediaPlayer::PlayingState)
                                 ++startedPlaying;
                         });
    }

    int beeps = 0;
    // Declared after beeps, so the counter is initialised before the player that calls back into
    // it.
    QtSoundPlayer player{[this] { ++beeps; }};
    QList<QMediaPlayer::MediaStatus> statuses;
    int startedPlaying = 0;
};

TEST_F(RealPlayerTest, PlaysWaveAndMp3FilesToTheirEnd) {
    for (const QString& file : {testData(u"../../data/break.wav"), testData(u"chime.mp3")}) {
        SCOPED_TRACE(file.toStdString());
        statuses.clear();
        startedPlaying = 0;
        player.play(file);
        EXPECT_TRUE(waitUntil([&] { return player.isPlaying(); }, 5000));
        EXPECT_EQ(startedPlaying, 1);
        ASSERT_TRUE(waitUntil([&] { return statuses.contains(QMediaPlayer::EndOfMedia); }, 10000))
            << player.mediaPlayer().errorString().toStdString();
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(player.mediaPlayer().error(), QMediaPlayer::NoError);
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(RealPlayerTest, PlayingAgainStartsFromTheBeginningAndStopStops) {
    player.play(testData(u"chime.mp3"));
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying(); }, 5000));
    spinFor(300);
    player.play(testData(u"chime.mp3"));
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying(); }, 5000));
    // The first play has run 300 ms, so a position under 250 ms shows that the second play
    // restarted the file rather than carrying on.
    EXPECT_LT(player.mediaPlayer().position(), 250);
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    player.close();
    EXPECT_TRUE(player.mediaPlayer().source().isEmpty());
}

TEST(RealPlayerBeforeAnySound, IsQuietAndStopAndCloseDoNothing) {
    QtSoundPlayer player{[] { FAIL() << "no beep expected"; }};
    EXPECT_FALSE(player.isPlaying());
    player.stop();
    player.close();
    EXPECT_FALSE(player.isPlaying());
}

// A missing file, or an empty name that ends in a slash and so names a folder, throws SoundError
// at once, before any beep.
TEST_F(RealPlayerTest, AFileThatCannotBeOpenedRaisesAndOneThatCannotBePlayedBeeps) {
    EXPECT_THROW(player.play(testData(u"no-such-sound.mp3")), SoundError);
    EXPECT_THROW(player.play(testData(u"")), SoundError);
    EXPECT_EQ(beeps, 0);

    QTemporaryDir folder;
    QFile notSound(folder.filePath(QStringLiteral("notes.mp3")));
    ASSERT_TRUE(notSound.open(QIODevice::WriteOnly));
    notSound.write("these are notes, not sounds\n");
    notSound.close();
    // The text file opens, so play does not throw. The media player fails on it later, and that
    // failure must beep. The 200 ms spin afterwards checks that it beeps only once.
    player.play(notSound.fileName());
    EXPECT_TRUE(waitUntil([&] { return beeps == 1; }, 10000));
    spinFor(200);
    EXPECT_EQ(beeps, 1);
}

TEST_F(RealPlayerTest, TheDefaultWavePlaysBesideThePlayerAndAMissingOneBeeps) {
    player.playDefault(testData(u"../../data/break.wav"));
    spinFor(500);
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(player.isPlaying());
    player.playDefault(testData(u"no-such/break.wav"));
    EXPECT_EQ(beeps, 1);
}

} // namespace
} // namespace tessaro
