#pragma once

#include <QString>

namespace tessaro {

// The executable's version record: its texts and its numeric file version, fixed at build time.
struct TEXEVersionData {
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString PrivateBuild;
    QString SpecialBuild;
};

struct FileVersionNumber {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;
};

// The record of this executable.
TEXEVersionData ReadVersionData();
FileVersionNumber executableFileVersion();

// "major.minor" of a file version, e.g. "1.8".
QString formatShortVersion(const FileVersionNumber& version);

} // namespace tessaro
