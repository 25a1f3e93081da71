// The microphone, camera and screen share as the real sound and video servers show them, each
// server in a runtime folder of the test's own: PipeWire with WirePlumber (pw-record on a
// virtual microphone, on a speaker's monitor; PipeWire's video test source as a camera and a
// GStreamer video source stream as a screen cast, each watched by a GStreamer viewer), and
// PulseAudio alone with a null source and sink (parecord).
#include "platform/desktop/MediaCaptureSignals.h"

#include "platform/desktop/PlatformFactory.h"
#include "platform/hold/HoldTestSupport.h"
#include "platform/MediaCaptureReading.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace tessaro::platform {
namespace {

using testing::waitUntil;

// This is the empty reason list a source reports when nothing is in use.
const std::vector<HoldReason> kNothing = {};

// The parent folders are created first. An ASSERT inside a void helper returns only from the
// helper, so the caller carries on after a failed open.
void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// PulseAudio with a null sink and a null source, in a folder of its own.
class PulseAudioServer {
public:
    // HOME, XDG_RUNTIME_DIR and PULSE_RUNTIME_PATH all point inside folder_, keeping the server
    // out of any user session. With -n no default configuration loads, so the only modules are the
    // listed null sink, null source and anonymous unix socket at socket_.
    PulseAudioServer() {
        socket_ = folder_.filePath(QStringLiteral("native"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder_.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"),
                           folder_.filePath(QStringLiteral("run")));
        server_ = std::make_unique<TestProgram>(
            QStringLiteral("pulseaudio"),
            QStringList{
                QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                QStringLiteral("--log-level=error"),
                QStringLiteral("--load=module-null-sink sink_name=test_speaker"),
                QStringLiteral("--load=module-null-source source_name=test_mic"),
                QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") +
                    socket_},
            environment);
        // Readiness means the socket file appeared within 10 s. A server that fails to start shows
        // up only as isReady() being false.
        ready_ = waitUntil([&] { return QFile::exists(socket_); }, 10000);
    }

    bool isReady() const { return ready_; }
    QString log() { return server_->output(); }
    // What PULSE_SERVER says to reach it.
    QByteArray address() const { return QByteArray("unix:") + QFile::encodeName(socket_); }
    // TestProgram::stop resumes the process, terminates it, and kills it if it has not finished
    // after 5 s.
    void stop() { server_->stop(); }

private:
    QTemporaryDir folder_;
    QString socket_;
    std::unique_ptr<TestProgram> server_;
    bool ready_ = false;
};

// PipeWire and WirePlumber for the whole suite, kept from the machine's sound cards, cameras
// and Bluetooth, with PipeWire's video test source made available.
class PipeWireSession {
public:
    // The config snippets load PipeWire's videotestsrc plug-in and turn off WirePlumber's ALSA,
    // V4L2, libcamera and Bluetooth monitors. That way the graph holds only the nodes the test
    // makes.
    PipeWireSession() {
        const QString config = folder_.filePath(QStringLiteral("config"));
        writeFile(config + QStringLiteral("/pipewire/pipewire.conf.d/video-test-source.conf"),
                  "context.spa-libs = {\n    videotestsrc = videotestsrc/libspa-videotestsrc\n}\n");
        writeFile(config + QStringLiteral("/wireplumber/main.lua.d/60-no-devices.lua"),
                  "alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\n"
                  "libcamera_monitor.enabled = false\n");
        writeFile(config + QStringLiteral("/wireplumber/bluetooth.lua.d/60-no-devices.lua"),
                  "bluez_monitor.enabled = false\n");
        runtime_ = folder_.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime_);
        QFile::setPermissions(runtime_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The tools the test runs and the probe under test find the server through this.
        qputenv("PIPEWIRE_RUNTIME_DIR", QFile::encodeName(runtime_));
        // PIPEWIRE_REMOTE is unset so that clients connect to the default pipewire-0 socket under
        // PIPEWIRE_RUNTIME_DIR rather than to a remote named in the inherited environment.
        qunsetenv("PIPEWIRE_REMOTE");

        // systemEnvironment is read after the qputenv above, so the daemons started below also see
        // PIPEWIRE_RUNTIME_DIR.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_STATE_HOME"),
                           folder_.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
        pipeWire_ =
            std::make_unique<TestProgram>(QStringLiteral("pipewire"), QStringList{}, environment);
        const QString socket = runtime_ + QStringLiteral("/pipewire-0");
        ready_ = waitUntil([&] { return QFile::exists(socket); }, 10000);
        // WirePlumber is started only after the pipewire-0 socket check, whether or not that wait
        // succeeded.
        wirePlumber_ = std::make_unique<TestProgram>(QStringLiteral("wireplumber"), QStringList{},
                                                     environment);
        // The && chain short-circuits: if one pw-cli step fails, the remaining nodes are not made
        // and ready_ stays false. The result is a virtual microphone, a speaker sink whose monitor
        // can be recorded, and a videotestsrc camera.
        ready_ = ready_ &&
                 makeNode("adapter", "factory.name=support.null-audio-sink "
                                     "node.name=test-mic media.class=Audio/Source/Virtual "
                                     "audio.position=[FL FR]") &&
                 makeNode("adapter", "factory.name=support.null-audio-sink "
                                     "node.name=test-speaker media.class=Audio/Sink "
                                     "audio.position=[FL FR]") &&
                 // As PipeWire's own camera plug-ins (V4L2, libcamera) name their nodes.
                 makeNode("spa-node-factory", "factory.name=videotestsrc node.name=test-camera "
                                              "media.class=Video/Source media.role=Camera");
        // The session manager takes the microphone on as the default source before pw-record's
        // default target means anything.
        ready_ = ready_ && waitUntil([this] { return graphHas("test-mic", nullptr); }, 10000);
    }

