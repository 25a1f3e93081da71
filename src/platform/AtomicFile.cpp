#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace tessaro::platform {

bool writeFileWhole(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    // Never fall back to writing in place: that is exactly what leaves half a file behind.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace tessaro::platform
