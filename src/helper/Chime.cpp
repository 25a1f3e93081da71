#include "helper/Chime.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace tessaro {

QByteArray builtInChime() {
    constexpr double kSeconds = 0.45;
    constexpr double kTrailingSilence = 0.15;
    constexpr double kAttack = 0.005;
    // A fifth apart, the upper note a little later and softer: a bell rather than a buzzer.
    constexpr double kLow = 880.0;
    constexpr double kHigh = 1320.0;
    constexpr double kPeak = 0.45 * 32767;
    const int sounding = static_cast<int>(kSeconds * kChimeSampleRate);
    const int total = sounding + static_cast<int>(kTrailingSilence * kChimeSampleRate);

    QByteArray samples(total * static_cast<int>(sizeof(std::int16_t)), '\0');
    auto* out = reinterpret_cast<std::int16_t*>(samples.data());
    for (int i = 0; i < sounding; ++i) {
        const double t = static_cast<double>(i) / kChimeSampleRate;
        const double attack = std::min(1.0, t / kAttack);
        // Fades to silence by the end, so there is no click when it stops.
        const double fade = std::exp(-6.0 * t / kSeconds) * (1.0 - t / kSeconds);
        const double high = t < 0.06 ? 0.0 : 0.6 * std::sin(2 * std::numbers::pi * kHigh * t);
        const double low = std::sin(2 * std::numbers::pi * kLow * t);
        out[i] = static_cast<std::int16_t>(std::lround(kPeak * attack * fade * (low + high) / 1.6));
    }
    return samples;
}

} // namespace tessaro
