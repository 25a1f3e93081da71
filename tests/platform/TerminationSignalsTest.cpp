#include "platform/TerminationSignals.h"

#include "support/Wait.h"

#include <csignal>
#include <gtest/gtest.h>

namespace tessaro::platform {
namespace {

using testing::waitUntil;

void (*currentHandler(int number))(int) {
    struct sigaction now {};
    ::sigaction(number, nullptr, &now);
    return now.sa_handler;
}

// Without the handler each of these signals would end this test program on the spot.
TEST(TerminationSignalsTest, EachSignalArrivesThroughTheEventLoopAndTheOldHandlingComesBack) {
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        const auto before = currentHandler(number);
        QList<int> received;
        {
            TerminationSignals termination;
            ASSERT_TRUE(termination.isListening());
            QObject::connect(&termination, &TerminationSignals::terminationRequested,
                             [&](int signalNumber) { received.append(signalNumber); });
            ASSERT_EQ(::raise(number), 0);
            // Delivered by the event loop, not inside the handler.
            EXPECT_TRUE(received.isEmpty());
            EXPECT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
            EXPECT_EQ(received, QList<int>{number});
        }
        EXPECT_EQ(currentHandler(number), before);
    }
}

// nohup ignores SIGHUP so that the program outlives its terminal; it must go on doing so.
TEST(TerminationSignalsTest, ASignalIgnoredFromTheStartStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
    QList<int> received;
    {
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::terminationRequested,
                         [&](int signalNumber) { received.append(signalNumber); });
        EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
        ASSERT_EQ(::raise(SIGHUP), 0);
        testing::spinFor(200);
        EXPECT_TRUE(received.isEmpty());
    }
    EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
    ::sigaction(SIGHUP, &before, nullptr);
}

TEST(TerminationSignalsTest, SignalsInARowAskOnceAndASecondInstanceDoesNotTakeThemOver) {
    QList<int> received;
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested,
                     [&](int signalNumber) { received.append(signalNumber); });
    {
        TerminationSignals second;
        EXPECT_FALSE(second.isListening());
    }
    // The second one's end left the first one's handling in place.
    ASSERT_EQ(::raise(SIGHUP), 0);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    testing::spinFor(100);
    EXPECT_EQ(received, QList<int>{SIGTERM});
}

} // namespace
} // namespace tessaro::platform
