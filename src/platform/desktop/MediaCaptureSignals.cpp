#include "platform/desktop/MediaCaptureSignals.h"

#include "platform/BoundedCommand.h"
#include "platform/MediaCaptureReading.h"

#include <cerrno>
#include <cstring>
#include <QFile>
#include <QStandardPaths>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessaro::platform {

namespace {

// Whether a server listens on the Unix socket: a connection is taken (or would be, once the
// server gets to it) and closed again at once. It never waits.
bool listening(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
        errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return connected;
}

bool installed(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

QString pipeWireSocketPath(const QProcessEnvironment& environment) {
    const QString remote = environment.value(QStringLiteral("PIPEWIRE_REMOTE"));
    if (remote.startsWith(u'/'))
        return remote;
    QString folder = environment.value(QStringLiteral("PIPEWIRE_RUNTIME_DIR"));
    if (folder.isEmpty())
        folder = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (folder.isEmpty())
        return {};
    return folder + u'/' + (remote.isEmpty() ? QStringLiteral("pipewire-0") : remote);
}

QString pulseAudioSocketPath(const QProcessEnvironment& environment) {
    const QString server = environment.value(QStringLiteral("PULSE_SERVER"));
    if (!server.isEmpty()) {
        // A list of addresses, tried in order; only the first is looked at, without the
        // {machine-id} that may restrict it to one machine.
        QString first = server.section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (first.startsWith(u'{'))
            first = first.section(u'}', 1);
        if (first.startsWith(u"unix:"))
            return first.mid(5);
        return first.startsWith(u'/') ? first : QString();
    }
    const QString runtime = environment.value(QStringLiteral("PULSE_RUNTIME_PATH"));
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/native");
    const QString folder = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/pulse/native");
}

PipeWireCapture::PipeWireCapture(QString pwDump, QObject* parent)
    : QObject(parent), pwDump_(std::move(pwDump)) {}

bool PipeWireCapture::canRead() const {
    return installed(pwDump_) &&
           listening(pipeWireSocketPath(QProcessEnvironment::systemEnvironment()));
}

void PipeWireCapture::read(std::function<void(std::vector<HoldReason>)> done) {
    runBoundedCommand(this, pwDump_, {QStringLiteral("--no-colors")}, kHoldSignalBound,
                      [done = std::move(done)](std::optional<QByteArray> graph) {
                          done(graph ? mediaCaptureInPipeWireGraph(*graph)
                                     : std::vector<HoldReason>{});
                      });
}

PulseAudioCapture::PulseAudioCapture(QString pactl, QObject* parent)
    : QObject(parent), pactl_(std::move(pactl)) {}

bool PulseAudioCapture::canRead() const {
    if (!installed(pactl_))
        return false;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString socket = pulseAudioSocketPath(environment);
    // A server on the network (tcp:host) is not tried here: asking costs a connection that may
    // take a while. pactl is bounded when the reading asks it.
    if (socket.isEmpty())
        return !environment.value(QStringLiteral("PULSE_SERVER")).isEmpty();
    return listening(socket);
}

void PulseAudioCapture::read(std::function<void(std::vector<HoldReason>)> done) {
    runBoundedCommand(this, pactl_, {QStringLiteral("--format=json"), QStringLiteral("list")},
                      kHoldSignalBound, [done = std::move(done)](std::optional<QByteArray> state) {
                          done(state ? mediaCaptureInPulseAudioState(*state)
                                     : std::vector<HoldReason>{});
                      });
}

} // namespace tessaro::platform