    bool isReady() const { return ready_; }
    QString log() { return pipeWire_->output() + wirePlumber_->output(); }
    // This exposes only the pipewire process, so a test can pause and resume it.
    TestProgram& daemon() { return *pipeWire_; }

    // Whether the graph has the node, in `state` when one is named.
    static bool graphHas(const char* node, const char* state) {
        // pw-dump prints a JSON array of graph objects. Objects without info.props.node.name read
        // as empty strings and never match, and a failed pw-dump means false.
        const std::optional<QByteArray> dump =
            runToEnd(QStringLiteral("pw-dump"), {QStringLiteral("--no-colors")});
        if (!dump)
            return false;
        for (const QJsonValue& value : QJsonDocument::fromJson(*dump).array()) {
            const QJsonObject info = value.toObject().value(u"info").toObject();
            if (info.value(u"props").toObject().value(u"node.name").toString() ==
                    QString::fromUtf8(node) &&
                (!state || info.value(u"state").toString() == QString::fromUtf8(state)))
                return true;
        }
        return false;
    }

private:
    // pw-cli receives, for example, "{ factory.name=videotestsrc node.name=test-camera ...
    // object.linger=true }". Linger keeps the node alive after pw-cli exits. The result is whether
    // pw-cli exited with code 0.
    static bool makeNode(const char* factory, const char* properties) {
        return runToEnd(
                   QStringLiteral("pw-cli"),
                   {QStringLiteral("create-node"), QString::fromUtf8(factory),
                    QStringLiteral("{ %1 object.linger=true }").arg(QString::fromUtf8(properties))})
            .has_value();
    }

    QTemporaryDir folder_;
    QString runtime_;
    std::unique_ptr<TestProgram> pipeWire_;
    std::unique_ptr<TestProgram> wirePlumber_;
    bool ready_ = false;
};

// One PipeWire session serves the whole suite, while each test gets a fresh PipeWireCapture and
// temporary folder.
class PipeWireCaptureTest : public ::testing::Test {
protected:
    // The session is created before the first test's SetUp, and all tests share it through the
    // static pointer.
    static void SetUpTestSuite() { session_ = new PipeWireSession; }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
        // The variable the session set is removed, so later suites do not find a runtime folder
        // whose server has gone.
        qunsetenv("PIPEWIRE_RUNTIME_DIR");
    }
    void SetUp() override {
        ASSERT_TRUE(session_->isReady())
            << "PipeWire did not start: " << session_->log().toStdString();
        ASSERT_TRUE(signal_.canRead());
        // Waiting for an empty reading lets streams from the previous test, whose programs ended
        // with it, leave the graph first.
        ASSERT_TRUE(comesToSay(signal_, kNothing)) << "something in use before the test";
    }

