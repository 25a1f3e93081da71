#include "platform/MediaCaptureReading.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QStringList>
#include <set>

namespace tessaro::platform {

namespace {

// The level meters of the volume controls, which keep a stream open on every source they show.
bool isVolumeControlMeter(const QJsonObject& properties) {
    static const QStringList kVolumeControls = {
        QStringLiteral("org.PulseAudio.pavucontrol"), QStringLiteral("org.gnome.VolumeControl"),
        QStringLiteral("org.kde.kmixd"), QStringLiteral("org.kde.plasma-pa")};
    return kVolumeControls.contains(properties.value(u"application.id").toString());
}

// PipeWire's properties come as strings or, where pw-dump recognises them, as numbers and booleans.
bool isTrue(const QJsonValue& value) {
    return value.isBool() ? value.toBool() : value.toString() == u"true";
}

struct PipeWireNode {
    QString mediaClass;
    QJsonObject properties;
    bool running = false;
};

bool isAudioSource(const PipeWireNode& node) {
    return node.mediaClass.startsWith(u"Audio/Source") || node.mediaClass == u"Audio/Duplex";
}

bool isRecordingStream(const PipeWireNode& node) {
    return (node.mediaClass.startsWith(u"Stream/Input/Audio") ||
            node.mediaClass.startsWith(u"Stream/Duplex/Audio")) &&
           !isTrue(node.properties.value(u"stream.monitor")) &&
           !isVolumeControlMeter(node.properties);
}

bool isVideoSource(const PipeWireNode& node) {
    return node.mediaClass.startsWith(u"Video/Source");
}

bool isCamera(const PipeWireNode& node) {
    const QString api = node.properties.value(u"device.api").toString();
    return node.properties.value(u"media.role").toString() == u"Camera" ||
           node.properties.contains(u"device.id") || api == u"v4l2" || api == u"libcamera";
}

} // namespace

std::vector<HoldReason> mediaCaptureInPipeWireGraph(const QByteArray& pwDumpJson) {
    const QJsonArray objects = QJsonDocument::fromJson(pwDumpJson).array();
    QHash<qint64, PipeWireNode> nodes;
    for (const QJsonValue& value : objects) {
        const QJsonObject object = value.toObject();
        if (object.value(u"type").toString() != u"PipeWire:Interface:Node")
            continue;
        const QJsonObject info = object.value(u"info").toObject();
        PipeWireNode node;
        node.properties = info.value(u"props").toObject();
        node.mediaClass = node.properties.value(u"media.class").toString();
        node.running = info.value(u"state").toString() == u"running";
        nodes.insert(object.value(u"id").toInteger(-1), node);
    }
    std::set<HoldReason> active;
    for (const QJsonValue& value : objects) {
        const QJsonObject object = value.toObject();
        if (object.value(u"type").toString() != u"PipeWire:Interface:Link")
            continue;
        const QJsonObject info = object.value(u"info").toObject();
        if (info.value(u"state").toString() != u"active")
            continue;
        const auto from = nodes.constFind(info.value(u"output-node-id").toInteger(-1));
        const auto into = nodes.constFind(info.value(u"input-node-id").toInteger(-1));
        if (from == nodes.cend() || into == nodes.cend() || !into->running)
            continue;
        if (isAudioSource(*from) && isRecordingStream(*into))
            active.insert(HoldReason::microphone);
        else if (isVideoSource(*from) && from->running)
            active.insert(isCamera(*from) ? HoldReason::camera : HoldReason::screenShare);
    }
    return {active.begin(), active.end()};
}

std::vector<HoldReason> mediaCaptureInPulseAudioState(const QByteArray& pactlJson) {
    const QJsonObject state = QJsonDocument::fromJson(pactlJson).object();
    // Sources that are no sink's monitor: the ones a recording from is a microphone in use.
    QSet<qint64> inputs;
    for (const QJsonValue& value : state.value(u"sources").toArray()) {
        const QJsonObject source = value.toObject();
        const qint64 index = source.value(u"index").toInteger(-1);
        if (index >= 0 &&
            source.value(u"properties").toObject().value(u"device.class").toString() !=
                u"monitor" &&
            !source.value(u"name").toString().endsWith(u".monitor"))
            inputs.insert(index);
    }
    for (const QJsonValue& value : state.value(u"source_outputs").toArray()) {
        const QJsonObject output = value.toObject();
        if (inputs.contains(output.value(u"source").toInteger(-1)) &&
            !output.value(u"corked").toBool() &&
            !isVolumeControlMeter(output.value(u"properties").toObject()))
            return {HoldReason::microphone};
    }
    return {};
}

} // namespace tessaro::platform
