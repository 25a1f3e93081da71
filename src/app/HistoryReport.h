#pragma once

#include "core/HistoryStatistics.h"

#include <functional>
#include <QByteArray>
#include <QString>

namespace tessaro {

// The days of the history as `tessaro stats` prints them: a table for people, JSON and CSV for
// scripts. Dates are ISO dates and durations whole seconds in JSON and CSV, whatever the
// language; the table's headings are translated.
QString historyTable(const QList<DayFigures>& days,
                     const std::function<QString(const QString&)>& translate);
QByteArray historyJson(const QList<DayFigures>& days);
QString historyCsv(const QList<DayFigures>& days);

} // namespace tessaro
