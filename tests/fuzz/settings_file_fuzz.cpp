// The settings file: whatever the file holds, a value written reads back as written, the
// file's encoding does not change, and a key not written keeps its value.
#include "core/IniFile.h"
#include "FuzzSupport.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tessaro;

namespace {

QTemporaryDir& folder() {
    // In memory where possible: every write is synced to the disk.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/tessaro-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tessaro-fuzz-XXXXXX"));
    return dir;
}

// Blanks and one pair of quotes around a value are the file's own syntax, and a value's line
// breaks and NULs never reach the file; values with none of these read back exactly.
bool plainValue(const QString& value) {
    if (value.size() > 2047 || value.contains(u'\r') || value.contains(u'\n') ||
        value.contains(u'\0'))
        return false;
    if (!value.isEmpty()) {
        for (QChar edge : {value.front(), value.back()}) {
            if (edge == u' ' || edge == u'\t' || edge == u'"' || edge == u'\'')
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const QString key = fuzz::plainName(input.takeField());
    const QString value = QString::fromUtf8(input.takeField());
    const QByteArray old = input.rest();

    const QString path = folder().filePath(QStringLiteral("settings.ini"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(old) == old.size());
    }
    IniFile ini(path);
    const QString section = QStringLiteral("Settings");
    const QString other = key.compare(QStringLiteral("Minutes"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("Alert")
                              : QStringLiteral("Minutes");
    const QString otherBefore = ini.readString(section, other, QStringLiteral("<none>"));

    ini.writeString(section, key, value);

    if (plainValue(value))
        FUZZ_CHECK(ini.readString(section, key, QStringLiteral("<none>")) == value);
    FUZZ_CHECK(ini.valueExists(section, key));
    FUZZ_CHECK(ini.readString(section, other, QStringLiteral("<none>")) == otherBefore);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QByteArray now = file.readAll();
    if (!old.isEmpty())
        FUZZ_CHECK(platform::detectEncoding(now) == platform::detectEncoding(old));
    return 0;
}
