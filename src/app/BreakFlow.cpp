#include "app/BreakFlow.h"

#include "core/HistoryRecorder.h"
#include "core/IniFile.h"
#include "core/LogWriter.h"
#include "core/WorkIdleEngine.h"
#include "localisation/TranslationCatalogue.h"

#include <algorithm>
#include <QPointer>

namespace tessaro {

namespace {

const QString kSection = QString::fromLatin1(BreakSettings::kSection);
// Written with a pause "until tomorrow": the day it was asked on. The first start on a later
// day ends it.
const QString kPausedOnKey = QStringLiteral("PausedUntilTomorrowFrom");

QString logMoment(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

BreakFlow::BreakFlow(BreakFlowServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    alarm_.setSingleShot(true);
    connect(&alarm_, &QTimer::timeout, this, &BreakFlow::reviewClock);
    holdReader_.setInterval(kHoldReadIntervalMs);
    connect(&holdReader_, &QTimer::timeout, this, &BreakFlow::readHoldSignals);
    services_.engine.setBreakGate(&gate_);
}

BreakFlow::~BreakFlow() {
    services_.engine.setBreakGate(nullptr);
}

QString BreakFlow::translated(const char* english) const {
    const QString text = QString::fromUtf8(english);
    return services_.translate ? services_.translate(text) : text;
}

void BreakFlow::applySettings() {
    settings_ = BreakSettings::read(services_.settings);
    gate_.setRules({settings_.warningSeconds, settings_.waitForTypingPause, settings_.holdBreaks,
                    settings_.maximumHoldMinutes * 60, settings_.postponeLimit});
    schedule_.setWorkingHours(settings_.workingHoursOn
                                  ? std::optional<WorkingHours>(settings_.workingHours)
                                  : std::nullopt);
    const QDateTime now = services_.now();
    std::optional<QDateTime> paused =
        readSavedMoment(services_.settings, QStringLiteral("PausedUntil"), now);
    const QDate pausedOn = QDate::fromString(
        services_.settings.readString(kSection, kPausedOnKey, QString()).trimmed(), Qt::ISODate);
    pauseUntilTomorrow_ = paused && pausedOn.isValid();
    if (pauseUntilTomorrow_ && now.date() > pausedOn) {
        // A pause until tomorrow ends with the first start of the next day.
        paused.reset();
        pauseUntilTomorrow_ = false;
        writePause(std::nullopt);
    }
    if (paused) {
        schedule_.pauseUntil(*paused);
        stoppedBySchedule_ = true;
    }
    heldUntil_ = readSavedMoment(services_.settings, QStringLiteral("HeldUntil"), now);
    gate_.setManualHold(heldUntil_.has_value());
    reviewClock();
}

void BreakFlow::writePause(const std::optional<QDateTime>& until) {
    // A pause that cannot be written still holds for this run.
    try {
        services_.settings.writeStrings(
            kSection, {{QStringLiteral("PausedUntil"), savedMomentText(until)},
                       {kPausedOnKey, until && pauseUntilTomorrow_
                                          ? services_.now().date().toString(Qt::ISODate)
                                          : QString()}});
    } catch (const IniWriteError&) {
    }
}

void BreakFlow::writeHold(const std::optional<QDateTime>& until) {
    try {
        writeSavedMoment(services_.settings, QStringLiteral("HeldUntil"), until);
    } catch (const IniWriteError&) {
    }
}

void BreakFlow::pauseUntil(const QDateTime& until) {
    if (until <= services_.now())
        return;
    schedule_.pauseUntil(until);
    writePause(until);
    // The pause owns the count from now on, also one the user had switched off: it comes back
    // when the pause ends.
    stoppedBySchedule_ = true;
    hoursOverriddenUntil_.reset();
    services_.log.addLog(QStringLiteral("Counting paused until %1.").arg(logMoment(until)));
    reviewClock();
}

void BreakFlow::pauseFor(qint64 seconds) {
    pauseUntilTomorrow_ = false;
    pauseUntil(services_.now().addSecs(seconds));
}

void BreakFlow::pauseUntilTomorrow() {
    pauseUntilTomorrow_ = true;
    pauseUntil(schedule_.tomorrowsStart(services_.now()));
}

void BreakFlow::userSwitchedCounting(bool on) {
    const QDateTime now = services_.now();
    if (on) {
        if (schedule_.pausedUntil()) {
            schedule_.endPause();
            pauseUntilTomorrow_ = false;
            writePause(std::nullopt);
            services_.log.addLog(QStringLiteral("Pause ended by the user."));
        }
        // Outside the working hours the user's choice holds until the hours change anyway.
        if (schedule_.restAt(now) == CountingSchedule::Rest::outsideHours &&
            schedule_.workingHours())
            hoursOverriddenUntil_ = schedule_.workingHours()->nextChange(now);
    }
    stoppedBySchedule_ = false;
    if (services_.engine.isEnabled() != on)
        services_.engine.toggleCounting();
    lastRest_ = CountingSchedule::Rest::none;
    armAlarm();
    notifyChanged();
}

std::optional<QDateTime> BreakFlow::pausedUntil() const {
    const std::optional<QDateTime>& until = schedule_.pausedUntil();
    return until && services_.now() < *until ? until : std::nullopt;
}

bool BreakFlow::outsideHours() const {
    return lastRest_ == CountingSchedule::Rest::outsideHours;
}

std::optional<QDateTime> BreakFlow::countingResumesAt() const {
    if (!stoppedBySchedule_)
        return std::nullopt;
    return schedule_.restEndsAt(services_.now());
}

void BreakFlow::reviewClock() {
    const QDateTime now = services_.now();
    if (heldUntil_ && now >= *heldUntil_)
        endHold();
    if (hoursOverriddenUntil_ && now >= *hoursOverriddenUntil_)
        hoursOverriddenUntil_.reset();
    if (schedule_.pausedUntil() && now >= *schedule_.pausedUntil()) {
        schedule_.endPause();
        pauseUntilTomorrow_ = false;
        writePause(std::nullopt);
    }
    CountingSchedule::Rest rest = schedule_.restAt(now);
    if (rest == CountingSchedule::Rest::outsideHours && hoursOverriddenUntil_)
        rest = CountingSchedule::Rest::none;
    WorkIdleEngine& engine = services_.engine;
    if (rest != CountingSchedule::Rest::none) {
        if (engine.isEnabled()) {
            stoppedBySchedule_ = true;
            engine.toggleCounting();
        }
        if (stoppedBySchedule_ && services_.history)
            services_.history->paused(schedule_.restEndsAt(now));
        if (rest == CountingSchedule::Rest::outsideHours &&
            lastRest_ != CountingSchedule::Rest::outsideHours && stoppedBySchedule_)
            services_.log.addLog(QStringLiteral("Counting stopped outside working hours."));
    } else if (stoppedBySchedule_) {
        stoppedBySchedule_ = false;
        if (!engine.isEnabled())
            engine.toggleCounting();
        services_.log.addLog(lastRest_ == CountingSchedule::Rest::outsideHours
                                 ? QStringLiteral("Counting resumed in working hours.")
                                 : QStringLiteral("Pause ended, counting resumed."));
    }
    lastRest_ = stoppedBySchedule_ ? rest : CountingSchedule::Rest::none;
    armAlarm();
    notifyChanged();
}

void BreakFlow::armAlarm() {
    const QDateTime now = services_.now();
    std::optional<QDateTime> next = schedule_.nextCheck(now);
    for (const std::optional<QDateTime>& other : {heldUntil_, hoursOverriddenUntil_}) {
        if (other && (!next || *other < *next))
            next = other;
    }
    if (!next) {
        alarm_.stop();
        return;
    }
    // A moment late rather than early, so that the moment has come when the clock is read.
    const qint64 wait = now.msecsTo(*next) + 50;
    alarm_.start(int(std::clamp<qint64>(wait, 1000, kLongestAlarmMs)));
}

void BreakFlow::resumed() {
    reviewClock();
}

void BreakFlow::holdUntil(const QDateTime& until) {
    if (until <= services_.now())
        return;
    heldUntil_ = until;
    writeHold(until);
    gate_.setManualHold(true);
    services_.log.addLog(QStringLiteral("Breaks held until %1.").arg(logMoment(until)));
    armAlarm();
    notifyChanged();
}

void BreakFlow::holdFor(qint64 seconds) {
    holdUntil(services_.now().addSecs(seconds));
}

void BreakFlow::endHold() {
    if (!heldUntil_)
        return;
    heldUntil_.reset();
    writeHold(std::nullopt);
    gate_.setManualHold(false);
    services_.log.addLog(QStringLiteral("Hold on breaks ended."));
    armAlarm();
    notifyChanged();
}

QStringList BreakFlow::heldBy() const {
    if (!breakWaiting() || gate_.waitingFor() != BreakGate::Decision::waitWhileHeld)
        return {};
    return gate_.heldBy();
}

bool BreakFlow::breakWaiting() const {
    return services_.engine.isBreakWaiting();
}

bool BreakFlow::mayPostpone() const {
    return services_.engine.mayPostponeNow();
}

QString BreakFlow::postponeRefusal() const {
    if (gate_.mayPostpone())
        return {};
    if (settings_.postponeLimit == 0)
        return translated("Postponing is switched off in the settings.");
    return fillPlaceholders(translated("Postponed %s times in a row: time for this break."),
                            {QString::number(gate_.postponedInRow())});
}

bool BreakFlow::postpone(std::optional<qint64> seconds) {
    const qint64 by = seconds.value_or(qint64(settings_.postponeMinutes) * 60);
    if (!services_.engine.postponeBreak(by))
        return false;
    if (services_.withdrawWarning)
        services_.withdrawWarning();
    holdReader_.stop();
    services_.log.addLog(by % 60 == 0
                             ? QStringLiteral("Break postponed by %1 minutes.").arg(by / 60)
                             : QStringLiteral("Break postponed by %1 seconds.").arg(by));
    notifyChanged();
    return true;
}

void BreakFlow::warnBreakSoon(qint64 secondsLeft) {
    if (!services_.showWarning)
        return;
    const QString text = secondsLeft >= 120  ? translated("Break in 2 minutes")
                         : secondsLeft >= 60 ? translated("Break in 1 minute")
                                             : translated("Break in 30 seconds");
    services_.log.addLog(QStringLiteral("Break warning shown."));
    services_.showWarning(text, gate_.mayPostpone());
}

void BreakFlow::breakFallsDue() {
    if (services_.withdrawWarning)
        services_.withdrawWarning();
    if (!settings_.holdBreaks)
        return;
    gate_.setReadingPending(true);
    readHoldSignals();
    holdReader_.start();
}

void BreakFlow::readHoldSignals() {
    if (!services_.readHoldSignals) {
        gate_.setHeldBy({});
        return;
    }
    // The answer comes from the event loop, perhaps after this flow is gone.
    services_.readHoldSignals(settings_, [flow = QPointer<BreakFlow>(this)](QStringList reasons) {
        if (!flow)
            return;
        flow->gate_.setHeldBy(reasons);
        flow->logHoldReasons();
        flow->notifyChanged();
    });
}

void BreakFlow::breakWaitChanged() {
    if (!breakWaiting()) {
        holdReader_.stop();
        if (!loggedHold_.isEmpty())
            services_.log.addLog(QStringLiteral("Break no longer held."));
        loggedHold_.clear();
        loggedTypingWait_ = false;
    } else if (gate_.waitingFor() == BreakGate::Decision::waitForTyping && !loggedTypingWait_) {
        loggedTypingWait_ = true;
        services_.log.addLog(QStringLiteral("Break waits for a pause in typing."));
    } else {
        logHoldReasons();
    }
    notifyChanged();
}

void BreakFlow::logHoldReasons() {
    if (!breakWaiting() || gate_.waitingFor() != BreakGate::Decision::waitWhileHeld)
        return;
    const QStringList reasons = gate_.heldBy();
    if (reasons.isEmpty() || reasons == loggedHold_)
        return;
    loggedHold_ = reasons;
    services_.log.addLog(QStringLiteral("Break held: %1.").arg(reasons.join(u", ")));
    if (services_.history)
        services_.history->breakHeld(reasons);
}

QString BreakFlow::shortMoment(const QDateTime& when) const {
    const QDateTime now = services_.now();
    if (when.date() == now.date())
        return when.toString(QStringLiteral("HH:mm"));
    // The program's language need not be the system's, whose day names QLocale would give.
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void BreakFlow::notifyChanged() {
    if (services_.changed)
        services_.changed();
}

} // namespace tessaro
