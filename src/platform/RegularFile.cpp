#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::platform {

int openRegularFile(const QString& fileName, int flags, unsigned mode) {
    const QByteArray path = QFile::encodeName(fileName);
    int fd = -1;
    do {
        // O_NONBLOCK: opening a pipe that has no writer would otherwise wait for one.
        fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // Regular files ignore the flag, but reads and writes should not depend on that.
    const int statusFlags = ::fcntl(fd, F_GETFL);
    if (statusFlags >= 0)
        ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);
    return fd;
}

bool isRegularFileOrMissing(const QString& fileName) {
    struct stat info {};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

FileContents readRegularFile(const QString& fileName) {
    FileContents contents;
    const int fd = openRegularFile(fileName, O_RDONLY);
    if (fd < 0) {
        contents.status =
            errno == ENOENT ? FileContents::Status::Missing : FileContents::Status::Unreadable;
        return contents;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        contents.bytes.reserve(static_cast<qsizetype>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            contents.bytes.clear();
            contents.status = FileContents::Status::Unreadable;
            return contents;
        }
        if (got == 0)
            break;
        contents.bytes.append(buffer, got);
    }
    ::close(fd);
    contents.status = FileContents::Status::Read;
    return contents;
}

} // namespace tessaro::platform
