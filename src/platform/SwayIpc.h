#pragma once

#include <optional>
#include <QByteArray>
#include <QtGlobal>

namespace tessaro::platform {

// The messages of sway's IPC (i3's numbering) that the program sends.
enum class SwayMessage : quint32 {
    runCommand = 0,
    getWorkspaces = 1,
    getTree = 4,
    getVersion = 7,
};

// A conversation with sway over the socket its session names in SWAYSOCK: one message, one reply.
class SwayIpc {
public:
    virtual ~SwayIpc() = default;

    // The payload of the reply (JSON), or nullopt when sway cannot be reached or does not answer
    // in time.
    virtual std::optional<QByteArray> exchange(SwayMessage type, const QByteArray& payload) = 0;
};

// How a message travels: "i3-ipc", the payload's length and the message type as 32-bit numbers in
// the machine's own byte order, then the payload.
inline constexpr int kSwayHeaderSize = 14;
QByteArray encodeSwayMessage(SwayMessage type, const QByteArray& payload);

struct SwayHeader {
    quint32 length = 0;
    quint32 type = 0;
};
// The header at the start of `bytes`; nullopt when they do not begin with a whole, well-formed one.
std::optional<SwayHeader> decodeSwayHeader(const QByteArray& bytes);

} // namespace tessaro::platform
