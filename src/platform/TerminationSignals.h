#pragma once

#include <array>
#include <csignal>
#include <memory>
#include <QObject>

class QSocketNotifier;

namespace tessaro::platform {

// SIGTERM, SIGHUP and SIGINT (a logout, `kill`, Ctrl+C in a terminal) as a Qt signal from the
// event loop, so the program can end the orderly way instead of being cut off where it stands.
// The handler only writes the signal's number into a pipe; the rest happens in the event loop.
// One instance at a time: it takes the three signals over while it lives and gives them back;
// a signal that was ignored when it came (nohup) stays ignored.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up: the signals then end the program as
    // they would without this object.
    bool isListening() const { return listening_; }

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readPending();

    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};
    int readEnd_ = -1;
    int writeEnd_ = -1;
    bool listening_ = false;
    std::array<struct sigaction, kSignals.size()> previous_{};
    std::array<bool, kSignals.size()> installed_{};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tessaro::platform