    // A recording by pw-record, running as soon as the graph says so.
    std::unique_ptr<TestProgram> record(const QStringList& arguments) {
        // The recording is written inside the test's own folder. It counts as started once a node
        // named pw-record reaches the running state.
        auto recorder = std::make_unique<TestProgram>(
            QStringLiteral("pw-record"),
            arguments + QStringList{folder_.filePath(QStringLiteral("take.wav"))});
        EXPECT_TRUE(
            waitUntil([] { return PipeWireSession::graphHas("pw-record", "running"); }, 10000))
            << "the recording did not start: " << recorder->output().toStdString();
        return recorder;
    }
    // A video consumer that the session manager leaves alone, linked to `node` by hand; running
    // once the graph says so.
    std::unique_ptr<TestProgram> watch(const char* node, const char* viewer) {
        // node.autoconnect=false keeps WirePlumber from linking the viewer, so the only link is
        // the one made below. client-name gives the viewer's port prefix.
        auto watching = std::make_unique<TestProgram>(
            QStringLiteral("gst-launch-1.0"),
            QStringList{QStringLiteral("-q"), QStringLiteral("pipewiresrc"),
                        QStringLiteral("client-name=%1").arg(QString::fromUtf8(viewer)),
                        QStringLiteral("stream-properties=props,node.autoconnect=false"),
                        QStringLiteral("!"), QStringLiteral("fakesink")});
        // For example, watch("test-camera", "test-camera-viewer") links "test-camera:out_0" to
        // "test-camera-viewer:in_0".
        const QString input = QString::fromUtf8(viewer) + QStringLiteral(":in_0");
        // Linking only works once the input port exists, so this polls pw-link -i until the port
        // is listed.
        EXPECT_TRUE(waitUntil(
            [&] {
                const std::optional<QByteArray> ports =
                    runToEnd(QStringLiteral("pw-link"), {QStringLiteral("-i")});
                return ports && ports->contains(input.toUtf8());
            },
            10000))
            << "the viewer did not come: " << watching->output().toStdString();
        EXPECT_TRUE(runToEnd(QStringLiteral("pw-link"),
                             {QString::fromUtf8(node) + QStringLiteral(":out_0"), input}));
        // The source node reaching running shows that frames are flowing to the viewer.
        EXPECT_TRUE(waitUntil([&] { return PipeWireSession::graphHas(node, "running"); }, 10000))
            << "the video did not flow: " << watching->output().toStdString();
        return watching;
    }

