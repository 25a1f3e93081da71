#pragma once

#include "core/StatisticsOverview.h"
#include "ui/CommandWindows.h"

#include <functional>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

class QChartView;

namespace tessaro {

// The history of the user's breaks over today, the last 7 or the last 30 days: a table of the
// days with the range's totals, the breaks per day as stacked bars and today's timeline, both
// drawn by Qt Charts; and what the user may do about the history (clear it, keep it shorter).
// Everything it shows and changes goes through the overview.
class StatisticsWindow final : public QWidget {
    Q_OBJECT
public:
    // Asks the question with Yes and No, No the default; true for Yes. The window asks with a
    // message box unless told otherwise.
    using Question =
        std::function<bool(QWidget* parent, const QString& title, const QString& text)>;

    explicit StatisticsWindow(StatisticsWindowServices services, QWidget* parent = nullptr,
                              Question ask = {});
    ~StatisticsWindow() override;

    StatisticsRange range() const { return range_; }
    void showRange(StatisticsRange range);

    QTableWidget* table = nullptr;
    QChartView* dayChart = nullptr;
    QChartView* timelineChart = nullptr;
    QTabWidget* views = nullptr;
    QSpinBox* keepDaysBox = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* closeButton = nullptr;
    // Says when the history cannot be read; hidden otherwise.
    QLabel* problemLabel = nullptr;

private:
    void buildLayout();
    void fillTable(const StatisticsFigures& figures);
    void fillDayChart(const StatisticsFigures& figures);
    void fillTimeline(const StatisticsFigures& figures);
    void clearHistory();
    QString translated(const char* english) const;

    StatisticsOverview& overview_;
    Question ask_;
    StatisticsRange range_ = StatisticsRange::today;
    QButtonGroup* rangeButtons_ = nullptr;
};

} // namespace tessaro
