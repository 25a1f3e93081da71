#pragma once

#include <QList>
#include <QString>
#include <stdexcept>
#include <utility>

namespace tessaro {

// Raised when a settings write fails; the text is "Unable to write to <full path>".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& fileName);
};

// The settings file: an INI file read and written with the semantics of the classic profile
// functions. It keeps no copy of the values: every read goes to the file and every write
// replaces the file at once. Lines the program does not change are kept byte for byte.
class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return fileName_; }

    // The value (at most 2047 characters), or defaultValue when the key is absent.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // Decimal, or hexadecimal after "$" or "0x"; defaultValue when absent, empty or malformed.
    qint32 readInteger(const QString& section, const QString& key, qint32 defaultValue) const;
    // True when the key is present, even with an empty value.
    bool valueExists(const QString& section, const QString& key) const;

    // All three throw IniWriteError when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint32 value);
    // Several keys of one section, in order, with one replace of the file: as if each had been
    // written on its own, but never half of them.
    void writeStrings(const QString& section, const QList<std::pair<QString, QString>>& values);

private:
    QString fileName_;
};

} // namespace tessaro
