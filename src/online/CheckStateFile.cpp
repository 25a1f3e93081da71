#include "online/CheckStateFile.h"

#include <QDir>

namespace tessaro {

QString checkStateFilePath(const QString& companyName, const QString& productName) {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + u'/' + companyName + u'/' + productName + QStringLiteral("/update-check.ini");
}

CheckStateFile::CheckStateFile(const QString& fileName)
    : settings_(fileName, QSettings::IniFormat) {}

QString CheckStateFile::key(const QString& name) const {
    return QStringLiteral("Settings/") + name;
}

std::optional<QString> CheckStateFile::readString(const QString& name) const {
    const QVariant value = settings_.value(key(name));
    if (!value.isValid() || !value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

bool CheckStateFile::writeString(const QString& name, const QString& value) {
    settings_.setValue(key(name), value);
    settings_.sync();
    // A folder in the file's place, a file or folder we may not write, a full disk: the value
    // lives in memory only and the file keeps what it had.
    return settings_.status() == QSettings::NoError;
}

} // namespace tessaro
