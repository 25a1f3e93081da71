#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMutex>
#include <unistd.h>
#include <utility>

namespace tessaro::platform {

QString systemEnvironment(const char* name) {
    return qEnvironmentVariable(name);
}

namespace {

// The paths named through a descriptor: the name under /proc and the path's own bytes. The
// descriptors stay open for the whole run.
struct StandIns {
    QMutex mutex;
    QList<std::pair<QString, QByteArray>> names;
};

StandIns& standIns() {
    static StandIns instance;
    return instance;
}

bool decodesLosslessly(const QByteArray& path) {
    return QFile::encodeName(QFile::decodeName(path)) == path;
}

} // namespace

QByteArray executablePathBytes() {
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (length < buffer.size()) {
            buffer.truncate(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

QString openablePath(const QByteArray& path) {
    if (decodesLosslessly(path))
        return QFile::decodeName(path);
    StandIns& known = standIns();
    const QMutexLocker lock(&known.mutex);
    for (const auto& [name, bytes] : known.names) {
        if (bytes == path)
            return name;
    }
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_PATH | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return {};
    // By the process id rather than "self", so that the programs we start reach it too.
    const QString name =
        QStringLiteral("/proc/%1/fd/%2").arg(QString::number(::getpid()), QString::number(fd));
    known.names.append({name, path});
    return name;
}

QByteArray pathBytes(const QString& path) {
    StandIns& known = standIns();
    const QMutexLocker lock(&known.mutex);
    for (const auto& [name, bytes] : known.names) {
        if (path == name)
            return bytes;
        if (path.startsWith(name) && path.at(name.size()) == u'/')
            return bytes + QFile::encodeName(path.sliced(name.size()));
    }
    return QFile::encodeName(path);
}

QString executableFile() {
    const QByteArray file = executablePathBytes();
    if (!file.startsWith('/'))
        return {};
    return openablePath(file);
}

QString moduleFile(const QString& fileName) {
    const QString folder = executableFolder();
    const QString beside = folder + u'/' + fileName;
    if (QFile::exists(beside))
        return beside;
    return QDir::cleanPath(folder + u'/' + QStringLiteral(TESSARO_MODULES_FROM_BIN) + u'/' +
                           fileName);
}

QString executableFolder() {
    const QByteArray file = executablePathBytes();
    if (!file.startsWith('/'))
        return {};
    const qsizetype slash = file.lastIndexOf('/');
    return openablePath(slash == 0 ? QByteArray("/") : file.first(slash));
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
