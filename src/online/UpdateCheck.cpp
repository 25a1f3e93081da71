#include "online/UpdateCheck.h"

#include "online/CheckReply.h"
#include "online/Scrambler.h"

#include <algorithm>
#include <limits>

namespace tessaro {

namespace {

constexpr int kRequestsPerDay = 5;

QString readText(const CheckStateStore& store, const QString& name) {
    return store.readString(name).value_or(QString());
}

int readInteger(const CheckStateStore& store, const QString& name, int fallback) {
    const std::optional<QString> text = store.readString(name);
    if (!text)
        return fallback;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

QStringList checkRequestFields(const QString& titleText, const QString& shortVersion,
                               const QString& osDescription, const QString& localeTag,
                               int howMany) {
    return {
        QStringLiteral("cmd=check"),
        QStringLiteral("appname=") + titleText,
        QStringLiteral("version=") + shortVersion,
        QStringLiteral("os=") + osDescription,
        QStringLiteral("local=") + localeTag,
        QStringLiteral("howmany=") + QString::number(howMany),
    };
}

CheckResults runUpdateCheck(const CheckEnvironment& environment) {
    CheckStateStore& store = environment.store;
    CheckResults results;

    const QString lastCheck = readText(store, QStringLiteral("LastUpdateCheck"));
    const int lastCount = readInteger(store, QStringLiteral("LastUpdateCheckCount"), 0);
    const QString installedVersion = readText(store, QStringLiteral("InstalledVersion"));

    int howMany = std::max(0, readInteger(store, QStringLiteral("HowMany"), 0));
    if (installedVersion != environment.shortVersion)
        howMany = 0;
    // A count at the largest integer stays there rather than wrap round.
    results.howMany = howMany < std::numeric_limits<int>::max() ? howMany + 1 : howMany;
    if (!store.writeString(QStringLiteral("HowMany"), QString::number(results.howMany)) ||
        !store.writeString(QStringLiteral("InstalledVersion"), environment.shortVersion))
        return results;

    const QString storedUrl = readText(store, QStringLiteral("CurrentURL"));
    if (!storedUrl.isEmpty())
        results.downloadUrl = safeDownloadUrl(unscrambleText(storedUrl));

    results.showUpdate = readInteger(store, QStringLiteral("ShowUpdate"), 1);
    results.switchUsable = true;
    if (results.showUpdate == 0) {
        results.succeeded = true;
        return results;
    }

    const QString today = environment.todayText();
    if (lastCheck == today && lastCount >= kRequestsPerDay) {
        results.succeeded = true;
        return results;
    }
    const int count = lastCheck == today ? lastCount + 1 : 1;
    if (!store.writeString(QStringLiteral("LastUpdateCheck"), today) ||
        !store.writeString(QStringLiteral("LastUpdateCheckCount"), QString::number(count)))
        return results;

    const std::optional<CheckReply> reply = parseCheckReply(environment.post(
        checkRequestFields(environment.titleText, environment.shortVersion,
                           environment.osDescription, environment.localeTag, results.howMany)));
    if (!reply)
        return results;

    results.serverVersion = reply->serverVersion;
    results.downloadUrl = safeDownloadUrl(reply->downloadUrl);
    // The reply stands even if the address cannot be kept for the next start.
    (void)store.writeString(QStringLiteral("CurrentURL"), scrambleText(results.downloadUrl));
    results.succeeded = true;
    results.newVersionAvailable =
        isNewVersionToAnnounce(results.serverVersion, environment.shortVersion, count);
    return results;
}

} // namespace tessaro
