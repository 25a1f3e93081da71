#include "core/WorkIdleEngine.h"

#include "core/BlankText.h"
#include "core/HistoryRecorder.h"
#include "core/IniFile.h"
#include "core/LogWriter.h"

#include <utility>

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
                               Translator translate)
    : with_(collaborators), productName_(std::move(productName)), translate_(std::move(translate)) {
}

platform::CursorPosition WorkIdleEngine::readCursor() {
    return with_.probe.cursorPosition().value_or(platform::CursorPosition{0, 0});
}

void WorkIdleEngine::captureCursor() {
    const platform::CursorPosition cursor = readCursor();
    lastCursorX_ = cursor.x;
    lastCursorY_ = cursor.y;
}

void WorkIdleEngine::tick() {
    // While the alert is open the countdown stands at zero; a tick then would take it below.
    if (alertOpen_)
        return;
    // One read serves the comparison and the stored position: the pointer is sampled once a
    // second, so reading it twice within the same tick could only disagree by chance.
    const platform::CursorPosition cursor = readCursor();
    // A key seen since the last tick zeroes the idle time before this tick counts it, just as
    // if the key had been caught the moment it went down: a held key leaves the idle read-out
    // at one second, and a key pressed while counting was off or the alert was open counts at
    // the tick that follows.
    const bool keyed = with_.probe.takeActivity();
    if (keyed) {
        idleSeconds_ = 0;
        noActivityYet_ = false;
        secondsSinceKey_ = 0;
    } else {
        ++secondsSinceKey_;
    }
    const bool moved = cursor.x != lastCursorX_ || cursor.y != lastCursorY_;
    if (!moved) {
        ++idleSeconds_;
    } else {
        idleSeconds_ = 0;
        noActivityYet_ = false;
    }
    if (history_ && (keyed || moved) && !historyAtWork_) {
        historyAtWork_ = true;
        history_->workStarted();
    }

    if (noActivityYet_ || idleSeconds_ >= idleMinutes_ * 60) {
        if (history_ && historyAtWork_ && !noActivityYet_) {
            historyAtWork_ = false;
            history_->periodRestartedByRest(idleSeconds_);
        }
        restartPeriod();
    }

    lastCursorX_ = cursor.x;
    lastCursorY_ = cursor.y;

    if (breakDue_) {
        // The count stands at zero; only the idle read-out moves.
        writeReadouts(readoutText(remainingWorkSeconds_), readoutText(idleSeconds_));
        breakDueTick();
        return;
    }

    --remainingWorkSeconds_;

    showCounts();

    if (gate_ && remainingWorkSeconds_ > 0 && remainingWorkSeconds_ == gate_->warningSeconds())
        with_.outputs.warnBreakSoon(remainingWorkSeconds_);
    // A test of the alert shows the alert at the tick after it, whatever would hold a real
    // break; an idle restart at that tick overtakes it.
    const bool testing = std::exchange(testingAlert_, false);
    if (remainingWorkSeconds_ != 0)
        return;
    if (!gate_ || testing) {
        openBreakAlert();
        return;
    }
    breakDue_ = true;
    with_.outputs.breakFallsDue();
    breakDueTick();
}

void WorkIdleEngine::restartPeriod() {
    resetWorkCountdown();
    // A rest long enough for the idle rule is a break taken, also one that was waiting.
    if (!gate_)
        return;
    gate_->breakTaken();
    dropDueBreak();
}

void WorkIdleEngine::dropDueBreak() {
    if (!breakDue_)
        return;
    breakDue_ = false;
    gate_->endDue();
    with_.outputs.breakWaitChanged();
}

void WorkIdleEngine::breakDueTick() {
    const bool wasWaiting = gate_->breakWaiting();
    const BreakGate::Decision before = gate_->waitingFor();
    const BreakGate::Decision decision = gate_->dueTick(secondsSinceKey_);
    if (decision == BreakGate::Decision::openAlert) {
        breakDue_ = false;
        if (wasWaiting)
            with_.outputs.breakWaitChanged();
        openBreakAlert();
        return;
    }
    if (!wasWaiting || before != decision)
        with_.outputs.breakWaitChanged();
}

void WorkIdleEngine::openBreakAlert() {
    alertOpen_ = true;
    if (history_)
        history_->alertOpened();
    with_.tickTimer.setActive(false);
    with_.outputs.showBreakAlert();
}

