/*
 * Tests ChildRun, which runs a program with arguments, feeds it input, and gathers its output and
 * exit code within a time limit. `exited` is false whenever no result comes: the program could not
 * start, ran past its limit, or was cancelled from another thread. A cancel stays in force for
 * later runs on the same object.
 */
#include "platform/HelperProcess.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <thread>

namespace tessaro {
namespace {

using platform::ChildRun;
using namespace std::chrono_literals;

const QString kShell = QStringLiteral("/bin/sh");

TEST(ChildRunTest, FeedsTheInputAndCollectsTheOutputAndExitCode) {
    // More than a socket buffer holds, both ways, so neither side may wait for the other.
    const QByteArray input(300000, 'x');
    ChildRun child;
    const ChildRun::Result result =
        child.run(kShell, {QStringLiteral("-c"), QStringLiteral("cat; exit 3")}, input, 10s);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, input);
}

TEST(ChildRunTest, AProgramThatCannotStartOrOutlivesItsTimeGivesNoResult) {
    ChildRun missing;
    EXPECT_FALSE(missing.run(QStringLiteral("/nonexistent/helper"), {}, "x", 5s).exited);

    ChildRun slow;
    QElapsedTimer clock;
    clock.start();
    const ChildRun::Result result =
        slow.run(kShell, {QStringLiteral("-c"), QStringLiteral("sleep 30")}, {}, 300ms);
    EXPECT_FALSE(result.exited);
    // The limit is 300 ms against a 30 s sleep. Finishing well under 5 s shows run() gives up at
    // its limit instead of waiting for the program.
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(ChildRunTest, CancelFromAnotherThreadEndsTheProgramAtOnce) {
    ChildRun child;
    ChildRun::Result result;
    std::thread runner([&] {
        result = child.run(kShell, {QStringLiteral("-c"), QStringLiteral("echo started; sleep 30")},
                           {}, 60s);
    });
    // Lets the program get going before the cancel, so cancel() has a live run to end.
    std::this_thread::sleep_for(300ms);
    QElapsedTimer clock;
    clock.start();
    child.cancel();
    runner.join();
    // One second against a 60 s limit and a 30 s sleep shows the cancel itself ended the run.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(result.exited);

    // A run that has been cancelled before it starts never starts.
    EXPECT_FALSE(
        child.run(kShell, {QStringLiteral("-c"), QStringLiteral("exit 0")}, {}, 5s).exited);
}

} // namespace
} // namespace tessaro
