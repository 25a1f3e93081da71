#pragma once

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::testing {

// A folder on a file system that runs out of space when the test says so. As root it is a
// small tmpfs mounted for the test and filled with a file to the last byte, which is what a
// full disk is. Where mounting is not allowed (no root), the kernel's file size limit
// (RLIMIT_FSIZE) refuses the same write calls with EFBIG instead; either way the program's
// writes fail in the kernel, not in a stand-in.
//
// tmpfs hands out space by pages: a file whose last page is not full can still grow up to
// the page's end, so on a full tmpfs a write may be cut short rather than refused.
class FullDisk {
public:
    FullDisk() {
        if (!folder_.isValid())
            return;
        path_ = folder_.path();
        if (::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs",
                                        MS_NOSUID | MS_NODEV, "size=512k,mode=0777") == 0)
            mounted_ = true;
    }

    ~FullDisk() {
        makeRoom();
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString filePath(const QString& name) const { return path_ + u'/' + name; }
    // How the disk is made full, for the test's messages.
    const char* kind() const { return mounted_ ? "a full tmpfs" : "the file size limit"; }

    // Uses up the space: files already there may grow to the end of their last page at most
    // (tmpfs), and new files get nothing (tmpfs) or a byte (the size limit).
    void fill() {
        if (mounted_) {
            const QByteArray filler = QFile::encodeName(filePath(QStringLiteral("filler")));
            const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            const QByteArray chunk(64 * 1024, 'x');
            qsizetype size = chunk.size();
            while (size > 0) {
                const ssize_t written = ::write(fd, chunk.constData(), static_cast<size_t>(size));
                if (written < 0 && errno != EINTR)
                    break;
                if (written > 0 && written < size)
                    size = 1; // the last page: byte by byte until nothing fits
            }
            ::close(fd);
            return;
        }
        // One byte: a new file takes its first byte and no more, a longer one nothing.
        const rlim_t limit = 1;
        ::getrlimit(RLIMIT_FSIZE, &savedLimit_);
        rlimit lowered = savedLimit_;
        lowered.rlim_cur = std::min(limit, savedLimit_.rlim_max);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        limited_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }

    // Gives the space back.
    void makeRoom() {
        if (mounted_)
            QFile::remove(filePath(QStringLiteral("filler")));
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
            std::signal(SIGXFSZ, savedSignal_);
            limited_ = false;
        }
    }

private:
    QTemporaryDir folder_;
    QString path_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit savedLimit_{};
    void (*savedSignal_)(int) = SIG_DFL;
};

} // namespace tessaro::testing
