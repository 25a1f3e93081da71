#pragma once

#include "platform/SwayIpc.h"

#include <chrono>
#include <QString>

namespace tessaro::platform {

// Sway's IPC over its Unix socket, opened at the first message and kept for the next; a broken
// connection is opened once more before a message is given up. Every exchange waits for the
// reply a limited time, so a compositor that hangs cannot hang the program with it.
class SwaySocket final : public SwayIpc {
public:
    explicit SwaySocket(QString path,
                        std::chrono::milliseconds replyTimeout = std::chrono::milliseconds(1000));
    ~SwaySocket() override;
    SwaySocket(const SwaySocket&) = delete;
    SwaySocket& operator=(const SwaySocket&) = delete;

    std::optional<QByteArray> exchange(SwayMessage type, const QByteArray& payload) override;

private:
    bool connectSocket();
    void closeSocket();
    std::optional<QByteArray> exchangeOnce(SwayMessage type, const QByteArray& payload);

    QString path_;
    std::chrono::milliseconds replyTimeout_;
    int fd_ = -1;
};

} // namespace tessaro::platform
