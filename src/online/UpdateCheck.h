#pragma once

#include "core/UpdateChecker.h"

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

namespace tessaro {

// The per-user state of the update check: text values by name. A read gives nothing when the
// value is absent or unreadable; a write tells whether the value was kept.
class CheckStateStore {
public:
    virtual ~CheckStateStore() = default;
    virtual std::optional<QString> readString(const QString& name) const = 0;
    [[nodiscard]] virtual bool writeString(const QString& name, const QString& value) = 0;
};

// Posts the request fields and gives the reply, or nothing when no reply came.
using CheckPoster = std::function<std::optional<QString>(const QStringList& fields)>;

struct CheckEnvironment {
    CheckStateStore& store;
    // Today's date in the user's short date format.
    std::function<QString()> todayText;
    CheckPoster post;
    QString titleText;
    QString shortVersion;
    QString osDescription;
    QString localeTag;
};

// The six request fields in the order the server reads them.
QStringList checkRequestFields(const QString& titleText, const QString& shortVersion,
                               const QString& osDescription, const QString& localeTag, int howMany);

// One update check: the run and day counters, at most five requests a day, the request and
// what its reply means. Failures are silent: they leave succeeded false. A state that cannot
// be written makes no request at all: without it the daily limit and the user's switch would
// be lost, and every start would ask.
CheckResults runUpdateCheck(const CheckEnvironment& environment);

} // namespace tessaro
