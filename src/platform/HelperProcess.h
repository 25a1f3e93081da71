#pragma once

#include <chrono>
#include <mutex>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace tessaro::platform {

// The helper program that does the short jobs of a long run (a form post, a sound) in a
// process of their own, so that the libraries they need are never mapped into the program and
// a job can be ended at once by ending its process: beside the executable in a portable
// folder, else in the installation's folder for helper programs.
QString helperProgram();

// One run of a program that takes its request on standard input and gives its answer on
// standard output. run() blocks; cancel(), from any other thread, ends the program at once and
// makes run() return.
class ChildRun {
public:
    struct Result {
        // False when the program could not be started, was cancelled, outlived its time or
        // ended by a signal.
        bool exited = false;
        int exitCode = -1;
        QByteArray output;
    };

    Result run(const QString& program, const QStringList& arguments, const QByteArray& input,
               std::chrono::milliseconds limit);
    void cancel();

private:
    std::mutex mutex_;
    pid_t pid_ = 0;
    int socket_ = -1;
    bool cancelled_ = false;
};

} // namespace tessaro::platform
