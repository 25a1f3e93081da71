#pragma once

#include "core/HistoryStatistics.h"
#include "core/HistoryStore.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace tessaro {

class IniFile;

// How many days of history are kept ([History] KeepDays): 365 when the file says nothing
// readable; 0 or less keeps every day.
int readHistoryKeepDays(const IniFile& settings);

// The stretches of time the Statistics window offers.
enum class StatisticsRange { today, last7Days, last30Days };

// Days in the range, today included.
int daysIn(StatisticsRange range);

// A part of today on the timeline, in seconds from the day's start.
struct TimelineSpan {
    enum class Kind { work, breakTime, pause };
    Kind kind = Kind::work;
    qint64 fromSecond = 0;
    qint64 toSecond = 0;

    friend bool operator==(const TimelineSpan&, const TimelineSpan&) = default;
};

// What the window shows for a range. The table's rows are ready to show: one per day, oldest
// first, and the range's totals last.
struct StatisticsFigures {
    // False when the history could not be read: everything below is then empty.
    bool readable = false;
    QList<DayFigures> days;
    DayFigures total;
    QList<QStringList> tableRows;
    // The bar chart's label for each day, in the order of `days`.
    QStringList dayLabels;
    // Today up to now, each kind in the order it started.
    QList<TimelineSpan> today;
    // How long today is (a day of a clock change is 23 or 25 hours) and how much of it is gone.
    qint64 todaySeconds = 0;
    qint64 nowSecond = 0;
};

// What the Statistics window reads and changes, without the window: the figures of a range
// from the history (the period open now counted up to now), clearing the history once the
// user agreed, and how many days are kept. The window, loaded as a module of its own, reaches
// it only through these virtual functions.
class StatisticsOverview {
public:
    struct Services {
        // None when the program keeps no history: every range is then unreadable.
        HistoryStore* history;
        IniFile& settings;
        std::function<QDateTime()> clock;
        // The user's idle time: a break shorter than that is no rest.
        std::function<qint64()> idleSeconds;
        // When the work period open now began; none while none is open.
        std::function<std::optional<QDateTime>()> openPeriodSince;
        std::function<QString(const QString&)> translate;
        // Dates as the user writes them.
        QLocale locale;
    };

    explicit StatisticsOverview(Services services);
    virtual ~StatisticsOverview();
    StatisticsOverview(const StatisticsOverview&) = delete;
    StatisticsOverview& operator=(const StatisticsOverview&) = delete;

    virtual StatisticsFigures figures(StatisticsRange range) const;
    // The table's column headings, translated.
    virtual QStringList tableHeadings() const;
    virtual QString translate(const QString& english) const;

    // Removes every row once `askFirst` said yes; false when the user said no or the history
    // could not be changed.
    virtual bool clearHistory(const std::function<bool()>& askFirst);

    virtual int keepDays() const;
    // Writes [History] KeepDays at once; false when settings.ini cannot be written.
    virtual bool setKeepDays(int days);

private:
    Services services_;
};

} // namespace tessaro
