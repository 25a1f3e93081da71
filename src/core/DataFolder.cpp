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

QString chooseDataFolder(const AppLocations& locations, const QString& perUserBase,
                         const QString& companyName, const QString& productName,
                         const std::function<bool(const QString&)>& isFolderWritable) {
    // An installed program must never write into bin/, even when run by root. A folder that is
    // not a full path would be the current folder, or the root for an empty one.
    if (!locations.installed && QDir::isAbsolutePath(locations.executableFolder) &&
        isFolderWritable(locations.executableFolder))
        return locations.executableFolder + u'/';
    const QString companyFolder = perUserBase + u'/' + companyName;
    const QString productFolder = companyFolder + u'/' + productName;
    platform::createFolders(productFolder);
    return productFolder + u'/';
}

} // namespace tessaro
