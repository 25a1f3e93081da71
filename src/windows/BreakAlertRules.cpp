/*
 * Pure rules for the break alert: the countdown step for a caption, the clock text for elapsed
 * seconds, the ignored alert's corner rectangle, and a timing rule deciding when a key may press a
 * button.
 */
#include "windows/BreakAlertRules.h"

namespace tessaro {

// Only "5" plays the sound and only "1" enables the button; unknown captions come back unchanged.
CountdownStep countdownStep(const QString& caption, const QString& startWorking) {
    if (caption == u"5")
        return {QStringLiteral("4"), false, true};
    if (caption == u"4")
        return {QStringLiteral("3")};
    if (caption == u"3")
        return {QStringLiteral("2")};
    if (caption == u"2")
        return {QStringLiteral("1")};
    if (caption == u"1")
        return {startWorking, true, false};
    return {caption};
}

QString breakClockText(qint64 elapsedSeconds) {
    if (elapsedSeconds <= 9)
        return {};
    // The clock wraps each day: 90061 seconds leave 3661, shown as 01:01:01.
    const qint64 ofDay = elapsedSeconds % 86400;
    const auto twoDigits = [](qint64 value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    return twoDigits(ofDay / 3600) + u':' + twoDigits(ofDay / 60 % 60) + u':' +
           twoDigits(ofDay % 60);
}

QRect ignoredAlertFrame(QSize outerSize, QRect screen) {
    // Integer halving; the right edge meets the screen's right and the top its top.
    const QSize half(outerSize.width() / 2, outerSize.height() / 2);
    return {QPoint(screen.x() + screen.width() - half.width(), screen.y()), half};
}

void DeliberateKeyRule::focusGained(qint64 now) {
    if (!focusedSince_)
        focusedSince_ = now;
}

void DeliberateKeyRule::focusLost() {
    focusedSince_.reset();
}

bool DeliberateKeyRule::keyMayPress(qint64 now) {
    const bool settled = focusedSince_ && now - *focusedSince_ >= kSettleMs &&
                         (!lastKey_ || now - *lastKey_ >= kSettleMs);
    // Each key is recorded, refused or not: after focus at 0, keys at 1500 and 2000 give true then
    // false.
    lastKey_ = now;
    return settled;
}

} // namespace tessaro