    static inline PipeWireSession* session_ = nullptr;
    PipeWireCapture signal_;
    QTemporaryDir folder_;
};

TEST_F(PipeWireCaptureTest, ARecordingFromTheMicrophoneIsTheMicrophoneInUse) {
    auto recorder = record({QStringLiteral("--target"), QStringLiteral("test-mic")});
    EXPECT_EQ(readOnce(signal_), std::vector{HoldReason::microphone});
    recorder->stop();
    EXPECT_TRUE(comesToSay(signal_, kNothing))
        << "the microphone stayed in use after the recording";
}

TEST_F(PipeWireCaptureTest, RecordingWhatTheSpeakerPlaysIsNot) {
    // stream.capture.sink=true records the speaker's monitor, which must not read as the
    // microphone.
    auto recorder = record({QStringLiteral("-P"), QStringLiteral("{ stream.capture.sink=true }"),
                            QStringLiteral("--target"), QStringLiteral("test-speaker")});
    // This checks that the speaker went running, so the empty reading below comes from a recording
    // that really took place.
    ASSERT_TRUE(PipeWireSession::graphHas("test-speaker", "running"))
        << "the recording did not take the speaker's monitor";
    EXPECT_EQ(readOnce(signal_), kNothing);
}

TEST_F(PipeWireCaptureTest, AWatchedCameraIsTheCameraInUse) {
    auto viewer = watch("test-camera", "test-camera-viewer");
    EXPECT_EQ(readOnce(signal_), std::vector{HoldReason::camera});
    viewer->stop();
    EXPECT_TRUE(comesToSay(signal_, kNothing));
}

// test-screen is a program's live stream published as Video/Source with no media.role=Camera,
// unlike test-camera, which is made as a node like a camera plug-in's.
TEST_F(PipeWireCaptureTest, AWatchedVideoStreamOfAProgramIsAScreenShare) {
    // Published the way the screen-cast portals' back-ends publish a screen: a program's stream
    // offered as a video source.
    TestProgram screen(
        QStringLiteral("gst-launch-1.0"),
        {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("is-live=true"),
         QStringLiteral("!"), QStringLiteral("video/x-raw,format=RGBx,width=320,height=240"),
         QStringLiteral("!"), QStringLiteral("pipewiresink"), QStringLiteral("mode=provide"),
         QStringLiteral("stream-properties=props,media.class=Video/Source,node.name=test-screen")});
    ASSERT_TRUE(waitUntil([] { return PipeWireSession::graphHas("test-screen", nullptr); }, 10000))
        << screen.output().toStdString();
    // An unwatched stream is not yet a screen share.
    EXPECT_EQ(readOnce(signal_), kNothing) << "a screen cast nobody watches";
    auto viewer = watch("test-screen", "test-screen-viewer");
    EXPECT_EQ(readOnce(signal_), std::vector{HoldReason::screenShare});
}

TEST_F(PipeWireCaptureTest, APipeWireThatHangsCountsAsNothingInUse) {
    auto recorder = record({QStringLiteral("--target"), QStringLiteral("test-mic")});
    ASSERT_EQ(readOnce(signal_), std::vector{HoldReason::microphone});
    // SIGSTOP leaves PipeWire present but silent. The elapsed time is taken and the daemon resumed
    // before any ASSERT, so a failure cannot leave it stopped for the later tests.
    session_->daemon().pause();
    QElapsedTimer clock;
    clock.start();
    const std::optional<std::vector<HoldReason>> answer = readOnce(signal_, 8000);
    const qint64 waited = clock.elapsed();
    session_->daemon().resume();
    ASSERT_TRUE(answer.has_value()) << "no answer while PipeWire hangs";
    EXPECT_EQ(*answer, kNothing);
    EXPECT_GE(waited, kHoldSignalBound.count() / 2) << "pw-dump did not wait for PipeWire";
    // The recorder is still running, so once PipeWire answers again the microphone must come back.
    EXPECT_TRUE(comesToSay(signal_, {HoldReason::microphone}))
        << "the reading after PipeWire came back";
}

TEST_F(PipeWireCaptureTest, TheProbeReadsPipeWireBeforePulseAudio) {
    // Both servers answer: PulseAudio, which records nothing, must not be the one asked.
    PulseAudioServer pulseAudio;
    ASSERT_TRUE(pulseAudio.isReady()) << pulseAudio.log().toStdString();
    // The probe is created after PULSE_SERVER is set, so it sees both servers. The variable is
    // unset before the ASSERT below, so a failed test cannot leak it into later ones.
    qputenv("PULSE_SERVER", pulseAudio.address());
    auto recorder = record({QStringLiteral("--target"), QStringLiteral("test-mic")});
    const std::unique_ptr<BreakHoldProbe> probe = createBreakHoldProbe();
    EXPECT_TRUE(probe->canRead(HoldSource::mediaCapture));
    std::optional<HoldReading> reading;
    probe->read({HoldSource::mediaCapture}, [&](HoldReading got) { reading = std::move(got); });
    const bool answered = waitUntil([&] { return reading.has_value(); }, 6000);
    qunsetenv("PULSE_SERVER");
    ASSERT_TRUE(answered);
    EXPECT_EQ(reading->active, std::vector{HoldReason::microphone});
}

// PulseAudio alone, with a null sink and a null source, and no PipeWire anywhere.
class PulseAudioCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {qgetenv("PIPEWIRE_RUNTIME_DIR"), qgetenv("PULSE_SERVER")};
        // The path named here is never created, so no PipeWire socket exists there. The previous
        // values are saved first so TearDown can restore them.
        qputenv("PIPEWIRE_RUNTIME_DIR",
                QFile::encodeName(folder_.filePath(QStringLiteral("no-pipewire"))));
        ASSERT_TRUE(server_.isReady())
            << "pulseaudio did not open its socket: " << server_.log().toStdString();
        qputenv("PULSE_SERVER", server_.address());
    }
    void TearDown() override {
        qputenv("PIPEWIRE_RUNTIME_DIR", saved_[0]);
        qputenv("PULSE_SERVER", saved_[1]);
        // qgetenv returns empty for an unset variable, so an empty saved value is unset again
        // rather than left set to an empty string.
        if (saved_[0].isEmpty())
            qunsetenv("PIPEWIRE_RUNTIME_DIR");
        if (saved_[1].isEmpty())
            qunsetenv("PULSE_SERVER");
    }

    // The recording counts as started once pactl lists at least one source output.
    std::unique_ptr<TestProgram> record(const char* device) {
        auto recorder = std::make_unique<TestProgram>(
            QStringLiteral("parecord"),
            QStringList{QStringLiteral("--device=%1").arg(QString::fromUtf8(device)),
                        folder_.filePath(QStringLiteral("take.wav"))});
        EXPECT_TRUE(waitUntil(
            [] {
                const std::optional<QByteArray> state =
                    runToEnd(QStringLiteral("pactl"),
                             {QStringLiteral("--format=json"), QStringLiteral("list"),
                              QStringLiteral("source-outputs")});
                return state && !QJsonDocument::fromJson(*state).array().isEmpty();
            },
            10000))
            << "the recording did not start: " << recorder->output().toStdString();
        return recorder;
    }

    // server_ starts pulseaudio when the fixture is built, before SetUp runs. Members are
    // destroyed in reverse order, so the two readers go before the server stops.
    QTemporaryDir folder_;
    PulseAudioServer server_;
    std::vector<QByteArray> saved_;
    PipeWireCapture pipeWire_;
    PulseAudioCapture signal_;
};

