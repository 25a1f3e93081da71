#pragma once

#include "core/HistoryStore.h"

#include <ostream>

// Readable failure messages for history rows: moments with their offset from UTC.
namespace tessaro {

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << list.join(u',').toStdString();
}

inline void PrintTo(const QDateTime& when, std::ostream* out) {
    *out << when.toString(Qt::ISODate).toStdString();
}

inline void printMoment(const std::optional<QDateTime>& when, std::ostream* out) {
    if (when)
        PrintTo(*when, out);
    else
        *out << "none";
}

inline void PrintTo(const WorkPeriod& period, std::ostream* out) {
    *out << "period ";
    PrintTo(period.startedAt, out);
    *out << " - ";
    PrintTo(period.endedAt, out);
    *out << " ending " << static_cast<int>(period.ending);
}

inline void PrintTo(const BreakRecord& record, std::ostream* out) {
    *out << "break due ";
    PrintTo(record.dueAt, out);
    *out << " alert ";
    printMoment(record.alertShownAt, out);
    *out << " ended ";
    PrintTo(record.endedAt, out);
    *out << " ending " << static_cast<int>(record.ending) << " open " << record.secondsOpen
         << " postponed " << record.postponedSeconds << " held " << record.heldSeconds << " by "
         << record.heldBy.join(u',').toStdString();
}

inline void PrintTo(const PauseRecord& pause, std::ostream* out) {
    *out << "pause ";
    PrintTo(pause.startedAt, out);
    *out << " until ";
    printMoment(pause.plannedUntil, out);
    *out << " ended ";
    PrintTo(pause.endedAt, out);
    *out << " ending " << static_cast<int>(pause.ending);
}

} // namespace tessaro
