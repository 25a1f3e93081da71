// The reading made of the sources' answers: who is asked, when the answer comes, and what it
// holds, with stand-in sources that answer when the test says.
#include "platform/GatheredBreakHoldProbe.h"

#include "support/Wait.h"

#include <gtest/gtest.h>
#include <optional>

namespace tessaro::platform {
namespace {

using testing::spinFor;
using testing::waitUntil;

// A source that keeps every question until the test answers it.
class StandInSignal final : public HoldSignal {
public:
    // Readable by default, so a test only passes false to make a source the probe must skip. The
    // second probe test shows the probe checks canRead() before it asks.
    explicit StandInSignal(bool readable = true) : readable_(readable) {}

    bool canRead() const override { return readable_; }
    // Never answers by itself. Each callback is queued so the test chooses when, and in what
    // order, every source replies.
    void read(std::function<void(std::vector<HoldReason>)> done) override {
        waiting.push_back(std::move(done));
    }

    // Answers the oldest question.
    void answer(std::vector<HoldReason> reasons) {
        // Replies first-in, first-out, so two readings of one source get their answers in the
        // order they asked. Must only be called while a question is waiting.
        auto done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        // The callback runs right inside answer(). Any delay the probe adds to its own answer is
        // the probe's doing.
        done(std::move(reasons));
    }

