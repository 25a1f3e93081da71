#pragma once

#include "online/UpdateCheck.h"

#include <QSettings>

namespace tessaro {

// The update check's state in a per-user file, group "Settings", every value a text. Each
// write reaches the file at once, replacing it whole, or reports that it could not.
class CheckStateFile final : public CheckStateStore {
public:
    explicit CheckStateFile(const QString& fileName);

    std::optional<QString> readString(const QString& name) const override;
    [[nodiscard]] bool writeString(const QString& name, const QString& value) override;

private:
    QString key(const QString& name) const;
    mutable QSettings settings_;
};

// Where the state lives: $XDG_STATE_HOME (else ~/.local/state), then the maker and the product.
// Apart from the settings and the log, as it is per user even when they sit beside the program.
QString checkStateFilePath(const QString& companyName, const QString& productName);

} // namespace tessaro
