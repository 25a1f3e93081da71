#pragma once

#include <QByteArray>
#include <QString>

namespace tessaro::platform {

// What reading a file gave: its bytes, no file at all, or a file that is there but cannot be
// read (no permission, a folder, a pipe or device, an error while reading). Callers treat the
// last as "keep away": such a file must not be replaced by what we would write.
struct FileContents {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    QByteArray bytes;
};

// Reads a regular file whole. Anything else named like it (a pipe that would block the
// caller for ever, a device that never ends, a folder) is Unreadable, and opening never
// waits for a writer.
FileContents readRegularFile(const QString& fileName);

// Opens a regular file with the given open(2) flags (O_CLOEXEC and O_NOCTTY are added) without
// ever blocking on a pipe; returns the descriptor, or -1 with errno set (EINVAL for a file
// that is not a regular one).
int openRegularFile(const QString& fileName, int flags, unsigned mode = 0666);

// Whether the name is free or a regular file, looked up without opening it: a library that
// opens the file itself (SQLite) must not find a pipe there, and a descriptor of ours on its
// file would, when closed, drop the POSIX locks the library holds on it in this process.
bool isRegularFileOrMissing(const QString& fileName);

} // namespace tessaro::platform
