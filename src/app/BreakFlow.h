#pragma once

#include "core/BreakGate.h"
#include "core/BreakSettings.h"
#include "core/CountingSchedule.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace tessaro {

class HistoryRecorder;
class IniFile;
class LogWriter;
class WorkIdleEngine;

// What the break flow needs of the rest of the program.
struct BreakFlowServices {
    WorkIdleEngine& engine;
    IniFile& settings;
    LogWriter& log;
    std::function<QDateTime()> now;
    std::function<QString(const QString&)> translate;
    // Reads what on the desktop holds a break now, from the signals the settings switch on, and
    // hands the reasons to the callback from the event loop; empty when nothing reads the
    // desktop.
    std::function<void(const BreakSettings& which, std::function<void(QStringList reasons)>)>
        readHoldSignals = {};
    // Shows the warning before a break; `postponeOffered` says whether its Postpone may be
    // offered. Empty: no warning is shown.
    std::function<void(const QString& text, bool postponeOffered)> showWarning = {};
    std::function<void()> withdrawWarning = {};
    // The state to show changed: tray hint, menu, status, the time-left window.
    std::function<void()> changed = {};
    // Hears what held a break and until when counting pauses; none keeps no history.
    HistoryRecorder* history = nullptr;
};

// The break flow beyond one work period, around the engine: a timed pause and the working
// hours, which switch counting off and on again by the clock; the user's own hold on breaks;
// the reading of the desktop's signals while a due break waits; the warning before a break and
// postponing. Its state lives in settings.ini's [Breaks] section, so that a restart or a sleep
// ends a pause or a hold at the same time. Nothing here runs in the once-a-second tick: the
// engine reads the gate's flags, and the clock is looked at only when something is due.
class BreakFlow final : public QObject {
    Q_OBJECT
public:
    // How often the desktop's signals are read again while a break waits.
    static constexpr int kHoldReadIntervalMs = 10'000;
    // The clock is looked at at least this often while a pause, a hold or working hours are
    // in force, so that a sleep, a changed clock or a late timer costs at most this much.
    static constexpr int kLongestAlarmMs = 60'000;

    explicit BreakFlow(BreakFlowServices services, QObject* parent = nullptr);
    ~BreakFlow() override;

    // Reads [Breaks]: the rules, the hours, a pause or a hold still in force. At start-up and
    // after the settings dialog saved.
    void applySettings();
    const BreakSettings& settings() const { return settings_; }
    BreakGate& gate() { return gate_; }

    // A timed pause: counting off until `until`, then on again by itself.
    void pauseUntil(const QDateTime& until);
    void pauseFor(qint64 seconds);
    void pauseUntilTomorrow();
    // The user switched counting on or off from the menu or the command line. On ends a timed
    // pause, and outside the working hours counts until their next boundary.
    void userSwitchedCounting(bool on);
    std::optional<QDateTime> pausedUntil() const;
    bool outsideHours() const;
    // When counting comes back by itself; nullopt when it does not.
    std::optional<QDateTime> countingResumesAt() const;

    // The user's own hold on breaks, for a meeting.
    void holdUntil(const QDateTime& until);
    void holdFor(qint64 seconds);
    void endHold();
    std::optional<QDateTime> heldUntil() const { return heldUntil_; }
    // What holds the due break now (empty while none waits or nothing holds it).
    QStringList heldBy() const;
    bool breakWaiting() const;

    // Postponing by the settings' minutes (or `seconds` when given): false when no break is
    // near enough or the limit is reached. Closing an open alert is the caller's part.
    bool postpone(std::optional<qint64> seconds = std::nullopt);
    bool mayPostpone() const;
    QString postponeRefusal() const;

    // Engine outputs routed here.
    void warnBreakSoon(qint64 secondsLeft);
    void breakFallsDue();
    void breakWaitChanged();
    // The machine woke: the clock may have moved on.
    void resumed();

    // The time of a moment as the menu and the tray show it: "13:00", or "2026-12-18 09:00"
    // when it is not today.
    QString shortMoment(const QDateTime& when) const;

private:
    void reviewClock();
    void armAlarm();
    void readHoldSignals();
    // A line in the log when what holds the waiting break changes.
    void logHoldReasons();
    // [Breaks] PausedUntil (with the day of a pause until tomorrow) and HeldUntil.
    void writePause(const std::optional<QDateTime>& until);
    void writeHold(const std::optional<QDateTime>& until);
    void notifyChanged();
    QString translated(const char* english) const;

    BreakFlowServices services_;
    BreakSettings settings_;
    BreakGate gate_;
    CountingSchedule schedule_;
    std::optional<QDateTime> heldUntil_;
    bool pauseUntilTomorrow_ = false;
    // Counting was switched off by the schedule (a pause, the hours), not by the user's hand.
    bool stoppedBySchedule_ = false;
    CountingSchedule::Rest lastRest_ = CountingSchedule::Rest::none;
    // The user counts outside the working hours until this moment.
    std::optional<QDateTime> hoursOverriddenUntil_;
    QTimer alarm_;
    QTimer holdReader_;
    QStringList loggedHold_;
    bool loggedTypingWait_ = false;
};

} // namespace tessaro
