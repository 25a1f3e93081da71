/*
 * Talks to sway over its Unix socket one request and reply at a time, each message bounded by its
 * own deadline. exchange() connects when there is no connection, runs exchangeOnce(), and on any
 * failure closes the socket and tries once more with a new connection. exchangeOnce() sends the
 * encoded message, reads the fixed-size header, checks its type and length, then reads exactly
 * that many payload bytes. waitFor() polls before every send and recv, so no call blocks past the
 * deadline.
 */
#include "platform/desktop/SwaySocket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <QFile>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace tessaro::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    // The time left is worked out again on each pass, so a poll interrupted by EINTR waits only
    // for what remains, not for the whole timeout.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watch{fd, events, 0};
        const int ready = ::poll(&watch, 1, int(left.count()));
        // A hang-up or an error counts as ready, so the send or recv that follows reports it
        // instead of waiting out the deadline.
        if (ready > 0)
            return (watch.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool sendAll(int fd, const QByteArray& bytes, Clock::time_point deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        // EINTR and EAGAIN leave sent unchanged and loop back to poll. MSG_NOSIGNAL makes a peer
        // that has gone away an EPIPE error rather than a SIGPIPE.
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (n > 0)
            sent += n;
    }
    return true;
}

std::optional<QByteArray> receive(int fd, qsizetype count, Clock::time_point deadline) {
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype received = 0;
    while (received < count) {
        if (!waitFor(fd, POLLIN, deadline))
            return std::nullopt;
        const ssize_t n = ::recv(fd, bytes.data() + received, std::size_t(count - received), 0);
        // Zero bytes means sway closed the connection before the whole reply came, which fails the
        // exchange.
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            return std::nullopt;
        if (n > 0)
            received += n;
    }
    return bytes;
}

// Sway's event stream is not subscribed to, so every message that comes back is a reply; one
// far larger than any tree is a broken stream.
constexpr quint32 kLargestReply = 64 * 1024 * 1024;

} // namespace

SwaySocket::SwaySocket(QString path, std::chrono::milliseconds replyTimeout)
    : path_(std::move(path)), replyTimeout_(replyTimeout) {}

SwaySocket::~SwaySocket() {
    closeSocket();
}

std::optional<QByteArray> SwaySocket::exchange(SwayMessage type, const QByteArray& payload) {
    // A connection kept from before may have been closed by sway in between (a reload, a
    // restart): one new try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (fd_ < 0 && !connectSocket())
            return std::nullopt;
        if (std::optional<QByteArray> reply = exchangeOnce(type, payload))
            return reply;
        closeSocket();
    }
    return std::nullopt;
}

std::optional<QByteArray> SwaySocket::exchangeOnce(SwayMessage type, const QByteArray& payload) {
    // One deadline covers the send, the header and the body together: with the default 1000 ms, a
    // slow header leaves less time for the body.
    const Clock::time_point deadline = Clock::now() + replyTimeout_;
    if (!sendAll(fd_, encodeSwayMessage(type, payload), deadline))
        return std::nullopt;
    const std::optional<QByteArray> head = receive(fd_, kSwayHeaderSize, deadline);
    if (!head)
        return std::nullopt;
    const std::optional<SwayHeader> header = decodeSwayHeader(*head);
    // A reply of another type, or a length over the limit, means the stream is out of step;
    // nullopt makes exchange() drop this connection.
    if (!header || header->type != quint32(type) || header->length > kLargestReply)
        return std::nullopt;
    return receive(fd_, qsizetype(header->length), deadline);
}

bool SwaySocket::connectSocket() {
    const QByteArray path = QFile::encodeName(path_);
    sockaddr_un address{};
    // sun_path must keep room for the terminating zero that the zero-initialised address supplies,
    // so a path exactly its size is refused.
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        closeSocket();
        return false;
    }
    return true;
}

void SwaySocket::closeSocket() {
    if (fd_ >= 0)
        ::close(fd_);
    // Resetting to -1 tells exchange() that a new connection is needed, and keeps a second call
    // from closing the number again.
    fd_ = -1;
}

} // namespace tessaro::platform
