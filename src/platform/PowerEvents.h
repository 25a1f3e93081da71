#pragma once

#include <functional>

namespace tessaro::platform {

enum class PowerEvent { Suspending, Resumed };

// Sleep and wake notifications of the computer.
class PowerEvents {
public:
    virtual ~PowerEvents() = default;
    virtual void setHandler(std::function<void(PowerEvent)> handler) = 0;
};

} // namespace tessaro::platform
