#pragma once

#include "platform/HoldSignal.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

namespace tessaro::platform {

// The microphone, the camera and the screen in use, read from the sound and video server by its
// own command-line tool in a short-lived process (pw-dump, pactl), not by linking its client
// library: the library and the connection it keeps would stay in the program for the whole run,
// while the question comes only at zero and every few seconds while a break waits. The tools are
// optional: without one its way counts as unreadable.

// PipeWire's graph, through `pw-dump`.
class PipeWireCapture final : public QObject, public HoldSignal {
    Q_OBJECT
public:
    explicit PipeWireCapture(QString pwDump = QStringLiteral("pw-dump"), QObject* parent = nullptr);
    // PipeWire answers on its socket and pw-dump is installed.
    bool canRead() const override;
    void read(std::function<void(std::vector<HoldReason>)> done) override;

private:
    QString pwDump_;
};

// PulseAudio's streams (or PipeWire's PulseAudio service), through `pactl`.
class PulseAudioCapture final : public QObject, public HoldSignal {
    Q_OBJECT
public:
    explicit PulseAudioCapture(QString pactl = QStringLiteral("pactl"), QObject* parent = nullptr);
    // A PulseAudio server answers on its socket (or is named on another address) and pactl is
    // installed.
    bool canRead() const override;
    void read(std::function<void(std::vector<HoldReason>)> done) override;

private:
    QString pactl_;
};

// Where the servers listen, the way their client libraries find them: PipeWire's socket from
// PIPEWIRE_REMOTE (a name, or a whole path), in PIPEWIRE_RUNTIME_DIR or else XDG_RUNTIME_DIR;
// PulseAudio's from PULSE_SERVER when it names a Unix socket, else native in PULSE_RUNTIME_PATH
// or XDG_RUNTIME_DIR/pulse. Empty when none can be named.
QString pipeWireSocketPath(const QProcessEnvironment& environment);
QString pulseAudioSocketPath(const QProcessEnvironment& environment);

} // namespace tessaro::platform
