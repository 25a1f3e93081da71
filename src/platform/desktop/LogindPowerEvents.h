#pragma once

#include "platform/PowerEvents.h"

#include <QObject>

namespace tessaro::platform {

// Sleep and wake from logind's PrepareForSleep signal on the system bus. Only signals sent by
// the owner of the name org.freedesktop.login1 are taken; the bus is asked for them when the
// first handler is set. Without a system bus there are simply no events.
class LogindPowerEvents final : public QObject, public PowerEvents {
    Q_OBJECT
public:
    LogindPowerEvents();

    bool isListening() const { return listening_; }
    void setHandler(std::function<void(PowerEvent)> handler) override;

private Q_SLOTS:
    void prepareForSleep(bool start);

private:
    void listen();

    std::function<void(PowerEvent)> handler_;
    bool triedToListen_ = false;
    bool listening_ = false;
};

} // namespace tessaro::platform