void WorkIdleEngine::showCounts() {
    with_.outputs.setTrayHint(productName_ + u'\r' + translate_(QStringLiteral("Next Rest:")) +
                              u' ' + trayMinutesText(remainingWorkSeconds_));
    writeReadouts(readoutText(remainingWorkSeconds_), readoutText(idleSeconds_));
}

void WorkIdleEngine::writeReadouts(const QString& workText, const QString& idleText) {
    const bool showIdle = !isBlankText(with_.settings.readString(
        QStringLiteral("Settings"), QStringLiteral("ShowIdleTime"), QString()));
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

void WorkIdleEngine::onPowerEvent(platform::PowerEvent event) {
    switch (event) {
    case platform::PowerEvent::Suspending:
        with_.log.addLog(QStringLiteral("Computer is getting sleep."));
        if (history_)
            history_->sleeping();
        break;
    case platform::PowerEvent::Resumed:
        with_.log.addLog(QStringLiteral("Computer woke from sleep."));
        if (history_) {
            history_->woke();
            historyAtWork_ = history_->periodStartedAt().has_value();
        }
        // The sleep was the rest; a break that was waiting is overtaken by it.
        if (breakDue_)
            restartPeriod();
        else
            resetWorkCountdown();
        break;
    }
}

void WorkIdleEngine::resetWorkCountdown() {
    // The extra second is used up by the next tick, which then shows the full period.
    remainingWorkSeconds_ = workMinutes_ * 60 + 1;
}

void WorkIdleEngine::tickNow() {
    // The alert's close runs the tick that starts the next period.
    if (alertOpen_)
        return;
    with_.tickTimer.setActive(false);
    tick();
    with_.tickTimer.setActive(true);
}

void WorkIdleEngine::toggleCounting() {
    enabled_ = !enabled_;
    if (history_) {
        if (enabled_)
            history_->resumed();
        else
            history_->paused(std::nullopt);
        historyAtWork_ = history_->periodStartedAt().has_value();
    }
    // The menu works while the alert is open; the choice then takes effect when it closes.
    with_.tickTimer.setActive(enabled_ && !alertOpen_);
    with_.outputs.showCountingEnabled(enabled_);
}

void WorkIdleEngine::resetWorkTime() {
    if (history_) {
        // Before counting goes on again, so that a pause it ends is ended by the reset.
        history_->reset();
        historyAtWork_ = history_->periodStartedAt().has_value();
    }
    if (!enabled_)
        toggleCounting();
    if (breakDue_)
        restartPeriod();
    else
        resetWorkCountdown();
    tickNow();
}

void WorkIdleEngine::testAlert() {
    // An alert is on the screen already.
    if (alertOpen_)
        return;
    dropDueBreak();
    with_.tickTimer.setActive(true);
    remainingWorkSeconds_ = 1;
    testingAlert_ = true;
}

void WorkIdleEngine::openBreakAlertNow() {
    if (alertOpen_)
        return;
    // Asked for by name, the break waits for nothing.
    dropDueBreak();
    remainingWorkSeconds_ = 0;
    showCounts();
    openBreakAlert();
}

void WorkIdleEngine::onBreakAlertClosed() {
    alertOpen_ = false;
    if (history_)
        historyAtWork_ = history_->periodStartedAt().has_value();
    if (gate_)
        gate_->breakTaken();
    resetWorkCountdown();
    if (enabled_)
        tickNow();
}

bool WorkIdleEngine::mayPostponeNow() const {
    if (!gate_ || !gate_->mayPostpone())
        return false;
    const bool inWarning =
        gate_->warningSeconds() > 0 && remainingWorkSeconds_ <= gate_->warningSeconds();
    return alertOpen_ || breakDue_ || inWarning;
}

bool WorkIdleEngine::postponeBreak(qint64 seconds) {
    if (!mayPostponeNow() || seconds <= 0)
        return false;
    gate_->postponed();
    if (history_) {
        history_->postponed(seconds);
        historyAtWork_ = history_->periodStartedAt().has_value();
    }
    if (alertOpen_ || breakDue_) {
        alertOpen_ = false;
        dropDueBreak();
        // The extra second is used up by the tick that shows the new count.
        remainingWorkSeconds_ = seconds + 1;
    } else {
        remainingWorkSeconds_ += seconds + 1;
    }
    if (enabled_)
        tickNow();
    else
        with_.tickTimer.setActive(false);
    return true;
}

} // namespace tessaro
