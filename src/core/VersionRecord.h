#pragma once

#include <QString>

namespace tessaro {

// The executable's version record: its texts and its numeric file version, fixed at build time.
struct VersionRecord {
    QString companyName;
    QString fileDescription;
    QString fileVersion;
    QString internalName;
    QString legalCopyright;
    QString legalTrademarks;
    QString originalFileName;
    QString productName;
    QString productVersion;
    QString comments;
    QString privateBuild;
    QString specialBuild;
};

struct FileVersionNumber {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;
};

// The record of this executable.
VersionRecord readVersionRecord();
FileVersionNumber executableFileVersion();

// "major.minor" of a file version, e.g. "1.8".
QString formatShortVersion(const FileVersionNumber& version);

} // namespace tessaro
