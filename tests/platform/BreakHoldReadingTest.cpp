// What the hold signals make of what the desktop says: the capture streams in PipeWire's graph
// and PulseAudio's state, sway's tree, gsettings' answer, and which of the desktop's sources a
// session offers. The fixtures in tests/data/hold were captured from the real servers
// (capture.sh, capture-sway.sh beside them) and trimmed to what is read.
#include "platform/BreakHoldProbe.h"
#include "platform/desktop/DoNotDisturbSignals.h"
#include "platform/desktop/HoldSignalChoice.h"
#include "platform/desktop/MediaCaptureSignals.h"
#include "platform/MediaCaptureReading.h"
#include "platform/SwayTree.h"

#include <functional>
#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaro::platform {

// Readable failure messages: the names `tessaro status --json` uses.
void PrintTo(HoldReason reason, std::ostream* out) {
    *out << holdReasonName(reason).toStdString();
}

namespace {

QByteArray fixture(const char* name) {
    QFile file(qEnvironmentVariable("TESSARO_TEST_DATA") + QStringLiteral("/hold/") +
               QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "missing fixture " << name;
    return file.readAll();
}

TEST(HoldReasonName, IsTheNameStatusListsItUnder) {
    const std::vector<std::pair<HoldReason, const char*>> names = {
        {HoldReason::doNotDisturb, "do-not-disturb"},
        {HoldReason::fullScreen, "full-screen"},
        {HoldReason::microphone, "microphone"},
        {HoldReason::camera, "camera"},
        {HoldReason::screenShare, "screen-share"}};
    for (const auto& [reason, name] : names)
        EXPECT_EQ(holdReasonName(reason), QString::fromUtf8(name));
}

struct CaptureCase {
    const char* fixture;
    std::vector<HoldReason> expected;
};
void PrintTo(const CaptureCase& c, std::ostream* out) {
    *out << c.fixture;
}

class PipeWireGraphTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(PipeWireGraphTest, FindsWhatIsBeingCaptured) {
    EXPECT_EQ(mediaCaptureInPipeWireGraph(fixture(GetParam().fixture)), GetParam().expected)
        << GetParam().fixture;
}

INSTANTIATE_TEST_SUITE_P(
    CapturedGraphs, PipeWireGraphTest,
    ::testing::Values(
        // A microphone, a speaker, a camera and a screen-cast stream, none of them in use.
        CaptureCase{"pipewire-nothing-in-use.json", {}},
        // pw-record from the microphone.
        CaptureCase{"pipewire-microphone.json", {HoldReason::microphone}},
        // pw-record from the speaker's monitor: what the computer plays, not the user.
        CaptureCase{"pipewire-sink-monitor.json", {}},
        // A stream on the microphone marked the way volume controls' level meters are.
        CaptureCase{"pipewire-level-meter.json", {}},
        // The camera node (media.role Camera, as PipeWire's camera plug-ins give it) watched.
        CaptureCase{"pipewire-camera.json", {HoldReason::camera}},
        // A program's video source stream, as the portals' screen casts are, watched.
        CaptureCase{"pipewire-screen-cast.json", {HoldReason::screenShare}}));

// A captured graph with one object's info changed, for the states no tool here can make.
QByteArray withChangedNode(const char* name, qint64 id,
                           const std::function<void(QJsonObject& info)>& change) {
    QJsonArray objects = QJsonDocument::fromJson(fixture(name)).array();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        QJsonObject object = objects.at(i).toObject();
        if (object.value(u"id").toInteger() != id)
            continue;
        QJsonObject info = object.value(u"info").toObject();
        change(info);
        object.insert(u"info", info);
        objects.replace(i, object);
    }
    return QJsonDocument(objects).toJson();
}

TEST(PipeWireGraph, TellsACameraByItsDeviceAndAScreenCastByHavingNone) {
    // Node 46 is the watched camera in the fixture. A V4L2 camera seen through a session
    // manager that sets no role still has its device.
    const QByteArray deviceOnly =
        withChangedNode("pipewire-camera.json", 46, [](QJsonObject& info) {
            QJsonObject props = info.value(u"props").toObject();
            props.remove(u"media.role");
            props.insert(u"device.api", QStringLiteral("v4l2"));
            props.insert(u"device.id", 45);
            info.insert(u"props", props);
        });
    EXPECT_EQ(mediaCaptureInPipeWireGraph(deviceOnly), std::vector{HoldReason::camera});

    const QByteArray noDevice = withChangedNode("pipewire-camera.json", 46, [](QJsonObject& info) {
        QJsonObject props = info.value(u"props").toObject();
        props.remove(u"media.role");
        info.insert(u"props", props);
    });
    EXPECT_EQ(mediaCaptureInPipeWireGraph(noDevice), std::vector{HoldReason::screenShare});
}

TEST(PipeWireGraph, AStreamThatIsNotRunningCapturesNothing) {
    // The recording stream (node 51) paused: its links may stay, but nothing flows.
    const QByteArray paused =
        withChangedNode("pipewire-microphone.json", 51,
                        [](QJsonObject& info) { info.insert(u"state", QStringLiteral("idle")); });
    EXPECT_TRUE(mediaCaptureInPipeWireGraph(paused).empty());
}

TEST(PipeWireGraph, WhatIsNoGraphCapturesNothing) {
    for (const QByteArray& text :
         {QByteArray(), QByteArray("not json"), QByteArray("{}"), QByteArray("[1, \"x\"]")})
        EXPECT_TRUE(mediaCaptureInPipeWireGraph(text).empty()) << text.constData();
}

class PulseAudioStateTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(PulseAudioStateTest, FindsTheMicrophoneInUse) {
    EXPECT_EQ(mediaCaptureInPulseAudioState(fixture(GetParam().fixture)), GetParam().expected)
        << GetParam().fixture;
}

INSTANTIATE_TEST_SUITE_P(
    CapturedStates, PulseAudioStateTest,
    ::testing::Values(CaptureCase{"pulseaudio-nothing-in-use.json", {}},
                      // parecord from the null source.
                      CaptureCase{"pulseaudio-microphone.json", {HoldReason::microphone}},
                      // parecord from the null sink's monitor.
                      CaptureCase{"pulseaudio-sink-monitor.json", {}},
                      // parecord naming itself as pavucontrol's level meter does.
                      CaptureCase{"pulseaudio-level-meter.json", {}}));

TEST(PulseAudioState, ACorkedRecordingAndOneFromAnUnknownSourceCaptureNothing) {
    QJsonObject state = QJsonDocument::fromJson(fixture("pulseaudio-microphone.json")).object();
    QJsonArray outputs = state.value(u"source_outputs").toArray();
    QJsonObject output = outputs.at(0).toObject();

    output.insert(u"corked", true);
    outputs.replace(0, output);
    state.insert(u"source_outputs", outputs);
    EXPECT_TRUE(mediaCaptureInPulseAudioState(QJsonDocument(state).toJson()).empty());

    output.insert(u"corked", false);
    output.remove(u"source");
    outputs.replace(0, output);
    state.insert(u"source_outputs", outputs);
    EXPECT_TRUE(mediaCaptureInPulseAudioState(QJsonDocument(state).toJson()).empty());
}

TEST(PulseAudioState, WhatIsNoStateCapturesNothing) {
    // pactl before 16 prints text whatever --format says.
    for (const QByteArray& text :
         {QByteArray(), QByteArray("Source Output #0\n\tDriver: protocol-native.c\n"),
          QByteArray("[]"), QByteArray("{\"source_outputs\": [{\"source\": 1}]}")})
        EXPECT_TRUE(mediaCaptureInPulseAudioState(text).empty()) << text.constData();
}

struct TreeCase {
    const char* fixture;
    bool fullScreen;
};
void PrintTo(const TreeCase& c, std::ostream* out) {
    *out << c.fixture;
}

class SwayFullScreenTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(SwayFullScreenTest, FollowsTheFocus) {
    const QJsonObject tree = QJsonDocument::fromJson(fixture(GetParam().fixture)).object();
    ASSERT_FALSE(tree.isEmpty());
    EXPECT_EQ(focusedWindowIsFullScreen(tree), GetParam().fullScreen) << GetParam().fixture;
}

INSTANTIATE_TEST_SUITE_P(CapturedTrees, SwayFullScreenTest,
                         ::testing::Values(
                             // Every workspace in these trees says fullscreen_mode 1 of itself.
                             TreeCase{"sway-two-windows.json", false},
                             TreeCase{"sway-full-screen.json", true},
                             TreeCase{"sway-full-screen-container.json", true},
                             TreeCase{"sway-full-screen-elsewhere.json", false}));

TEST(GsettingsAnswer, BannersOffIsDoNotDisturb) {
    EXPECT_TRUE(bannersHidden("false\n"));
    EXPECT_FALSE(bannersHidden("true\n"));
    EXPECT_FALSE(bannersHidden(""));
    EXPECT_FALSE(bannersHidden("No such schema \"org.gnome.desktop.notifications\"\n"));
}

TEST(DoNotDisturbSwitchChoice, TheFirstDesktopNamedThatWeKnowDecides) {
    const std::vector<std::pair<const char*, DoNotDisturbSwitch>> cases = {
        {"KDE", DoNotDisturbSwitch::plasma},
        {"GNOME", DoNotDisturbSwitch::gnome},
        {"ubuntu:GNOME", DoNotDisturbSwitch::gnome},
        {"GNOME-Classic:GNOME", DoNotDisturbSwitch::gnome},
        {"XFCE", DoNotDisturbSwitch::xfce},
        {"xfce", DoNotDisturbSwitch::xfce},
        {"Budgie:GNOME", DoNotDisturbSwitch::none},
        {"X-Cinnamon", DoNotDisturbSwitch::none},
        {"MATE", DoNotDisturbSwitch::none},
        {"sway", DoNotDisturbSwitch::none},
        {"", DoNotDisturbSwitch::none},
        {"::", DoNotDisturbSwitch::none}};
    for (const auto& [desktop, expected] : cases)
        EXPECT_EQ(chooseDoNotDisturbSwitch(QString::fromUtf8(desktop)), expected) << desktop;
}

TEST(FullScreenSourceChoice, OnlyWhereTheWindowWithTheFocusCanBeSeen) {
    struct Case {
        const char* session;
        WindowSystemFacts facts;
        FullScreenSource expected;
    };
    // Fields: Wayland session, SWAYSOCK, DISPLAY.
    const std::vector<Case> cases = {
        {"X11", {false, false, true}, FullScreenSource::x11},
        {"X11 with a stale SWAYSOCK", {false, true, true}, FullScreenSource::x11},
        {"sway with XWayland", {true, true, true}, FullScreenSource::sway},
        {"sway alone", {true, true, false}, FullScreenSource::sway},
        {"GNOME or KDE on Wayland, with XWayland", {true, false, true}, FullScreenSource::none},
        {"no display", {false, false, false}, FullScreenSource::none}};
    for (const Case& c : cases)
        EXPECT_EQ(chooseFullScreenSource(c.facts), c.expected) << c.session;
}

TEST(SoundServerSockets, AreFoundWhereTheirClientLibrariesLook) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> environment;
        const char* pipeWire;
        const char* pulseAudio;
    };
    const std::vector<Case> cases = {
        {{{"XDG_RUNTIME_DIR", "/run/user/1000"}},
         "/run/user/1000/pipewire-0",
         "/run/user/1000/pulse/native"},
        {{{"XDG_RUNTIME_DIR", "/run/user/1000"},
          {"PIPEWIRE_RUNTIME_DIR", "/tmp/pw"},
          {"PIPEWIRE_REMOTE", "pipewire-1"},
          {"PULSE_RUNTIME_PATH", "/tmp/pulse"}},
         "/tmp/pw/pipewire-1",
         "/tmp/pulse/native"},
        {{{"PIPEWIRE_REMOTE", "/srv/pw.sock"}, {"PULSE_SERVER", "unix:/srv/pulse.sock tcp:host"}},
         "/srv/pw.sock",
         "/srv/pulse.sock"},
        {{{"PULSE_SERVER", "{0123abcd}unix:/srv/pulse.sock"}}, "", "/srv/pulse.sock"},
        {{{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"PULSE_SERVER", "tcp:192.0.2.1"}},
         "/run/user/1000/pipewire-0",
         ""},
        {{}, "", ""}};
    for (const Case& c : cases) {
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment)
            environment.insert(QString::fromUtf8(name), QString::fromUtf8(value));
        EXPECT_EQ(pipeWireSocketPath(environment), QString::fromUtf8(c.pipeWire))
            << environment.toStringList().join(u' ').toStdString();
        EXPECT_EQ(pulseAudioSocketPath(environment), QString::fromUtf8(c.pulseAudio))
            << environment.toStringList().join(u' ').toStdString();
    }
}

} // namespace
} // namespace tessaro::platform