    // Public so a test can count how many questions each source holds and has not yet answered.
    std::vector<std::function<void(std::vector<HoldReason>)>> waiting;

private:
    bool readable_;
};

struct Sources {
    StandInSignal* doNotDisturb = nullptr;
    StandInSignal* fullScreen = nullptr;
    StandInSignal* mediaCapture = nullptr;
};

// A probe over three stand-ins; full screen cannot be read unless `fullScreenReadable`.
std::unique_ptr<GatheredBreakHoldProbe> probeOver(Sources& sources,
                                                  bool fullScreenReadable = true) {
    auto doNotDisturb = std::make_unique<StandInSignal>();
    auto fullScreen = std::make_unique<StandInSignal>(fullScreenReadable);
    auto mediaCapture = std::make_unique<StandInSignal>();
    sources = {doNotDisturb.get(), fullScreen.get(), mediaCapture.get()};
    std::map<HoldSource, std::unique_ptr<HoldSignal>> signals;
    signals[HoldSource::doNotDisturb] = std::move(doNotDisturb);
    signals[HoldSource::fullScreen] = std::move(fullScreen);
    signals[HoldSource::mediaCapture] = std::move(mediaCapture);
    return std::make_unique<GatheredBreakHoldProbe>(std::move(signals));
}

const std::set<HoldSource> kEverySource = {HoldSource::doNotDisturb, HoldSource::fullScreen,
                                           HoldSource::mediaCapture};

// Checks that nothing comes until all three sources have answered. The answer must also come
// exactly once and list the reasons in a fixed order, not in arrival order: mediaCapture answered
// first with screenShare before microphone, yet the reading is doNotDisturb, microphone,
// screenShare.
TEST(GatheredBreakHoldProbe, AnswersOnceTheLastSourceHasWithEveryReasonInItsOrder) {
    Sources sources;
    auto probe = probeOver(sources);
    int answers = 0;
    HoldReading reading;
    probe->read(kEverySource, [&](HoldReading got) {
        ++answers;
        reading = std::move(got);
    });
    ASSERT_EQ(sources.doNotDisturb->waiting.size(), 1u);
    ASSERT_EQ(sources.fullScreen->waiting.size(), 1u);
    ASSERT_EQ(sources.mediaCapture->waiting.size(), 1u);

    sources.mediaCapture->answer({HoldReason::screenShare, HoldReason::microphone});
    sources.doNotDisturb->answer({HoldReason::doNotDisturb});
    // Runs the event loop for a while so that an answer given too early would have had time to
    // arrive.
    spinFor(100);
    EXPECT_EQ(answers, 0) << "answered before full screen did";

    // An empty reply still counts as the last answer and completes the reading.
    sources.fullScreen->answer({});
    ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
    EXPECT_EQ(reading.active, (std::vector{HoldReason::doNotDisturb, HoldReason::microphone,
                                           HoldReason::screenShare}));
    // A second spin catches any repeated call once the reading is complete.
    spinFor(100);
    EXPECT_EQ(answers, 1);
}

// Only fullScreen is unreadable here. doNotDisturb is readable but left out of the asked set, so
// each reason for skipping a source is covered separately.
TEST(GatheredBreakHoldProbe, AsksOnlyTheSourcesSwitchedOnThatCanBeRead) {
    Sources sources;
    auto probe = probeOver(sources, false);
    EXPECT_TRUE(probe->canRead(HoldSource::doNotDisturb));
    EXPECT_FALSE(probe->canRead(HoldSource::fullScreen));

    std::optional<HoldReading> reading;
    probe->read({HoldSource::fullScreen, HoldSource::mediaCapture},
                [&](HoldReading got) { reading = std::move(got); });
    EXPECT_TRUE(sources.doNotDisturb->waiting.empty()) << "a source switched off was asked";
    EXPECT_TRUE(sources.fullScreen->waiting.empty()) << "an unreadable source was asked";
    ASSERT_EQ(sources.mediaCapture->waiting.size(), 1u);
    sources.mediaCapture->answer({HoldReason::camera});
    ASSERT_TRUE(waitUntil([&] { return reading.has_value(); }));
    EXPECT_EQ(reading->active, std::vector{HoldReason::camera});
}

// Covers both ways of having nothing to ask: a probe with no sources, and a probe asked about no
// sources. In both, the empty reading must still arrive later, never re-entrantly inside read().
TEST(GatheredBreakHoldProbe, WithNothingToAskItAnswersEmptyFromTheEventLoop) {
    // A desktop where nothing can be read: the probe has no source at all.
    GatheredBreakHoldProbe bare({});
    EXPECT_FALSE(bare.canRead(HoldSource::doNotDisturb));
    Sources sources;
    auto probe = probeOver(sources);
    // Both probes are driven through the BreakHoldProbe base, so the behaviour is checked at the
    // interface callers use.
    const std::vector<std::pair<BreakHoldProbe*, std::set<HoldSource>>> readings = {
        {&bare, kEverySource}, {probe.get(), {}}};
    for (const auto& [reader, asked] : readings) {
        std::optional<HoldReading> reading;
        reader->read(asked, [&](HoldReading got) { reading = std::move(got); });
        // Each `reading` lives only for one loop pass, and the lambda captures it by reference.
        // The waitUntil below keeps the pass alive until the answer lands.
        EXPECT_FALSE(reading.has_value()) << "answered inside read()";
        ASSERT_TRUE(waitUntil([&] { return reading.has_value(); }));
        EXPECT_TRUE(reading->active.empty());
    }
}

// Two readings of the same source overlap. The first reply (doNotDisturb) must reach only the
// first callback, and the second, empty reply only the second.
TEST(GatheredBreakHoldProbe, ReadingsUnderWayAtOnceEachGetTheirOwnAnswer) {
    Sources sources;
    auto probe = probeOver(sources);
    std::optional<HoldReading> first;
    std::optional<HoldReading> second;
    probe->read({HoldSource::doNotDisturb}, [&](HoldReading got) { first = std::move(got); });
    probe->read({HoldSource::doNotDisturb}, [&](HoldReading got) { second = std::move(got); });
    sources.doNotDisturb->answer({HoldReason::doNotDisturb});
    sources.doNotDisturb->answer({});
    ASSERT_TRUE(waitUntil([&] { return first && second; }));
    EXPECT_EQ(first->active, std::vector{HoldReason::doNotDisturb});
    EXPECT_TRUE(second->active.empty());
}

// The source has already replied, so the probe's answer is queued when the probe is destroyed.
// Destroying it must drop that queued answer instead of calling back.
TEST(GatheredBreakHoldProbe, AProbeGoneBeforeTheAnswerNeverCalls) {
    Sources sources;
    auto probe = probeOver(sources);
    bool called = false;
    probe->read({HoldSource::doNotDisturb}, [&](HoldReading) { called = true; });
    sources.doNotDisturb->answer({HoldReason::doNotDisturb});
    // The answer is on its way through the event loop when the probe goes.
    probe.reset();
    spinFor(100);
    EXPECT_FALSE(called);
}

// pipeWire cannot be read and pulseAudio can, so the signal must pass over the first way and ask
// the second.
TEST(FirstReadableHoldSignal, ReadsThroughTheFirstWayThatWorksAtEachReading) {
    auto pipeWire = std::make_unique<StandInSignal>(false);
    auto pulseAudio = std::make_unique<StandInSignal>();
    StandInSignal* pulse = pulseAudio.get();
    std::vector<std::unique_ptr<HoldSignal>> ways;
    ways.push_back(std::move(pipeWire));
    ways.push_back(std::move(pulseAudio));
    FirstReadableHoldSignal signal(std::move(ways));
    EXPECT_TRUE(signal.canRead());

    std::optional<std::vector<HoldReason>> got;
    signal.read([&](std::vector<HoldReason> reasons) { got = std::move(reasons); });
    ASSERT_EQ(pulse->waiting.size(), 1u) << "the readable way was not asked";
    pulse->answer({HoldReason::microphone});
    EXPECT_EQ(got, std::vector{HoldReason::microphone});
}

// With every way unreadable, canRead() is false. read() still answers, with an empty list, from
// the event loop.
TEST(FirstReadableHoldSignal, WithNoWayThatWorksItAnswersEmptyFromTheEventLoop) {
    std::vector<std::unique_ptr<HoldSignal>> ways;
    ways.push_back(std::make_unique<StandInSignal>(false));
    ways.push_back(std::make_unique<StandInSignal>(false));
    FirstReadableHoldSignal signal(std::move(ways));
    EXPECT_FALSE(signal.canRead());
    std::optional<std::vector<HoldReason>> got;
    signal.read([&](std::vector<HoldReason> reasons) { got = std::move(reasons); });
    EXPECT_FALSE(got.has_value()) << "answered inside read()";
    ASSERT_TRUE(waitUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->empty());
}

} // namespace
} // namespace tessaro::platform
