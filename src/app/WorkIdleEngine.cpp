#include "app/WorkIdleEngine.h"

#include "app/IniFile.h"
#include "app/LogWriter.h"

namespace tessaro {

namespace {

struct MinutesAndSeconds {
    qint32 minutes;
    qint64 seconds;
};

MinutesAndSeconds split(qint64 totalSeconds) {
    const qint64 minutes = totalSeconds / 60;
    return {static_cast<qint32>(minutes), totalSeconds - 60 * minutes};
}

QString secondsPart(qint64 seconds) {
    QString text = QString::number(seconds);
    return seconds < 10 ? u'0' + text : text;
}

bool isBlankOrControl(QChar c) {
    return c == u' ' || c.unicode() < 0x20;
}

// Trims blanks and control characters from both ends.
QString trimmedSwitch(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

QString readoutText(qint64 seconds) {
    const auto [minutes, rest] = split(seconds);
    return QString::number(minutes).rightJustified(3, u'0') + u':' + secondsPart(rest);
}

QString trayMinutesText(qint64 seconds) {
    const auto [minutes, rest] = split(seconds);
    return QString::number(minutes) + u':' + secondsPart(rest);
}

WorkIdleEngine::WorkIdleEngine(Collaborators collaborators, QString productName,
                               Translate translate)
    : with_(collaborators), productName_(std::move(productName)), translate_(std::move(translate)) {
}

platform::CursorPosition WorkIdleEngine::readCursor() {
    return with_.probe.cursorPosition().value_or(platform::CursorPosition{0, 0});
}

void WorkIdleEngine::captureCursor() {
    const platform::CursorPosition cursor = readCursor();
    LastCursorX_ = cursor.x;
    LastCursorY_ = cursor.y;
}

void WorkIdleEngine::Timer1Timer() {
    // One read serves the comparison and the stored position: the pointer is sampled once a
    // second, so reading it twice within the same tick could only disagree by chance.
    const platform::CursorPosition cursor = readCursor();
    if (cursor.x == LastCursorX_ && cursor.y == LastCursorY_) {
        ++IdleSeconds_;
    } else {
        IdleSeconds_ = 0;
        NoActivityYet_ = false;
    }

    if (NoActivityYet_ || IdleSeconds_ >= IdleMinutes_ * 60)
        ResetWorkCountdown();

    LastCursorX_ = cursor.x;
    LastCursorY_ = cursor.y;

    --RemainingWorkSeconds_;

    with_.outputs.setTrayHint(productName_ + u'\r' + translate_(QStringLiteral("Next Rest:")) +
                              u' ' + trayMinutesText(RemainingWorkSeconds_));
    writeReadouts(readoutText(RemainingWorkSeconds_), readoutText(IdleSeconds_));

    if (RemainingWorkSeconds_ == 0) {
        with_.timer1.setActive(false);
        with_.outputs.showBreakAlert();
    }
}

void WorkIdleEngine::writeReadouts(const QString& workText, const QString& idleText) {
    const bool showIdle =
        !trimmedSwitch(with_.settings.ReadString(QStringLiteral("Settings"),
                                                 QStringLiteral("ShowIdleTime"), QString()))
             .isEmpty();
    // A read-out that cannot take its text must not stop the tick, nor the other read-out.
    try {
        with_.outputs.setWorkText(workText);
    } catch (...) {
    }
    if (!showIdle)
        return;
    try {
        with_.outputs.setIdleText(idleText);
    } catch (...) {
    }
}

void WorkIdleEngine::TimerDetectKeyPressTimer() {
    if (with_.probe.anyKeyDown()) {
        IdleSeconds_ = 0;
        NoActivityYet_ = false;
    }
}

void WorkIdleEngine::WMPowerBroadcast(platform::PowerEvent event) {
    switch (event) {
    case platform::PowerEvent::Suspending:
        with_.log.AddLog(QStringLiteral("Computer is getting sleep."));
        break;
    case platform::PowerEvent::Resumed:
        with_.log.AddLog(QStringLiteral("Computer woke from sleep."));
        ResetWorkCountdown();
        break;
    }
}

void WorkIdleEngine::ResetWorkCountdown() {
    // The extra second is used up by the next tick, which then shows the full period.
    RemainingWorkSeconds_ = Minutes_ * 60 + 1;
}

void WorkIdleEngine::TickNow() {
    with_.timer1.setActive(false);
    Timer1Timer();
    with_.timer1.setActive(true);
}

void WorkIdleEngine::Enable1Click() {
    enabled_ = !enabled_;
    with_.timer1.setActive(enabled_);
    with_.outputs.showCountingEnabled(enabled_);
}

void WorkIdleEngine::ResetWorkTime1Click() {
    if (!enabled_)
        Enable1Click();
    ResetWorkCountdown();
    TickNow();
}

void WorkIdleEngine::Testalert1Click() {
    with_.timer1.setActive(true);
    RemainingWorkSeconds_ = 1;
}

void WorkIdleEngine::BreakAlertClosed() {
    ResetWorkCountdown();
    if (enabled_)
        TickNow();
}

} // namespace tessaro
