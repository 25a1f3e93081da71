// What pw-dump and pactl print, read for the capture streams in use: any text gives an answer,
// each reason once and in order, PipeWire's of the capture reasons only and PulseAudio's of the
// microphone only.
#include "FuzzSupport.h"
#include "platform/MediaCaptureReading.h"

#include <algorithm>

using namespace tessaro::platform;

namespace {

bool inOrderEachOnce(const std::vector<HoldReason>& reasons) {
    return std::adjacent_find(reasons.begin(), reasons.end(),
                              [](HoldReason a, HoldReason b) { return !(a < b); }) == reasons.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<HoldReason> graph = mediaCaptureInPipeWireGraph(text);
    FUZZ_CHECK(inOrderEachOnce(graph));
    FUZZ_CHECK(std::none_of(graph.begin(), graph.end(), [](HoldReason reason) {
        return reason == HoldReason::doNotDisturb || reason == HoldReason::fullScreen;
    }));
    const std::vector<HoldReason> state = mediaCaptureInPulseAudioState(text);
    FUZZ_CHECK(state.empty() || state == std::vector{HoldReason::microphone});
    return 0;
}
