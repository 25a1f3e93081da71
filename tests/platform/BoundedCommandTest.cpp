// Short helper programs run without waiting for them: real processes (sh), each told to end
// well, fail, hang or flood.
#include "platform/BoundedCommand.h"

#include "support/Wait.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

namespace tessaro::platform {
namespace {

using namespace std::chrono_literals;
using testing::spinFor;
using testing::waitUntil;

// One command's outcome: came turns true once the callback has run, and output stays empty when
// the program gave no usable answer.
struct Answer {
    bool came = false;
    std::optional<QByteArray> output;
};

// Runs `script` under sh with `bound`; the answer lands in the returned object.
std::shared_ptr<Answer> runScript(QObject* owner, const QString& script,
                                  std::chrono::milliseconds bound = 5000ms,
                                  qsizetype largestOutput = 1024 * 1024) {
    // Shared with the callback so that the answer can still be read after the owner, or this
    // function's frame, has gone.
    auto answer = std::make_shared<Answer>();
    runBoundedCommand(
        owner, QStringLiteral("sh"), {QStringLiteral("-c"), script}, bound,
        [answer](std::optional<QByteArray> output) {
            // The callback must run at most once per command.
            EXPECT_FALSE(answer->came) << "answered twice";
            answer->came = true;
            answer->output = std::move(output);
        },
        largestOutput);
    return answer;
}

TEST(BoundedCommand, GivesTheOutputOfAProgramThatEndsWellInTheCLocale) {
    QObject owner;
    auto answer = runScript(&owner, QStringLiteral("printf 'show-banners %s' \"$LC_ALL\""));
    // The callback is never called inside runBoundedCommand; the answer comes later, from the
    // event loop.
    EXPECT_FALSE(answer->came) << "answered before the program could run";
    ASSERT_TRUE(waitUntil([&] { return answer->came; }));
    // Printing LC_ALL shows that the program runs in the C locale.
    EXPECT_EQ(answer->output, QByteArray("show-banners C"));
}

TEST(BoundedCommand, AFailureIsNoAnswer) {
    QObject owner;
    const std::vector<QString> failures = {QStringLiteral("printf half; exit 1"),
                                           QStringLiteral("printf half; kill -9 $$")};
    for (const QString& script : failures) {
        auto answer = runScript(&owner, script);
        ASSERT_TRUE(waitUntil([&] { return answer->came; })) << script.toStdString();
        EXPECT_EQ(answer->output, std::nullopt) << script.toStdString();
    }
}

TEST(BoundedCommand, AProgramNotInstalledIsNoAnswerFromTheEventLoop) {
    QObject owner;
    auto answer = std::make_shared<Answer>();
    runBoundedCommand(&owner, QStringLiteral("tessaro-no-such-program"), {}, 5000ms,
                      [answer](std::optional<QByteArray> output) {
                          answer->came = true;
                          answer->output = std::move(output);
                      });
    // Even a program that cannot be started is reported later from the event loop, never before
    // the call returns.
    EXPECT_FALSE(answer->came) << "answered inside the call";
    ASSERT_TRUE(waitUntil([&] { return answer->came; }));
    EXPECT_EQ(answer->output, std::nullopt);
}

// The process id a script wrote, and whether that process is still there.
bool processAlive(const QString& pidFile) {
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = pid_t(file.readAll().trimmed().toInt());
    // kill with signal 0 only checks that the process exists; pid > 0 rules out an unreadable
    // file, whose toInt gives 0, and kill(0, 0) would test the whole process group instead.
    return pid > 0 && ::kill(pid, 0) == 0;
}

TEST(BoundedCommand, AProgramStillRunningAtTheBoundIsKilledAndIsNoAnswer) {
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    QObject owner;
    auto answer = runScript(
        &owner, QStringLiteral("echo $$ >'%1'; printf partial; exec sleep 30").arg(pidFile), 300ms);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(pidFile); }));
    ASSERT_TRUE(waitUntil([&] { return answer->came; }, 5000)) << "the bound did not hold";
    EXPECT_EQ(answer->output, std::nullopt);
    // Getting no answer is not enough: the sleeping process itself must also be gone.
    EXPECT_TRUE(waitUntil([&] { return !processAlive(pidFile); }))
        << "the program outlived its bound";
}

TEST(BoundedCommand, AProgramThatPrintsTooMuchIsStoppedAndIsNoAnswer) {
    QObject owner;
    // Up to 100,000,000 bytes of zeros against a limit of 4096 bytes: the command is stopped once
    // the limit is passed, long before the program ends.
    auto answer = runScript(&owner, QStringLiteral("head -c 100000000 /dev/zero"), 5000ms, 4096);
    ASSERT_TRUE(waitUntil([&] { return answer->came; }));
    EXPECT_EQ(answer->output, std::nullopt);
}

TEST(BoundedCommand, NothingIsCalledOnceTheOwnerIsGoneAndTheProgramGoesWithIt) {
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    auto owner = std::make_unique<QObject>();
    auto answer =
        runScript(owner.get(), QStringLiteral("echo $$ >'%1'; exec sleep 30").arg(pidFile), 300ms);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(pidFile); }));
    owner.reset();
    // Checked right after reset, without waiting: destroying the owner ends the program at once.
    EXPECT_FALSE(processAlive(pidFile)) << "the program outlived its owner";
    // Waits past the 300 ms bound, so a callback left over from the kill or the timeout would have
    // had its chance to run.
    spinFor(600);
    EXPECT_FALSE(answer->came);
}

} // namespace
} // namespace tessaro::platform
