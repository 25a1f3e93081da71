#include "platform/HelperProcess.h"

#include "platform/Paths.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tessaro::platform {

namespace {

const QString kHelperName = QStringLiteral("tessaro-helper");

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

} // namespace

QString helperProgram() {
    const QString folder = executableFolder();
    const QString beside = folder + u'/' + kHelperName;
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(folder + u'/' + QStringLiteral(TESSARO_HELPER_FROM_BIN) + u'/' +
                           kHelperName);
}

ChildRun::Result ChildRun::run(const QString& program, const QStringList& arguments,
                               const QByteArray& input, std::chrono::milliseconds limit) {
    Result result;
    const auto deadline = std::chrono::steady_clock::now() + limit;

    // One socket for both directions: unlike a pipe, writing to it after the child has gone
    // fails with an error instead of a signal that would end this process.
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return result;
    FileDescriptor ours(sockets[0]);
    FileDescriptor theirs(sockets[1]);

    const QByteArray programBytes = QFile::encodeName(program);
    std::vector<QByteArray> argumentBytes{programBytes};
    for (const QString& argument : arguments)
        argumentBytes.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDOUT_FILENO);
    pid_t pid = 0;
    {
        const std::lock_guard lock(mutex_);
        const int spawned = cancelled_ ? ECANCELED
                                       : ::posix_spawn(&pid, programBytes.constData(), &actions,
                                                       nullptr, argv.data(), environ);
        if (spawned == 0) {
            pid_ = pid;
            socket_ = ours.get();
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    if (pid == 0)
        return result;
    theirs.reset();

    qsizetype written = 0;
    bool inputClosed = false;
    bool timedOut = false;
    for (;;) {
        if (!inputClosed && written == input.size()) {
            ::shutdown(ours.get(), SHUT_WR);
            inputClosed = true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd watch{ours.get(), static_cast<short>(POLLIN | (inputClosed ? 0 : POLLOUT)), 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0)
            continue;
        if (!inputClosed && (watch.revents & POLLOUT)) {
            const ssize_t sent =
                ::send(ours.get(), input.constData() + written,
                       static_cast<size_t>(input.size() - written), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0)
                written += sent;
            else if (sent < 0 && errno != EAGAIN && errno != EINTR)
                written = input.size(); // the child stopped reading; take what it says
        }
        if (watch.revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[16384];
            const ssize_t got = ::recv(ours.get(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0)
                result.output.append(buffer, got);
            else if (got == 0 || (errno != EAGAIN && errno != EINTR))
                break; // the child closed its end: it is done
        }
    }
    {
        const std::lock_guard lock(mutex_);
        socket_ = -1;
    }
    ours.reset();

    {
        // Forgotten before it is reaped, so that cancel() can never hit a reused process id.
        const std::lock_guard lock(mutex_);
        if (timedOut)
            ::kill(pid, SIGKILL);
        pid_ = 0;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::lock_guard lock(mutex_);
    if (!timedOut && !cancelled_ && WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

void ChildRun::cancel() {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
    // Whatever the program left running may hold its end open; this makes run() stop
    // reading at once.
    if (socket_ >= 0)
        ::shutdown(socket_, SHUT_RDWR);
}

} // namespace tessaro::platform
