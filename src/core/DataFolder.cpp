#include "core/DataFolder.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro {

AppLocations locateApp(const QString& executableFolder, const QString& dataFolderFromBinary) {
    AppLocations locations;
    locations.executableFolder = executableFolder;
    const QString installedData = QDir::cleanPath(executableFolder + u'/' + dataFolderFromBinary);
    locations.installed = !dataFolderFromBinary.isEmpty() && QFileInfo(installedData).isDir();
    locations.resourceFolder = locations.installed ? installedData : executableFolder;
    return locations;
}

QString dataFolderPath(const AppLocations& locations, const QString& perUserBase,
                       const QString& companyName, const QString& productName,
                       const std::function<bool(const QString&)>& isFolderWritable) {
    // An installed program must never write into bin/, even when run by root. A folder that is
    // not a full path would be the current folder, or the root for an empty one.
    if (!locations.installed && QDir::isAbsolutePath(locations.executableFolder) &&
        isFolderWritable(locations.executableFolder))
        return locations.executableFolder + u'/';
    return perUserBase + u'/' + companyName + u'/' + productName + u'/';
}

QString chooseDataFolder(const AppLocations& locations, const QString& perUserBase,
                         const QString& companyName, const QString& productName,
                         const std::function<bool(const QString&)>& isFolderWritable) {
    const QString folder =
        dataFolderPath(locations, perUserBase, companyName, productName, isFolderWritable);
    if (folder != locations.executableFolder + u'/')
        platform::createFolders(folder.chopped(1));
    return folder;
}

} // namespace tessaro
