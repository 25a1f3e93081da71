#pragma once

#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::testing {

// Makes a named pipe and runs code that must not wait on it. Opening a pipe that has no
// writer blocks for ever; should the code still be inside after ten seconds, the guard opens
// the pipe's other end so the test ends (failed) instead of hanging.
class PipeGuard {
public:
    explicit PipeGuard(QString path) : path_(std::move(path)) {
        made_ = ::mkfifo(QFile::encodeName(path_).constData(), 0666) == 0;
    }

    bool made() const { return made_; }

    template <typename Code> auto run(Code code) {
        auto result = std::async(std::launch::async, code);
        if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "blocked on the pipe " << path_.toStdString();
            // Both ends, so neither side of the release waits: a reader gets end of file, a
            // writer gets a reader.
            const int other = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_NONBLOCK);
            result.wait();
            if (other >= 0)
                ::close(other);
        }
        return result.get();
    }

    // Whether the pipe is still there as a pipe: nothing replaced it by a file.
    bool stillAPipe() const {
        struct stat info {};
        return ::lstat(QFile::encodeName(path_).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

private:
    QString path_;
    bool made_ = false;
};

} // namespace tessaro::testing
