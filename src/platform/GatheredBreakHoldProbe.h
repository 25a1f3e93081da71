#pragma once

#include "platform/BreakHoldProbe.h"
#include "platform/HoldSignal.h"

#include <map>
#include <memory>
#include <QObject>

namespace tessaro::platform {

// The break hold probe made of one signal per source: a reading asks the sources switched on
// that can be read, all at once, and answers when the last of them has.
class GatheredBreakHoldProbe final : public QObject, public BreakHoldProbe {
    Q_OBJECT
public:
    explicit GatheredBreakHoldProbe(std::map<HoldSource, std::unique_ptr<HoldSignal>> signals,
                                    QObject* parent = nullptr);
    ~GatheredBreakHoldProbe() override;

    void read(const std::set<HoldSource>& sources, std::function<void(HoldReading)> done) override;
    bool canRead(HoldSource source) const override;

private:
    struct Gathering;
    void finish(const std::shared_ptr<Gathering>& gathering);

    std::map<HoldSource, std::unique_ptr<HoldSignal>> signals_;
};

// A source read through the first of its ways that works here (PipeWire's graph before
// PulseAudio's streams), looked at again at every reading, so that a sound server started or
// replaced after the program is followed.
class FirstReadableHoldSignal final : public QObject, public HoldSignal {
    Q_OBJECT
public:
    explicit FirstReadableHoldSignal(std::vector<std::unique_ptr<HoldSignal>> ways,
                                     QObject* parent = nullptr);
    ~FirstReadableHoldSignal() override;

    bool canRead() const override;
    void read(std::function<void(std::vector<HoldReason>)> done) override;

private:
    std::vector<std::unique_ptr<HoldSignal>> ways_;
};

} // namespace tessaro::platform
