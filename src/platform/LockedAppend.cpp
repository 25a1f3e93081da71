#include "platform/LockedAppend.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::platform {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool lockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool readAt(int fd, QByteArray& into, qsizetype size, qint64 offset) {
    into.resize(size);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, into.data() + done, static_cast<size_t>(size - done),
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool writeEverything(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

bool syncData(int fd) {
    while (::fdatasync(fd) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EINVAL || errno == EROFS;
    }
    return true;
}

// Whether the name still leads to the file we hold: a copy of an older version, or an editor,
// may have replaced the file by a new one while we waited for the lock, and lines added to
// the old one would be lost with it.
bool stillNamed(const QByteArray& path, int fd) {
    struct stat named {};
    struct stat held {};
    return ::stat(path.constData(), &named) == 0 && ::fstat(fd, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// Why the file could not be opened for adding: one that is there but is no regular file, or
// that we may not read, is Unreadable; anything else (a missing folder, a read-only file or
// folder) is a failed write.
AppendResult refusalOf(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return AppendResult::Failed;
    if (!S_ISREG(info.st_mode) || ::access(path.constData(), R_OK) != 0)
        return AppendResult::Unreadable;
    return AppendResult::Failed;
}

} // namespace

AppendResult appendLocked(const QString& fileName, qsizetype headSize, qsizetype tailSize,
                          const std::function<QByteArray(const FileEnds&)>& compose) {
    const QByteArray path = QFile::encodeName(fileName);
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Read and write: a file we may not read could be in any encoding, so it is left
        // alone rather than given lines it could not hold.
        Descriptor fd(openRegularFile(fileName, O_RDWR | O_CREAT | O_APPEND));
        if (fd.get() < 0)
            return refusalOf(path);
        if (!lockExclusive(fd.get()))
            return AppendResult::Failed;
        if (!stillNamed(path, fd.get()))
            continue;

        struct stat info {};
        if (::fstat(fd.get(), &info) != 0)
            return AppendResult::Failed;
        FileEnds ends;
        ends.size = info.st_size;
        const qsizetype headLength = static_cast<qsizetype>(std::min<qint64>(headSize, ends.size));
        const qsizetype tailLength = static_cast<qsizetype>(std::min<qint64>(tailSize, ends.size));
        if (!readAt(fd.get(), ends.head, headLength, 0) ||
            !readAt(fd.get(), ends.tail, tailLength, ends.size - tailLength))
            return AppendResult::Unreadable;

        const QByteArray bytes = compose(ends);
        if (writeEverything(fd.get(), bytes) && syncData(fd.get()))
            return AppendResult::Appended;
        // Out of space half-way, or the data did not reach the disk: take back what we added,
        // so the file ends as it did and the next attempt starts on a whole line.
        while (::ftruncate(fd.get(), static_cast<off_t>(ends.size)) != 0 && errno == EINTR) {
        }
        return AppendResult::Failed;
    }
    return AppendResult::Failed;
}

} // namespace tessaro::platform
