#include "online/CheckStateFile.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <unistd.h>

namespace tessaro {

namespace {

// Whether something other than a regular file sits at the path: a pipe, a device or a folder.
// QSettings would open it as it is, and a pipe without a writer would hold the caller for ever,
// so the check opens it the way that never waits. A missing file is fine (it is made at the first
// write), and one we may not read is left to QSettings, which reports it.
bool isNoRegularFile(const QString& fileName) {
    const int fd = platform::openRegularFile(fileName, O_RDONLY);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EINVAL;
}

} // namespace

QString checkStateFilePath(const QString& companyName, const QString& productName) {
    // As for every XDG base folder, a relative path in the variable is ignored: it would make
    // the state depend on the folder the program was started from.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + u'/' + companyName + u'/' + productName + QStringLiteral("/update-check.ini");
}

CheckStateFile::CheckStateFile(const QString& fileName) {
    if (!isNoRegularFile(fileName))
        settings_ = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

CheckStateFile::~CheckStateFile() = default;

QString CheckStateFile::key(const QString& name) const {
    return QStringLiteral("Settings/") + name;
}

std::optional<QString> CheckStateFile::readString(const QString& name) const {
    if (!settings_)
        return std::nullopt;
    const QVariant value = settings_->value(key(name));
    if (!value.isValid() || !value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

bool CheckStateFile::writeString(const QString& name, const QString& value) {
    // No regular file in the file's place: it is left alone, and the value is not kept.
    if (!settings_)
        return false;
    settings_->setValue(key(name), value);
    settings_->sync();
    // A folder in the file's place, a file or folder we may not write, a full disk: the value
    // lives in memory only and the file keeps what it had.
    return settings_->status() == QSettings::NoError;
}

} // namespace tessaro
