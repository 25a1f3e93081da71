#pragma once

#include "platform/HoldSignal.h"
#include "support/Wait.h"

#include <csignal>
#include <optional>
#include <ostream>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tessaro::platform {

// Readable failure messages: the names `tessaro status --json` uses.
inline void PrintTo(HoldReason reason, std::ostream* out) {
    *out << holdReasonName(reason).toStdString();
}

// A real program the test starts and ends: a daemon, a recorder, a viewer. Its output is kept
// for the failure messages.
class TestProgram {
public:
    TestProgram(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program, arguments);
        started_ = process_.waitForStarted(10000);
    }
    ~TestProgram() { stop(); }
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    bool isStarted() const { return started_; }
    bool isRunning() const { return process_.state() == QProcess::Running; }
    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        resume();
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // Stops it the way a hung service is stopped: there, but answering nothing.
    void pause() { ::kill(pid_t(process_.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(process_.processId()), SIGCONT); }
    QString output() {
        output_ += QString::fromLocal8Bit(process_.readAll());
        return output_;
    }

private:
    QProcess process_;
    QString output_;
    bool started_ = false;
};

// Runs a short command to its end; its standard output, or nullopt when it failed.
inline std::optional<QByteArray> runToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(15000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// One reading of a source; nullopt when no answer came within `milliseconds` (well past the
// source's own bound).
inline std::optional<std::vector<HoldReason>> readOnce(HoldSignal& signal,
                                                       int milliseconds = 6000) {
    auto answer = std::make_shared<std::optional<std::vector<HoldReason>>>();
    signal.read([answer](std::vector<HoldReason> reasons) { *answer = std::move(reasons); });
    testing::waitUntil([&] { return answer->has_value(); }, milliseconds);
    return *answer;
}

// Reads until the source says `expected` (the desktop may take a moment to get there); whether
// it did within `milliseconds`.
inline bool comesToSay(HoldSignal& signal, const std::vector<HoldReason>& expected,
                       int milliseconds = 8000) {
    return testing::waitUntil([&] { return readOnce(signal) == expected; }, milliseconds);
}

} // namespace tessaro::platform
