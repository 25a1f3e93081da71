#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <unistd.h>

namespace tessaro::platform {

QString systemEnvironment(const char* name) {
    return qEnvironmentVariable(name);
}

QString executableFolder() {
    return QCoreApplication::applicationDirPath();
}

QString perUserConfigFolder(const EnvironmentLookup& environment) {
    const QString configHome = environment("XDG_CONFIG_HOME");
    if (!configHome.isEmpty() && QDir::isAbsolutePath(configHome))
        return QDir::cleanPath(configHome);
    QString home = environment("HOME");
    if (home.isEmpty()) {
        if (const passwd* entry = getpwuid(getuid()))
            home = QFile::decodeName(entry->pw_dir);
    }
    if (home.isEmpty())
        return {};
    return QDir::cleanPath(home + QStringLiteral("/.config"));
}

bool isFolderWritable(const QString& folder) {
    QString probe = folder;
    if (!probe.endsWith(u'/'))
        probe += u'/';
    probe += QStringLiteral("chk.tmp");
    const QByteArray path = QFile::encodeName(probe);
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    ::unlink(path.constData());
    ::close(fd);
    return true;
}

void createFolders(const QString& folder) {
    QDir().mkpath(folder);
}

} // namespace tessaro::platform
