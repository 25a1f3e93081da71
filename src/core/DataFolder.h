#pragma once

#include <functional>
#include <QString>

namespace tessaro {

// Where the program finds what it ships and where it keeps what it writes.
struct AppLocations {
    // Folder of the executable, without a trailing delimiter.
    QString executableFolder;
    // Folder holding Languages/, break.wav and license.txt: the executable's own folder for a
    // portable copy, the share folder of an installed program.
    QString resourceFolder;
    // True when the executable lives in an installed layout (bin/ beside share/tessaro/).
    bool installed = false;
};

// Works out the locations from the executable's folder and where an installed program keeps
// its data relative to it.
AppLocations locateApp(const QString& executableFolder, const QString& dataFolderFromBinary);

// The folder for settings.ini and the event log, ending with '/'. A portable copy keeps its
// files next to itself when that folder is writable; otherwise, and always for an installed
// program, the per-user folder <perUserBase>/<company>/<product>/ is used. Creates nothing,
// for those who only read there.
QString dataFolderPath(const AppLocations& locations, const QString& perUserBase,
                       const QString& companyName, const QString& productName,
                       const std::function<bool(const QString&)>& isFolderWritable);

// The same folder, with the per-user folder created when it is the one.
QString chooseDataFolder(const AppLocations& locations, const QString& perUserBase,
                         const QString& companyName, const QString& productName,
                         const std::function<bool(const QString&)>& isFolderWritable);

} // namespace tessaro
