#pragma once

#include "platform/PowerEvents.h"

namespace tessaro::testing {

class FakePowerEvents final : public platform::PowerEvents {
public:
    void setHandler(std::function<void(platform::PowerEvent)> h) override {
        handler = std::move(h);
    }
    void emit(platform::PowerEvent event) {
        if (handler)
            handler(event);
    }
    std::function<void(platform::PowerEvent)> handler;
};

} // namespace tessaro::testing
