#include "platform/TerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <QSocketNotifier>
#include <unistd.h>

namespace tessaro::platform {

namespace {

// The pipe the handler writes into; -1 while no instance listens.
std::atomic<int> handlerPipe{-1};

void onTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const int fd = handlerPipe.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a request to end: one more would add nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    int expected = -1;
    if (!handlerPipe.compare_exchange_strong(expected, writeEnd_))
        return; // another instance has the signals
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    listening_ = true;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        // A signal ignored by whoever started us (nohup, a background job's Ctrl+C) stays
        // ignored: that was their choice for this program.
        struct sigaction current {};
        if (::sigaction(kSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        installed_[i] = ::sigaction(kSignals[i], &action, &previous_[i]) == 0;
        listening_ = listening_ && installed_[i];
    }
}

TerminationSignals::~TerminationSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (installed_[i])
            ::sigaction(kSignals[i], &previous_[i], nullptr);
    }
    int mine = writeEnd_;
    handlerPipe.compare_exchange_strong(mine, -1);
    notifier_.reset();
    if (readEnd_ >= 0)
        ::close(readEnd_);
    if (writeEnd_ >= 0)
        ::close(writeEnd_);
}

void TerminationSignals::readPending() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(readEnd_, &byte, 1) == 1)
        last = byte;
    if (last != 0)
        Q_EMIT terminationRequested(last);
}

} // namespace tessaro::platform
