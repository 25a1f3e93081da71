/*
 * Reads and writes the [Breaks] section, turning each stored text into a setting and falling back
 * to the struct's default wherever a value is missing, unreadable or out of range. Switches are
 * stored as ON or OFF, numbers as decimal text, and each weekday's working hours under its own
 * key; the saved pause and hold moments go to the same section as ISO text. Reading never fails,
 * while writing hands the whole list to the file in one call.
 */
#include "core/BreakSettings.h"

#include "core/IniFile.h"

#include <algorithm>
#include <iterator>

namespace tessaro {

namespace {

const QString kSectionName = QString::fromLatin1(BreakSettings::kSection);

constexpr const char* kWeekdayKeys[] = {"HoursMon", "HoursTue", "HoursWed", "HoursThu",
                                        "HoursFri", "HoursSat", "HoursSun"};

QString onOff(bool on) {
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// Only ON or OFF count, in any letter case and with blanks trimmed; any other text, such as "yes"
// or an empty value, gives the fallback.
bool readSwitch(const IniFile& settings, const char* key, bool fallback) {
    const QString value =
        settings.readString(kSectionName, QString::fromLatin1(key), QString()).trimmed();
    if (value.compare(u"ON", Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(u"OFF", Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

// Values out of range fall back rather than being clamped: PostponeMinutes 90, against a limit of
// 60, gives 5, not 60.
int readNumber(const IniFile& settings, const char* key, int fallback, int lowest, int highest) {
    const int value = settings.readInteger(kSectionName, QString::fromLatin1(key), fallback);
    return value < lowest || value > highest ? fallback : value;
}

} // namespace

// Expects 1 for Monday through 7 for Sunday, as QDate::dayOfWeek numbers them.
QString workingHoursKey(int weekday) {
    return QString::fromLatin1(kWeekdayKeys[weekday - 1]);
}

BreakSettings BreakSettings::read(const IniFile& settings) {
    BreakSettings result;
    // The warning must be exactly one of the offered choices; 45 keeps the default 0.
    const int warning = settings.readInteger(kSectionName, QStringLiteral("WarningSeconds"), 0);
    if (std::find(std::begin(kWarningChoices), std::end(kWarningChoices), warning) !=
        std::end(kWarningChoices))
        result.warningSeconds = warning;
    result.offerPostpone = readSwitch(settings, "Postpone", false);
    result.postponeMinutes =
        readNumber(settings, "PostponeMinutes", result.postponeMinutes, 1, kMaxPostponeMinutes);
    result.postponeLimit =
        readNumber(settings, "PostponeLimit", result.postponeLimit, 0, kMaxPostponeLimit);
    result.workingHoursOn = readSwitch(settings, "WorkingHours", false);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        // A day that cannot be read is a day off rather than a day without end.
        const std::optional<QList<WorkingHours::Range>> ranges = WorkingHours::parseDay(
            settings.readString(kSectionName, workingHoursKey(weekday), QString()));
        result.workingHours.setDay(weekday, ranges.value_or(QList<WorkingHours::Range>()));
    }
    // Hours switched on without a single range would never count at all.
    if (!result.workingHours.hasAnyRange())
        result.workingHoursOn = false;
    result.waitForTypingPause = readSwitch(settings, "WaitForTypingPause", false);
    result.holdBreaks = readSwitch(settings, "HoldBreaks", false);
    result.holdForDoNotDisturb = readSwitch(settings, "HoldForDoNotDisturb", true);
    result.holdForFullScreen = readSwitch(settings, "HoldForFullScreen", true);
    result.holdForMediaCapture = readSwitch(settings, "HoldForMediaCapture", true);
    result.maximumHoldMinutes =
        readNumber(settings, "MaximumHoldMinutes", result.maximumHoldMinutes, 1, kMaxHoldMinutes);
    result.countClicksAndWheel = readSwitch(settings, "CountClicksAndWheel", false);
    return result;
}

void BreakSettings::write(IniFile& settings) const {
    // Every field is written, defaults included, so afterwards the file names each setting
    // explicitly.
    QList<std::pair<QString, QString>> values = {
        {QStringLiteral("WarningSeconds"), QString::number(warningSeconds)},
        {QStringLiteral("Postpone"), onOff(offerPostpone)},
        {QStringLiteral("PostponeMinutes"), QString::number(postponeMinutes)},
        {QStringLiteral("PostponeLimit"), QString::number(postponeLimit)},
        {QStringLiteral("WorkingHours"), onOff(workingHoursOn)},
    };
    for (int weekday = 1; weekday <= 7; ++weekday)
        values.append(
            {workingHoursKey(weekday), WorkingHours::formatDay(workingHours.day(weekday))});
    values.append({
        {QStringLiteral("WaitForTypingPause"), onOff(waitForTypingPause)},
        {QStringLiteral("HoldBreaks"), onOff(holdBreaks)},
        {QStringLiteral("HoldForDoNotDisturb"), onOff(holdForDoNotDisturb)},
        {QStringLiteral("HoldForFullScreen"), onOff(holdForFullScreen)},
        {QStringLiteral("HoldForMediaCapture"), onOff(holdForMediaCapture)},
        {QStringLiteral("MaximumHoldMinutes"), QString::number(maximumHoldMinutes)},
        {QStringLiteral("CountClicksAndWheel"), onOff(countClicksAndWheel)},
    });
    settings.writeStrings(kSectionName, values);
}

// A moment equal to now already counts as past, as does text that Qt's ISO parser rejects.
std::optional<QDateTime> readSavedMoment(const IniFile& settings, const QString& key,
                                         const QDateTime& now) {
    const QString text = settings.readString(kSectionName, key, QString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid() || when <= now)
        return std::nullopt;
    return when;
}

QString savedMomentText(const std::optional<QDateTime>& when) {
    // Rebasing onto a fixed offset equal to its own makes the ISO text end with that offset, such
    // as +01:00, rather than leave it out.
    return when ? when->toOffsetFromUtc(when->offsetFromUtc()).toString(Qt::ISODate) : QString();
}

void writeSavedMoment(IniFile& settings, const QString& key, const std::optional<QDateTime>& when) {
    // No moment writes an empty value, which readSavedMoment reads back as nothing.
    settings.writeString(kSectionName, key, savedMomentText(when));
}

} // namespace tessaro
