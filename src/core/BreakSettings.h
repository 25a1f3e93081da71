#pragma once

#include "core/WorkingHours.h"

#include <optional>
#include <QDateTime>
#include <QString>

namespace tessaro {

class IniFile;

// How breaks fit the day: the settings of settings.ini's [Breaks] section. Each one left as it
// comes (absent, as in every file written before they existed) keeps the break flow as it
// always was: no warning, no postponing beyond the alert's own Ignore, no working hours, no
// waiting for a pause in typing, no hold, and only the keyboard and the pointer's moves count.
struct BreakSettings {
    static constexpr const char* kSection = "Breaks";

    // Seconds before the break at which a notification warns of it; 0 for none.
    int warningSeconds = 0;
    // Postpone offered on the alert and in the tray menu while it is open; the command line
    // and a warning's action may postpone in any case, within the same limit.
    bool offerPostpone = false;
    // What Postpone gives, and how often in a row before a break has to be taken.
    int postponeMinutes = 5;
    int postponeLimit = 2;
    // Counting only within the working hours of each weekday.
    bool workingHoursOn = false;
    WorkingHours workingHours;
    // At zero, while keys are going down, the alert waits for a pause in typing.
    bool waitForTypingPause = false;
    // At zero, while the user cannot take a break, the alert waits.
    bool holdBreaks = false;
    bool holdForDoNotDisturb = true;
    bool holdForFullScreen = true;
    bool holdForMediaCapture = true;
    int maximumHoldMinutes = 60;
    // Clicks and wheel turns count as activity, where the desktop tells them apart.
    bool countClicksAndWheel = false;

    // The limits each number is kept within; a value outside, or not a number, gives the default.
    static constexpr int kWarningChoices[] = {0, 30, 60, 120};
    static constexpr int kMaxPostponeMinutes = 60;
    static constexpr int kMaxPostponeLimit = 10;
    static constexpr int kMaxHoldMinutes = 480;

    static BreakSettings read(const IniFile& settings);
    // Writes every key at once; throws IniWriteError as IniFile does.
    void write(IniFile& settings) const;

    friend bool operator==(const BreakSettings&, const BreakSettings&) = default;
};

// The keys of the weekdays' hours, Monday first ("HoursMon" ... "HoursSun").
QString workingHoursKey(int weekday);

// What the program keeps of a pause or a hold the user asked for, so that a restart or a sleep
// in between ends it at the same time: [Breaks] PausedUntil and HeldUntil, as local date and
// time with the offset from UTC ("2026-12-17T13:00:00+01:00"). Nothing when absent, unreadable
// or already past.
std::optional<QDateTime> readSavedMoment(const IniFile& settings, const QString& key,
                                         const QDateTime& now);
void writeSavedMoment(IniFile& settings, const QString& key, const std::optional<QDateTime>& when);
// The text such a moment is kept as; empty for none.
QString savedMomentText(const std::optional<QDateTime>& when);

} // namespace tessaro
