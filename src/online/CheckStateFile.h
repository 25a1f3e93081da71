#pragma once

#include "online/UpdateCheck.h"

#include <memory>
#include <QSettings>

namespace tessaro {

// The update check's state in a per-user file, group "Settings", every value a text. Each
// write reaches the file at once, replacing it whole, or reports that it could not. Anything
// but a regular file in its place (a pipe, a device, a folder) is never opened: it reads as
// empty and every write fails.
class CheckStateFile final : public CheckStateStore {
public:
    explicit CheckStateFile(const QString& fileName);
    ~CheckStateFile() override;

    std::optional<QString> readString(const QString& name) const override;
    [[nodiscard]] bool writeString(const QString& name, const QString& value) override;

private:
    QString key(const QString& name) const;
    // None when the file's place holds no regular file.
    std::unique_ptr<QSettings> settings_;
};

// Where the state lives: $XDG_STATE_HOME when it is an absolute path (else ~/.local/state), then
// the maker and the product.
// Apart from the settings and the log, as it is per user even when they sit beside the program.
QString checkStateFilePath(const QString& companyName, const QString& productName);

} // namespace tessaro
