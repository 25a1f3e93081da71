/*
 * Builds the Statistics window and refills it from the overview whenever the range changes or the
 * history is cleared. The constructor lays out every widget first and only then calls showRange,
 * because showRange, the three fill methods and clearHistory all use the widget pointers that
 * buildLayout sets. showRange asks the overview for one StatisticsFigures and hands it to the
 * table, the stacked-bar chart and the timeline in turn. Each chart is built as a fresh QChart and
 * swapped into its view, which frees the chart shown before. The privacy controls write through
 * the overview; clearing asks through `ask_` from inside the overview's own clearHistory.
 */
#include "statistics/StatisticsWindow.h"

#include <algorithm>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace tessaro {

namespace {

// The longest the history may be kept, as the command line's --days allows.
constexpr int kMostKeepDays = 3660;

// The starting size. It grows to the layout's sizeHint when that is larger, then is capped to the
// screen in the constructor.
constexpr int kPreferredWidth = 780;
constexpr int kPreferredHeight = 600;

// The least a span of the timeline is drawn as, so a short break still shows.
constexpr qint64 kNarrowestSpanSeconds = 4 * 60;

// The break colour is used twice: by the day chart's "taken" bars and by the timeline's break
// band.
const QColor kTakenColour(0x3c, 0x9a, 0x4e);
const QColor kNaturalColour(0x3f, 0x7f, 0xc8);
const QColor kIgnoredColour(0xd9, 0x5b, 0x43);
const QColor kWorkColour(0xe0, 0xa0, 0x30);
const QColor kPauseColour(0x9a, 0x9a, 0x9a);

// The default `Question`. No is the default button, so pressing Enter answers false.
bool askWithMessageBox(QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// The common settings for every chart built here. It has no animation, so a refilled chart appears
// at once.
QChart* newChart() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    return chart;
}

// Puts `chart` into `view`, freeing the one shown before.
void replaceChart(QChartView* view, QChart* chart) {
    // setChart hands the old chart back to the caller, so it is deleted here; otherwise each
    // refill would keep the previous chart alive. Deleting a null chart does nothing.
    QChart* previous = view->chart();
    view->setChart(chart);
    delete previous;
}

} // namespace

// An empty `ask` falls back to the message box. `overview_` is a reference into the services, so
// the overview must outlive this window.
StatisticsWindow::StatisticsWindow(StatisticsWindowServices services, QWidget* parent, Question ask)
    : QWidget(parent, Qt::Window), overview_(services.overview),
      ask_(ask ? std::move(ask) : Question(&askWithMessageBox)) {
    // Qt deletes the window once it is closed, whether by Close, Escape or the title bar. This is
    // how it "frees itself".
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(translated("Statistics"));
    buildLayout();
    // This must come after buildLayout: showRange dereferences rangeButtons_, problemLabel, table
    // and both chart views.
    showRange(StatisticsRange::today);
    // Room for the table's eight columns and a month of bars, within the screen it opens on.
    QSize size = QSize(kPreferredWidth, kPreferredHeight).expandedTo(sizeHint());
    // Example: on a 1280×800 screen the cap is 1152×720, so the preferred 780×600 is kept. On an
    // 800×600 screen the cap is 720×540, so that size wins.
    if (const QScreen* place = screen())
        size = size.boundedTo(place->availableGeometry().size() * 9 / 10);
    resize(size);
}

StatisticsWindow::~StatisticsWindow() = default;

QString StatisticsWindow::translated(const char* english) const {
    return overview_.translate(QString::fromUtf8(english));
}