TEST_F(PulseAudioCaptureTest, ARecordingFromTheSourceIsTheMicrophoneInUse) {
    // PIPEWIRE_RUNTIME_DIR points at a missing folder, so the PipeWire reader must find nothing to
    // read.
    EXPECT_FALSE(pipeWire_.canRead()) << "PipeWire seen where there is none";
    ASSERT_TRUE(signal_.canRead());
    EXPECT_EQ(readOnce(signal_), kNothing);
    auto recorder = record("test_mic");
    EXPECT_EQ(readOnce(signal_), std::vector{HoldReason::microphone});
    recorder->stop();
    EXPECT_TRUE(comesToSay(signal_, kNothing));
}

TEST_F(PulseAudioCaptureTest, RecordingASinksMonitorIsNot) {
    // A sink's monitor is a source, but recording it must not count as the microphone.
    auto recorder = record("test_speaker.monitor");
    EXPECT_EQ(readOnce(signal_), kNothing);
}

TEST_F(PulseAudioCaptureTest, WithTheServerGoneThereIsNothingToRead) {
    ASSERT_TRUE(signal_.canRead());
    // After the server stops, neither the reader nor a probe built afterwards may offer a
    // media-capture reading.
    server_.stop();
    EXPECT_FALSE(signal_.canRead());
    const std::unique_ptr<BreakHoldProbe> probe = createBreakHoldProbe();
    EXPECT_FALSE(probe->canRead(HoldSource::mediaCapture));
}

} // namespace
} // namespace tessaro::platform
