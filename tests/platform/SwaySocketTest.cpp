// The IPC client against a stand-in for sway on a socket of the test's own.
#include "platform/desktop/SwaySocket.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace tessaro::platform {
namespace {

using namespace std::chrono_literals;

bool readExactly(int fd, char* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, into + done, count - done);
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// Listens on a socket in a folder of its own and answers each connection's messages with what
// `answer` makes of them (nothing at all for nullopt, which keeps the client waiting); after
// `messagesPerConnection` messages it closes the connection.
class StandInSway {
public:
    using Answer = std::function<std::optional<QByteArray>(quint32 type, const QByteArray&)>;

    StandInSway(Answer answer, int messagesPerConnection = 1000)
        : answer_(std::move(answer)), perConnection_(messagesPerConnection) {
        path_ = dir_.filePath(QStringLiteral("sway-ipc.sock"));
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = path_.toLocal8Bit();
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
        thread_ = std::thread([this] { serve(); });
    }

    ~StandInSway() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    QString path() const { return path_; }
    int connections() const { return connections_; }
    QByteArray lastPayload() const { return lastPayload_; }
    quint32 lastType() const { return lastType_; }

private:
    void serve() {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                return;
            ++connections_;
            for (int i = 0; i < perConnection_; ++i) {
                char head[kSwayHeaderSize];
                if (!readExactly(client, head, sizeof head))
                    break;
                const std::optional<SwayHeader> header =
                    decodeSwayHeader(QByteArray(head, sizeof head));
                if (!header)
                    break;
                QByteArray payload(qsizetype(header->length), '\0');
                if (!readExactly(client, payload.data(), std::size_t(payload.size())))
                    break;
                lastType_ = header->type;
                lastPayload_ = payload;
                if (const std::optional<QByteArray> reply = answer_(header->type, payload)) {
                    const QByteArray bytes = *reply;
                    if (::write(client, bytes.constData(), std::size_t(bytes.size())) < 0)
                        break;
                }
            }
            ::close(client);
        }
    }

    Answer answer_;
    int perConnection_;
    QTemporaryDir dir_;
    QString path_;
    int listener_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    QByteArray lastPayload_;
    std::atomic<quint32> lastType_{0};
};

StandInSway::Answer replyWith(const QByteArray& payload) {
    return [payload](quint32 type, const QByteArray&) {
        return encodeSwayMessage(SwayMessage(type), payload);
    };
}

TEST(SwaySocket, SendsTheMessageAndReturnsTheReplysPayload) {
    StandInSway sway(replyWith(R"([{"success": true}])"));
    SwaySocket socket(sway.path());
    EXPECT_EQ(socket.exchange(SwayMessage::runCommand, "[con_id=6] focus"),
              QByteArray(R"([{"success": true}])"));
    EXPECT_EQ(sway.lastType(), 0u);
    EXPECT_EQ(sway.lastPayload(), "[con_id=6] focus");
    // One connection serves every message.
    EXPECT_TRUE(socket.exchange(SwayMessage::getTree, {}));
    EXPECT_EQ(sway.lastType(), 4u);
    EXPECT_EQ(sway.connections(), 1);
}

TEST(SwaySocket, AReplyInManyPiecesIsPutTogether) {
    const QByteArray tree(200000, 'x');
    StandInSway sway(replyWith(tree));
    SwaySocket socket(sway.path());
    EXPECT_EQ(socket.exchange(SwayMessage::getTree, {}), tree);
}

TEST(SwaySocket, AConnectionSwayClosedIsOpenedAgain) {
    StandInSway sway(replyWith("{}"), 1);
    SwaySocket socket(sway.path());
    EXPECT_TRUE(socket.exchange(SwayMessage::getVersion, {}));
    EXPECT_TRUE(socket.exchange(SwayMessage::getVersion, {}));
    EXPECT_EQ(sway.connections(), 2);
}

TEST(SwaySocket, NoSwayNoWrongReplyAndNoHangingSwayGiveNoAnswer) {
    QTemporaryDir empty;
    EXPECT_FALSE(SwaySocket(empty.filePath(QStringLiteral("gone.sock")))
                     .exchange(SwayMessage::getVersion, {}));
    EXPECT_FALSE(SwaySocket(QString()).exchange(SwayMessage::getVersion, {}));

    // A reply to another message than the one sent, or a stream that is not sway's.
    StandInSway otherType(
        [](quint32, const QByteArray&) { return encodeSwayMessage(SwayMessage::getTree, "{}"); });
    EXPECT_FALSE(SwaySocket(otherType.path()).exchange(SwayMessage::getVersion, {}));
    StandInSway garbage(
        [](quint32, const QByteArray&) { return QByteArray("HTTP/1.1 200 OK\r\n"); });
    EXPECT_FALSE(SwaySocket(garbage.path()).exchange(SwayMessage::getVersion, {}));

    StandInSway silent([](quint32, const QByteArray&) { return std::nullopt; });
    SwaySocket socket(silent.path(), 200ms);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(socket.exchange(SwayMessage::getTree, {}));
    // Two tries, each given up after its time.
    EXPECT_LT(clock.elapsed(), 2000);
}

} // namespace
} // namespace tessaro::platform
