// The real sounds, played by the real helper program and heard by nobody: a PulseAudio server
// of the test's own with a null sink stands in for the sound card, and a recording of that
// sink's monitor tells whether anything reached it.
#include "platform/desktop/HelperSoundPlayer.h"

#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace tessaro {
namespace {

using platform::HelperSoundPlayer;
using platform::SoundError;
using testing::spinFor;
using testing::waitUntil;

const QString kHelper = QStringLiteral(TESSARO_HELPER);

// chime.mp3 is data/break.wav made small: lame -b 32 --resample 22.05 -m m.
QString testData(const char16_t* name) {
    return qEnvironmentVariable("TESSARO_TEST_DATA") + u'/' + QString::fromUtf16(name);
}

QString pulseServer;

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
        server_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("--log-level=error"),
                       QStringLiteral("--load=module-null-sink sink_name=tessaro_null"),
                       QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 "
                                      "socket=") +
                           socket});
        ASSERT_TRUE(server_.waitForStarted()) << "pulseaudio could not be started";
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(socket); }, 10000))
            << "pulseaudio did not open its socket";
        // Read by the helper, and by Qt Multimedia in it, when they connect.
        pulseServer = QStringLiteral("unix:") + socket;
        qputenv("PULSE_SERVER", pulseServer.toUtf8());
    }
    void TearDown() override {
        server_.terminate();
        server_.waitForFinished();
    }

private:
    QTemporaryDir folder_;
    QProcess server_;
};

const auto* const kNullSink = ::testing::AddGlobalTestEnvironment(new NullSinkEnvironment);

// Records the null sink's monitor for as long as it lives.
class SinkRecording {
public:
    SinkRecording() {
        recorder_.start(QStringLiteral("parec"),
                        {QStringLiteral("--server=") + pulseServer,
                         QStringLiteral("--device=tessaro_null.monitor"), QStringLiteral("--raw"),
                         QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                         QStringLiteral("--rate=22050"), QStringLiteral("--latency-msec=20")});
        started_ = recorder_.waitForStarted();
        // parec connects after it has started; sounds made before that would go unheard.
        spinFor(300);
    }
    ~SinkRecording() {
        recorder_.kill();
        recorder_.waitForFinished();
    }
    // Whether any sample so far was louder than the faintest hiss.
    bool heardSomething() {
        samples_ += recorder_.readAllStandardOutput();
        const auto* values = reinterpret_cast<const qint16*>(samples_.constData());
        for (qsizetype i = 0; i < samples_.size() / 2; ++i) {
            if (std::abs(values[i]) > 500)
                return true;
        }
        return false;
    }
    bool started() const { return started_; }

private:
    QProcess recorder_;
    QByteArray samples_;
    bool started_ = false;
};

class HelperSoundTest : public ::testing::Test {
protected:
    int bells = 0;
    HelperSoundPlayer player{kHelper, [this] { ++bells; }};
};

TEST_F(HelperSoundTest, PlaysWaveAndMp3FilesToTheirEndThroughTheAudioDevice) {
    for (const QString& file : {testData(u"../../data/break.wav"), testData(u"chime.mp3")}) {
        SCOPED_TRACE(file.toStdString());
        SinkRecording recording;
        ASSERT_TRUE(recording.started());
        player.play(file);
        EXPECT_TRUE(player.isPlaying());
        EXPECT_TRUE(waitUntil([&] { return recording.heardSomething(); }, 10000));
        EXPECT_TRUE(waitUntil([&] { return !player.isPlaying(); }, 15000));
    }
    EXPECT_EQ(bells, 0);
}

TEST_F(HelperSoundTest, PlayingAgainReplacesTheSoundAndStopStops) {
    player.play(testData(u"chime.mp3"));
    ASSERT_TRUE(player.isPlaying());
    player.play(testData(u"chime.mp3"));
    ASSERT_TRUE(player.isPlaying());
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    player.play(testData(u"chime.mp3"));
    player.close();
    EXPECT_FALSE(player.isPlaying());
    spinFor(300);
    EXPECT_EQ(bells, 0);
}

TEST(HelperSoundBeforeAnySound, IsQuietAndStopAndCloseDoNothing) {
    HelperSoundPlayer player{kHelper, [] { FAIL() << "no bell expected"; }};
    EXPECT_FALSE(player.isPlaying());
    player.stop();
    player.close();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(HelperSoundTest, AFileThatCannotBeOpenedRaisesAndOneThatIsNoSoundChimes) {
    EXPECT_THROW(player.play(testData(u"no-such-sound.mp3")), SoundError);
    EXPECT_THROW(player.play(testData(u"")), SoundError);

    QTemporaryDir folder;
    // A pipe would block the open until a writer came: it is refused at once instead.
    const QString pipe = folder.filePath(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_THROW(player.play(pipe), SoundError);

    QFile notSound(folder.filePath(QStringLiteral("notes.mp3")));
    ASSERT_TRUE(notSound.open(QIODevice::WriteOnly));
    notSound.write("these are notes, not sounds\n");
    notSound.close();
    SinkRecording recording;
    ASSERT_TRUE(recording.started());
    player.play(notSound.fileName());
    EXPECT_TRUE(waitUntil([&] { return recording.heardSomething(); }, 10000));
    EXPECT_EQ(bells, 0);
}

// The display's bell is silent on most desktops: a missing default wave sounds the built-in
// chime through the audio device instead.
TEST_F(HelperSoundTest, TheDefaultWaveOrTheChimeInItsPlacePlaysThroughTheAudioDevice) {
    for (const QString& wave :
         {testData(u"../../data/break.wav"), testData(u"no-such/break.wav")}) {
        SCOPED_TRACE(wave.toStdString());
        SinkRecording recording;
        ASSERT_TRUE(recording.started());
        player.playDefault(wave);
        EXPECT_TRUE(waitUntil([&] { return recording.heardSomething(); }, 10000));
    }
    SinkRecording recording;
    player.beep();
    EXPECT_TRUE(waitUntil([&] { return recording.heardSomething(); }, 10000));
    EXPECT_EQ(bells, 0);
}

TEST_F(HelperSoundTest, TheDefaultWavePlaysBesideTheMediaPlayer) {
    player.play(testData(u"chime.mp3"));
    player.playDefault(testData(u"../../data/break.wav"));
    EXPECT_TRUE(player.isPlaying());
    player.stop();
}

// Without an audio device, or without the helper, the bell is all there is.
TEST(HelperSoundWithoutAudio, RingsTheBell) {
    int bells = 0;
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/tessaro-no-audio");
    {
        HelperSoundPlayer player{kHelper, [&] { ++bells; }};
        player.playDefault(testData(u"no-such/break.wav"));
        EXPECT_TRUE(waitUntil([&] { return bells == 1; }, 10000));
        player.beep();
        EXPECT_TRUE(waitUntil([&] { return bells == 2; }, 10000));
    }
    qputenv("PULSE_SERVER", server);

    HelperSoundPlayer missing{u"/nonexistent/tessaro-helper"_qs, [&] { ++bells; }};
    missing.beep();
    EXPECT_TRUE(waitUntil([&] { return bells == 3; }, 10000));
}

} // namespace
} // namespace tessaro
