#include "platform/GatheredBreakHoldProbe.h"

#include <algorithm>
#include <QTimer>
#include <utility>

namespace tessaro::platform {

struct GatheredBreakHoldProbe::Gathering {
    std::function<void(HoldReading)> done;
    std::set<HoldReason> active;
    int waiting = 0;
};

GatheredBreakHoldProbe::GatheredBreakHoldProbe(
    std::map<HoldSource, std::unique_ptr<HoldSignal>> signals, QObject* parent)
    : QObject(parent), signals_(std::move(signals)) {}

GatheredBreakHoldProbe::~GatheredBreakHoldProbe() = default;

bool GatheredBreakHoldProbe::canRead(HoldSource source) const {
    const auto found = signals_.find(source);
    return found != signals_.end() && found->second && found->second->canRead();
}

void GatheredBreakHoldProbe::read(const std::set<HoldSource>& sources,
                                  std::function<void(HoldReading)> done) {
    auto gathering = std::make_shared<Gathering>();
    gathering->done = std::move(done);
    std::vector<HoldSignal*> asked;
    for (const HoldSource source : sources) {
        if (canRead(source))
            asked.push_back(signals_.at(source).get());
    }
    // Counted before the first question, so that no answer can find the count at zero early.
    gathering->waiting = int(asked.size());
    for (HoldSignal* signal : asked) {
        signal->read([this, gathering](std::vector<HoldReason> reasons) {
            gathering->active.insert(reasons.begin(), reasons.end());
            if (--gathering->waiting == 0)
                finish(gathering);
        });
    }
    if (asked.empty())
        finish(gathering);
}

void GatheredBreakHoldProbe::finish(const std::shared_ptr<Gathering>& gathering) {
    // Always by way of the event loop: the caller may be in the middle of asking.
    QTimer::singleShot(0, this, [gathering] {
        HoldReading reading;
        reading.active.assign(gathering->active.begin(), gathering->active.end());
        gathering->done(std::move(reading));
    });
}

FirstReadableHoldSignal::FirstReadableHoldSignal(std::vector<std::unique_ptr<HoldSignal>> ways,
                                                 QObject* parent)
    : QObject(parent), ways_(std::move(ways)) {}

FirstReadableHoldSignal::~FirstReadableHoldSignal() = default;

bool FirstReadableHoldSignal::canRead() const {
    return std::any_of(ways_.begin(), ways_.end(),
                       [](const std::unique_ptr<HoldSignal>& way) { return way->canRead(); });
}

void FirstReadableHoldSignal::read(std::function<void(std::vector<HoldReason>)> done) {
    for (const std::unique_ptr<HoldSignal>& way : ways_) {
        if (way->canRead()) {
            way->read(std::move(done));
            return;
        }
    }
    answerFromEventLoop(this, std::move(done), {});
}

} // namespace tessaro::platform
