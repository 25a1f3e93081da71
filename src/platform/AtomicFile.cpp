#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::platform {

namespace {

// Every byte or nothing: a short write is retried, an interrupted one too; any real error
// (ENOSPC, EFBIG, EIO, EDQUOT) ends it.
bool writeEverything(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Some file systems cannot sync (EINVAL); that is no reason to keep the old file. Anything
// else (EIO, ENOSPC on delayed allocation, NFS quota) means the bytes may not be there.
bool syncData(int fd) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EINVAL || errno == EROFS;
    }
    return true;
}

// The file we replace: a link is followed to the file it names, so a settings file kept
// elsewhere and linked into the data folder stays a link.
QString replacedPath(const QString& fileName) {
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return fileName;
}

// A new file beside the target, opened exclusively so nobody else's file is ever written.
// Made with 0666 so the user's umask decides, as it does for any file a program creates.
int createTemporary(const QString& target, QByteArray& temporaryPath) {
    const QFileInfo info(target);
    const QString prefix = info.path() + QStringLiteral("/.") + info.fileName() + u'.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = QFile::encodeName(
            prefix + QString::number(QRandomGenerator::global()->generate64(), 36) +
            QStringLiteral(".tmp"));
        const int fd =
            ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || (errno != EEXIST && errno != EINTR))
            return fd;
    }
    return -1;
}

} // namespace

bool writeFileWhole(const QString& fileName, const QByteArray& bytes) {
    const QString target = replacedPath(fileName);
    const QByteArray targetPath = QFile::encodeName(target);
    // The rename needs only the folder's permission: a file the user made read-only, or one
    // that belongs to somebody else, would be replaced past its own. Such a file is not ours
    // to write.
    if (::access(targetPath.constData(), F_OK) == 0 && ::access(targetPath.constData(), W_OK) != 0)
        return false;
    QByteArray temporaryPath;
    const int fd = createTemporary(target, temporaryPath);
    if (fd < 0)
        return false;

    bool ok = true;
    // The new file keeps the old one's permissions: a settings file the user made private
    // stays private.
    struct stat old {};
    if (::stat(targetPath.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeEverything(fd, bytes.constData(), bytes.size());
    // The bytes must be on the disk before the name points at them, or a crash right after
    // the rename could leave an empty file where the old one was.
    ok = ok && syncData(fd);
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporaryPath.constData(), targetPath.constData()) == 0;
    if (!ok) {
        ::unlink(temporaryPath.constData());
        return false;
    }
    // Make the rename itself last; a folder that cannot be synced changes nothing about
    // whether the new file is complete, so its result does not count.
    const int folder = ::open(QFile::encodeName(QFileInfo(target).path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace tessaro::platform
