#pragma once

#include <functional>
#include <QByteArray>
#include <QString>

namespace tessaro::platform {

// The two ends of a file, which is all a writer that only adds at the end needs to see: the
// start tells the encoding, the end whether the last line is finished.
struct FileEnds {
    QByteArray head; // up to the first bytes asked for
    QByteArray tail; // up to the last bytes asked for (overlaps head in a short file)
    qint64 size = 0;
};

enum class AppendResult {
    Appended,
    Unreadable, // the file is there but cannot be read (or is no regular file): left alone
    Failed,     // it could not be created, locked or written; the file is as it was
};

// Adds bytes at the end of a file without reading or rewriting the rest. The file is created
// when missing. Under an exclusive lock (so copies of the program that add at the same time
// never mix or lose lines) the file's ends are read, compose() turns them into the bytes to
// add, and those are written whole and synced, or cut off again so no partial line stays.
AppendResult appendLocked(const QString& fileName, qsizetype headSize, qsizetype tailSize,
                          const std::function<QByteArray(const FileEnds&)>& compose);

} // namespace tessaro::platform
