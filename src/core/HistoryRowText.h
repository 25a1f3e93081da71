#pragma once

#include "core/HistoryStore.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <variant>

namespace tessaro {

using HistoryRow = std::variant<WorkPeriod, BreakRecord, PauseRecord>;

// The words an ending is kept as, in the history file and for whoever reads it with other
// tools: "alert", "natural-break", "start-working", "ignored-then-start-working", ...
QString endingWord(PeriodEnding ending);
QString endingWord(BreakEnding ending);
QString endingWord(PauseEnding ending);
template <typename Ending> std::optional<Ending> endingFromWord(const QString& word);
template <> std::optional<PeriodEnding> endingFromWord<PeriodEnding>(const QString& word);
template <> std::optional<BreakEnding> endingFromWord<BreakEnding>(const QString& word);
template <> std::optional<PauseEnding> endingFromWord<PauseEnding>(const QString& word);

// Rows as text, one JSON object per line, for the process that writes them to the file:
// moments as ISO 8601 with the offset from UTC they were taken with, endings as words. Reading
// gives nothing at all when any line is not a row.
QByteArray rowsAsText(const QList<HistoryRow>& rows);
std::optional<QList<HistoryRow>> rowsFromText(const QByteArray& text);

// When the row ended, whatever its kind.
QDateTime rowEnd(const HistoryRow& row);

} // namespace tessaro