// Creates every widget and connection the window uses. Each radio button's id is its
// StatisticsRange cast to int, so idClicked can be cast straight back to a range.
void StatisticsWindow::buildLayout() {
    auto* layout = new QVBoxLayout(this);

    auto* ranges = new QHBoxLayout;
    rangeButtons_ = new QButtonGroup(this);
    const std::pair<StatisticsRange, const char*> choices[] = {
        {StatisticsRange::today, "Today"},
        {StatisticsRange::last7Days, "Last 7 days"},
        {StatisticsRange::last30Days, "Last 30 days"},
    };
    for (const auto& [range, english] : choices) {
        auto* button = new QRadioButton(translated(english), this);
        rangeButtons_->addButton(button, static_cast<int>(range));
        ranges->addWidget(button);
    }
    // This matches the initial `range_`, which is today.
    rangeButtons_->button(static_cast<int>(StatisticsRange::today))->setChecked(true);
    ranges->addStretch();
    layout->addLayout(ranges);
    connect(rangeButtons_, &QButtonGroup::idClicked, this,
            [this](int id) { showRange(static_cast<StatisticsRange>(id)); });

    problemLabel = new QLabel(translated("The history cannot be read."), this);
    problemLabel->setWordWrap(true);
    problemLabel->setVisible(false);
    layout->addWidget(problemLabel);

    views = new QTabWidget(this);
    table = new QTableWidget(this);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->setVisible(false);
    // The column count comes from the overview's headings, not from the rows, so fillTable relies
    // on the rows using the same columns.
    table->setColumnCount(static_cast<int>(overview_.tableHeadings().size()));
    table->setHorizontalHeaderLabels(overview_.tableHeadings());
    // The figures as wide as they need, the dates taking what is left.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 0 overrides the ResizeToContents mode set for all columns just above.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    views->addTab(table, translated("Table"));

    dayChart = new QChartView(this);
    dayChart->setRenderHint(QPainter::Antialiasing);
    views->addTab(dayChart, translated("Breaks per day"));
    timelineChart = new QChartView(this);
    timelineChart->setRenderHint(QPainter::Antialiasing);
    views->addTab(timelineChart, translated("Today's timeline"));
    layout->addWidget(views, 1);

    auto* privacy = new QGroupBox(translated("Privacy"), this);
    auto* privacyLayout = new QVBoxLayout(privacy);
    auto* stays =
        new QLabel(translated("The history stays on this computer: Tessaro sends none of it "
                              "anywhere."),
                   privacy);
    stays->setWordWrap(true);
    privacyLayout->addWidget(stays);
    auto* keepRow = new QHBoxLayout;
    auto* keepLabel = new QLabel(translated("Keep history for"), privacy);
    keepDaysBox = new QSpinBox(privacy);
    keepDaysBox->setRange(0, kMostKeepDays);
    // 0 keeps every day, as [History] KeepDays does.
    keepDaysBox->setSpecialValueText(translated("all"));
    // The value is clamped so that a stored KeepDays outside 0..3660 still shows. It is set before
    // the valueChanged connection below, so building the window does not write the setting back.
    keepDaysBox->setValue(std::clamp(overview_.keepDays(), 0, kMostKeepDays));
    keepLabel->setBuddy(keepDaysBox);
    auto* daysLabel = new QLabel(translated("days"), privacy);
    clearButton = new QPushButton(translated("Clear History..."), privacy);
    keepRow->addWidget(keepLabel);
    keepRow->addWidget(keepDaysBox);
    keepRow->addWidget(daysLabel);
    keepRow->addStretch();
    keepRow->addWidget(clearButton);
    privacyLayout->addLayout(keepRow);
    auto* whenRemoved =
        new QLabel(translated("Older days are removed when Tessaro starts."), privacy);
    whenRemoved->setWordWrap(true);
    privacyLayout->addWidget(whenRemoved);
    layout->addWidget(privacy);
    // Each step of the spin box saves at once through setKeepDays. A false return only brings up a
    // warning; the box keeps the value the user chose.
    connect(keepDaysBox, &QSpinBox::valueChanged, this, [this](int days) {
        if (!overview_.setKeepDays(days))
            QMessageBox::warning(this, windowTitle(),
                                 translated("Tessaro cannot save this change."));
    });
    connect(clearButton, &QPushButton::clicked, this, &StatisticsWindow::clearHistory);

    auto* buttons = new QDialogButtonBox(this);
    closeButton = buttons->addButton(QDialogButtonBox::Close);
    closeButton->setText(translated("Close"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // As a dialog closes.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    layout->addWidget(buttons);
}

// This also checks the matching radio button, so a call from outside the button group keeps the
// buttons in step with `range_`. The null check covers an id that has no button.
void StatisticsWindow::showRange(StatisticsRange range) {
    range_ = range;
    if (QAbstractButton* button = rangeButtons_->button(static_cast<int>(range)))
        button->setChecked(true);
    const StatisticsFigures figures = overview_.figures(range);
    problemLabel->setVisible(!figures.readable);
    fillTable(figures);
    fillDayChart(figures);
    fillTimeline(figures);
}

// setRowCount keeps or drops existing rows, and setItem replaces each cell's item. The last row is
// always treated as the totals and set bold; with no rows, nothing is bold. Column 0 is
// left-aligned and the figures are right-aligned.
void StatisticsWindow::fillTable(const StatisticsFigures& figures) {
    table->setRowCount(static_cast<int>(figures.tableRows.size()));
    for (int row = 0; row < figures.tableRows.size(); ++row) {
        const QStringList& cells = figures.tableRows[row];
        const bool totals = row == figures.tableRows.size() - 1;
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            if (totals) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            table->setItem(row, column, item);
        }
    }
}

// The three sets are stacked in the order taken, natural, ignored, one bar per entry in
// `figures.days`. `most` is the tallest stacked bar, and it sets the count axis.
void StatisticsWindow::fillDayChart(const StatisticsFigures& figures) {
    QChart* chart = newChart();
    auto* taken = new QBarSet(translated("Taken at the alert"));
    auto* natural = new QBarSet(translated("Natural"));
    auto* ignored = new QBarSet(translated("Ignored"));
    taken->setColor(kTakenColour);
    natural->setColor(kNaturalColour);
    ignored->setColor(kIgnoredColour);
    int most = 0;
    for (const DayFigures& day : figures.days) {
        taken->append(day.breaksTakenAtAlert);
        natural->append(day.naturalBreaks);
        ignored->append(day.breaksIgnored);
        most = std::max(most, day.breaksTakenAtAlert + day.naturalBreaks + day.breaksIgnored);
    }
    auto* series = new QStackedBarSeries;
    series->append({taken, natural, ignored});
    chart->addSeries(series);

    // A week's bars each carry their day's name. A month's are too narrow for their numbers,
    // which would be cut short: every seventh day is named, counted back from today.
    QAbstractAxis* days = nullptr;
    const auto dayCount = static_cast<int>(figures.dayLabels.size());
    // Up to 7 labels use one category per bar. A longer range uses a value-placed category axis
    // over -0.5..dayCount-0.5, so that bar i is centred on value i.
    if (dayCount <= 7) {
        auto* named = new QBarCategoryAxis;
        named->append(figures.dayLabels);
        days = named;
    } else {
        auto* weekly = new QCategoryAxis;
        weekly->setRange(-0.5, dayCount - 0.5);
        weekly->setStartValue(-0.5);
        weekly->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Example with 30 days: the first label is at (30-1)%7 = 1, then at 8, 15, 22 and 29.
        // Index 29, the last day, is always labelled.
        for (int day = (dayCount - 1) % 7; day < dayCount; day += 7)
            weekly->append(figures.dayLabels[day], day);
        days = weekly;
    }
    chart->addAxis(days, Qt::AlignBottom);
    series->attachAxis(days);
    auto* count = new QValueAxis;
    // Whole breaks only: a scale of at most five steps that ends on a whole number of them.
    const int steps = std::clamp(most, 1, 5);
    const int top = std::max(1, (most + steps - 1) / steps * steps);
    count->setRange(0, top);
    count->setTickCount(steps + 1);
    count->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(count, Qt::AlignLeft);
    series->attachAxis(count);
    replaceChart(dayChart, chart);
}

// Draws today's spans as three QAreaSeries, one per kind, over an hours axis. It has a three-band
// category axis so each kind keeps its own row.
void StatisticsWindow::fillTimeline(const StatisticsFigures& figures) {
    QChart* chart = newChart();
    // One band per kind, bottom to top: pauses, breaks, work.
    const auto bandOf = [](TimelineSpan::Kind kind) {
        switch (kind) {
        case TimelineSpan::Kind::pause:
            return 0;
        case TimelineSpan::Kind::breakTime:
            return 1;
        case TimelineSpan::Kind::work:
            return 2;
        }
        // This is reached only by a value that is none of the three kinds, which goes to the pause
        // band.
        return 0;
    };
    const std::pair<TimelineSpan::Kind, std::pair<const char*, QColor>> kinds[] = {
        {TimelineSpan::Kind::work, {"Work", kWorkColour}},
        {TimelineSpan::Kind::breakTime, {"Breaks", kTakenColour}},
        {TimelineSpan::Kind::pause, {"Pauses", kPauseColour}},
    };

    auto* hours = new QValueAxis;
    // At least one second, so a day of zero seconds still gives the axis a non-empty 0..dayHours
    // range.
    const double dayHours = std::max<qint64>(figures.todaySeconds, 1) / 3600.0;
    hours->setRange(0, dayHours);
    hours->setTickCount(7);
    hours->setLabelFormat(QStringLiteral("%.0f:00"));
    chart->addAxis(hours, Qt::AlignBottom);
    auto* bands = new QCategoryAxis;
    bands->setRange(0, 3);
    bands->setStartValue(0);
    bands->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    // A category axis takes its bands bottom to top.
    for (auto kind = std::crbegin(kinds); kind != std::crend(kinds); ++kind)
        bands->append(translated(kind->second.first), bandOf(kind->first) + 1);
    chart->addAxis(bands, Qt::AlignLeft);

    // One area per kind: its upper line rises over each span and lies on the band's bottom in
    // between, so a day of a hundred spans is still three series.
    for (const auto& [kind, look] : kinds) {
        // Each kind fills 0.2..0.8 of its band, which leaves a gap between neighbouring bands.
        const double bottom = bandOf(kind) + 0.2;
        const double top = bandOf(kind) + 0.8;
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append(0, bottom);
        for (const TimelineSpan& span : figures.today) {
            if (span.kind != kind)
                continue;
            // Example: a span from 3600 s to 3660 s is widened to 3600+240 = 3840 s, so it is
            // drawn from 1.0 h to about 1.067 h.
            const double from = span.fromSecond / 3600.0;
            // A break of a minute would be thinner than a pixel on a day's scale.
            const double to =
                std::max<qint64>(span.toSecond, span.fromSecond + kNarrowestSpanSeconds) / 3600.0;
            // Four points draw a rectangle: up at `from`, across at `top`, and down at `to`, back
            // onto the band's bottom.
            upper->append({{from, bottom}, {from, top}, {to, top}, {to, bottom}});
        }
        upper->append(dayHours, bottom);
        // The lower line lies flat on the band's bottom. The area between the two lines is
        // therefore zero everywhere except over the spans.
        lower->append({{0, bottom}, {dayHours, bottom}});
        auto* area = new QAreaSeries(upper, lower);
        // The two line series are parented to the area series, so they are deleted with it when
        // replaceChart deletes the chart.
        upper->setParent(area);
        lower->setParent(area);
        area->setName(translated(look.first));
        area->setColor(look.second);
        // There is no outline, so the flat stretches along each band's bottom draw no line.
        area->setPen(Qt::NoPen);
        chart->addSeries(area);
        area->attachAxis(hours);
        area->attachAxis(bands);
    }
    replaceChart(timelineChart, chart);
}

// The overview calls the lambda when it needs a yes or no. `agreed` records the answer, so that a
// false result after a No is told apart from a yes that could not be saved. Only the
// yes-but-failed case warns.
void StatisticsWindow::clearHistory() {
    bool agreed = false;
    const bool cleared = overview_.clearHistory([this, &agreed] {
        agreed = ask_(this, translated("Clear History"),
                      translated("Remove the whole history of your breaks from this computer? This "
                                 "cannot be undone."));
        return agreed;
    });
    if (agreed && !cleared)
        QMessageBox::warning(this, windowTitle(), translated("Tessaro cannot save this change."));
    // After a successful clear, the same range is shown again from the now empty history.
    if (cleared)
        showRange(range_);
}

} // namespace tessaro
