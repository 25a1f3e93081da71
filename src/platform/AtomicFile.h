#pragma once

#include <QByteArray>
#include <QString>

namespace tessaro::platform {

// Replaces the file whole: the bytes go to a temporary file in the same folder, which is then
// renamed over the old one, so a crash or a full disk never leaves half a file behind.
// Returns false (and leaves the old file as it was) when anything fails.
bool writeFileWhole(const QString& fileName, const QByteArray& bytes);

} // namespace tessaro::platform
