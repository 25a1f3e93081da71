/*
 * Formats a file version's first two numbers as "major.minor" text.
 */
#include "core/VersionRecord.h"

namespace tessaro {

QString formatShortVersion(const FileVersionNumber& version) {
    return QStringLiteral("%1.%2").arg(version.major).arg(version.minor);
}

} // namespace tessaro
