#include "core/SpokenTimeLeft.h"

#include <utility>

namespace tessaro {

namespace {

constexpr qint64 kThirtySeconds = -2;
constexpr qint64 kTenSeconds = -3;
constexpr qint64 kDue = -4;

} // namespace

SpokenTimeLeft::SpokenTimeLeft(Translate translate) : translate_(std::move(translate)) {}

qint64 SpokenTimeLeft::step(qint64 secondsLeft) {
    // Rounded up: "in 20 minutes" from 20:00 down to 19:01, so that each step begins on a
    // whole minute and no two announcements come a second apart.
    if (secondsLeft > 30)
        return (secondsLeft + 59) / 60;
    if (secondsLeft > 10)
        return kThirtySeconds;
    if (secondsLeft > 0)
        return kTenSeconds;
    return kDue;
}

QString SpokenTimeLeft::words(qint64 secondsLeft) const {
    const auto withNumber = [this](const char* english, qint64 number) {
        return translate_(QString::fromUtf8(english))
            .replace(QStringLiteral("%s"), QString::number(number));
    };
    switch (const qint64 at = step(secondsLeft)) {
    case kThirtySeconds:
        return withNumber("Next rest in %s seconds", 30);
    case kTenSeconds:
        return withNumber("Next rest in %s seconds", 10);
    case kDue:
        // The break is due and waits (for a call to end, a pause in typing): the alert's own
        // words.
        return translate_(QStringLiteral("BREAK TIME!"));
    case 1:
        return translate_(QStringLiteral("Next rest in 1 minute"));
    default:
        return withNumber("Next rest in %s minutes", at);
    }
}

std::optional<QString> SpokenTimeLeft::announcementFor(qint64 secondsLeft) {
    const qint64 now = step(secondsLeft);
    if (lastStep_ == now)
        return std::nullopt;
    lastStep_ = now;
    return words(secondsLeft);
}

} // namespace tessaro
