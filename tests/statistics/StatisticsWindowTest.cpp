/*
 * Drives the statistics window against a SQLite history loaded from an SQL fixture, with the clock
 * fixed at 15:00 Berlin time on 17 December and a German locale for dates. Each test builds a
 * StatisticsOverview from the store, an IniFile and fixed callbacks, then opens a window on it. It
 * reads back the table rows, the stacked bar sets and the timeline's area series, or grabs a chart
 * and counts the pixels of one colour. Choosing a range through its radio button refills the table
 * and charts. Clearing goes through an injected question, and the keep-days box writes the setting
 * to the file.
 */
#include "statistics/StatisticsWindow.h"

#include "core/IniFile.h"
#include "fakes/FakeHistoryStore.h"
#include "history/SqliteHistoryStore.h"
#include "support/HistoryFixture.h"

#include <gtest/gtest.h>
#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLineSeries>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeZone>

namespace tessaro {
namespace {

class StatisticsWindowTest : public ::testing::Test {
protected:
    // The fixture SQL becomes history.sqlite in the test's temporary folder. Store and overview
    // are optionals so they can be built after the folder exists, and so a test can rebuild the
    // overview on another store.
    void SetUp() override {
        ASSERT_TRUE(testing::loadHistoryFixture(qEnvironmentVariable("TESSARO_TEST_DATA") +
                                                    QStringLiteral("/history-fixture.sql"),
                                                folder.filePath(QStringLiteral("history.sqlite"))));
        store.emplace(folder.filePath(QStringLiteral("history.sqlite")),
                      SqliteHistoryStore::Options{});
        // The identity translator leaves captions as their English source strings, which the tests
        // compare. The German locale writes dates as "17.12.26".
        overview.emplace(StatisticsOverview::Services{
            &*store, settings,
            // The fixture's afternoon of 17 December.
            [] { return QDateTime(QDate(2026, 12, 17), QTime(15, 0), QTimeZone("Europe/Berlin")); },
            [] { return qint64(180); }, [] { return std::optional<QDateTime>(); },
            [](const QString& text) { return text; }, QLocale(QLocale::German, QLocale::Germany)});
    }

    // The unique_ptr owns the window, so delete-on-close is turned off; a close would otherwise
    // free it under the pointer. The fixed size and show give the charts a real layout for grab.
    std::unique_ptr<StatisticsWindow> open(StatisticsWindow::Question ask = {}) {
        auto window = std::make_unique<StatisticsWindow>(StatisticsWindowServices{*overview},
                                                         nullptr, std::move(ask));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(800, 600);
        window->show();
        return window;
    }

    // An empty cell reads as an empty string, so each row always has one entry per column.
    static QStringList row(const QTableWidget& table, int index) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << (table.item(index, column) ? table.item(index, column)->text() : QString());
        return cells;
    }

    // A click sends the same signal as a user's click, and that signal makes the window change its
    // range.
    static void choose(StatisticsWindow& window, const QString& caption) {
        for (QRadioButton* button : window.findChildren<QRadioButton*>()) {
            if (button->text() == caption)
                button->click();
        }
    }

    // Returns an empty list unless the day chart holds exactly one series and that series is a
    // stacked bar series.
    static QList<QBarSet*> barSets(const StatisticsWindow& window) {
        const QList<QAbstractSeries*> series = window.dayChart->chart()->series();
        if (series.size() != 1)
            return {};
        auto* bars = qobject_cast<QStackedBarSeries*>(series.first());
        return bars ? bars->barSets() : QList<QBarSet*>{};
    }

    static QList<qreal> values(const QBarSet* set) {
        QList<qreal> all;
        for (int index = 0; index < set->count(); ++index)
            all << set->at(index);
        return all;
    }

    // How many of the picture's pixels have the colour.
    static int pixelsOf(QWidget* widget, const QColor& colour) {
        // Converting to RGB32 makes pixelColor compare opaque colours. Only exact matches count,
        // so blended edge pixels are left out.
        const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
        return count;
    }

    // Declared first, the folder outlives the settings file and the store whose files it holds.
    QTemporaryDir folder;
    IniFile settings{folder.filePath(QStringLiteral("settings.ini"))};
    std::optional<SqliteHistoryStore> store;
    std::optional<StatisticsOverview> overview;
};

TEST_F(StatisticsWindowTest, showsTheFixturesDaysInTheTableAndTheCharts) {
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Statistics"));
    EXPECT_EQ(window->range(), StatisticsRange::today);
    EXPECT_FALSE(window->problemLabel->isVisibleTo(window.get()));
    QStringList headings;
    for (int column = 0; column < window->table->columnCount(); ++column)
        headings << window->table->horizontalHeaderItem(column)->text();
    EXPECT_EQ(
        headings,
        (QStringList{QStringLiteral("Date"), QStringLiteral("Worked"), QStringLiteral("Due"),
                     QStringLiteral("Taken"), QStringLiteral("Natural"), QStringLiteral("Ignored"),
                     QStringLiteral("Postponed"), QStringLiteral("Longest stretch")}));
    // Durations are hours:minutes. Over seven days the total sums the columns (0:00 + 1:14 + 2:20
    // = 3:34 worked, 1 + 3 = 4 due), but takes the longest stretch as the maximum: 0:55, not 1:40.
    const QStringList today{QStringLiteral("17.12.26"), QStringLiteral("1:14"), QStringLiteral("3"),
                            QStringLiteral("0"),        QStringLiteral("0"),    QStringLiteral("1"),
                            QStringLiteral("1"),        QStringLiteral("0:45")};
    ASSERT_EQ(window->table->rowCount(), 2);
    EXPECT_EQ(row(*window->table, 0), today);
    EXPECT_EQ(row(*window->table, 1)[0], QStringLiteral("Total"));
    EXPECT_TRUE(window->table->item(1, 0)->font().bold());
    EXPECT_FALSE(window->table->item(0, 0)->font().bold());

    // Seven day rows, oldest first, then the total, so 16 December is row 5 and today row 6.
    choose(*window, QStringLiteral("Last 7 days"));
    EXPECT_EQ(window->range(), StatisticsRange::last7Days);
    ASSERT_EQ(window->table->rowCount(), 8);
    EXPECT_EQ(row(*window->table, 5),
              (QStringList{QStringLiteral("16.12.26"), QStringLiteral("2:20"), QStringLiteral("1"),
                           QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("0:55")}));
    EXPECT_EQ(row(*window->table, 6), today);
    EXPECT_EQ(row(*window->table, 7),
              (QStringList{QStringLiteral("Total"), QStringLiteral("3:34"), QStringLiteral("4"),
                           QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"),
                           QStringLiteral("1"), QStringLiteral("0:55")}));

    // The bars stack taken at the alert, natural and ignored, a bar a day.
    const QList<QBarSet*> sets = barSets(*window);
    // One value per day, oldest first. 16 December (index 5) has the taken and the natural break,
    // and today (index 6) has the ignored alert, matching the table.
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(sets[0]->label(), QStringLiteral("Taken at the alert"));
    EXPECT_EQ(values(sets[0]), (QList<qreal>{0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(sets[1]->label(), QStringLiteral("Natural"));
    EXPECT_EQ(values(sets[1]), (QList<qreal>{0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(sets[2]->label(), QStringLiteral("Ignored"));
    EXPECT_EQ(values(sets[2]), (QList<qreal>{0, 0, 0, 0, 0, 0, 1}));

    choose(*window, QStringLiteral("Last 30 days"));
    // Thirty day rows plus the total, and thirty bars.
    EXPECT_EQ(window->table->rowCount(), 31);
    EXPECT_EQ(barSets(*window).value(0)->count(), 30);
}

// The charts are drawn: a bar of a break taken at the alert shows in its colour only in the
// range that has one (today has none: its colour is in the legend alone), and today's
// timeline has its work, its breaks and its pause.
TEST_F(StatisticsWindowTest, theChartsAreDrawnInTheirColours) {
    auto window = open();
    const QColor taken = barSets(*window).value(0)->color();
    window->views->setCurrentWidget(window->dayChart);
    // Today has no taken bar, so this count is the legend marker alone. Seven days add the bar of
    // 16 December, which is more than 500 pixels.
    const int inTheLegend = pixelsOf(window->dayChart, taken);
    EXPECT_GT(inTheLegend, 0);
    choose(*window, QStringLiteral("Last 7 days"));
    EXPECT_GT(pixelsOf(window->dayChart, taken), inTheLegend + 500);

    window->views->setCurrentWidget(window->timelineChart);
    // Each kind's area rises over each of its spans: four points a span between the two at the
    // day's ends.
    QMap<QString, QList<QPointF>> tops;
    QMap<QString, QColor> colours;
    // Every series must be an area. Points above the first point's height, the baseline at the
    // day's start, are the tops of spans.
    for (QAbstractSeries* series : window->timelineChart->chart()->series()) {
        auto* area = qobject_cast<QAreaSeries*>(series);
        ASSERT_NE(area, nullptr);
        const QList<QPointF> points = area->upperSeries()->points();
        for (const QPointF& point : points) {
            if (point.y() > points.first().y())
                tops[area->name()].append(point);
        }
        colours[area->name()] = area->color();
    }
    // 17 December in Berlin: work from 00:00 (the period that crossed midnight) to 00:30, from
    // 08:50 to 09:10, 09:10:20 to 09:30 and 09:30:05 to 09:35; the ignored alert, the postponed
    // one and the held break; the pause from 12:00 to 13:00.
    const auto hour = [](int h, int m, int s = 0) { return h + m / 60.0 + s / 3600.0; };
    // Two tops a span: four work spans give 8, three breaks give 6 and one pause gives 2. X is in
    // hours, so 09:10:20 is 9 + 10/60 + 20/3600, about 9.172.
    ASSERT_EQ(tops.value(QStringLiteral("Work")).size(), 8);
    EXPECT_DOUBLE_EQ(tops[QStringLiteral("Work")][0].x(), 0);
    EXPECT_DOUBLE_EQ(tops[QStringLiteral("Work")][1].x(), hour(0, 30));
    EXPECT_DOUBLE_EQ(tops[QStringLiteral("Work")][2].x(), hour(8, 50));
    EXPECT_DOUBLE_EQ(tops[QStringLiteral("Work")][3].x(), hour(9, 10));
    EXPECT_DOUBLE_EQ(tops[QStringLiteral("Work")][4].x(), hour(9, 10, 20));
    EXPECT_EQ(tops.value(QStringLiteral("Breaks")).size(), 6);
    ASSERT_EQ(tops.value(QStringLiteral("Pauses")).size(), 2);
    EXPECT_DOUBLE_EQ(tops[QStringLiteral("Pauses")][0].x(), hour(12, 0));
    EXPECT_DOUBLE_EQ(tops[QStringLiteral("Pauses")][1].x(), hour(13, 0));
    // An hour and a quarter of work and an hour of pause are broad bands; the breaks, a few
    // minutes long, narrow ones.
    EXPECT_GT(pixelsOf(window->timelineChart, colours.value(QStringLiteral("Work"))), 500);
    EXPECT_GT(pixelsOf(window->timelineChart, colours.value(QStringLiteral("Pauses"))), 500);
    EXPECT_GT(pixelsOf(window->timelineChart, colours.value(QStringLiteral("Breaks"))), 0);
}

// A history that cannot be read says so above empty pages, in every range.
TEST_F(StatisticsWindowTest, anUnreadableHistorySaysSoAndShowsNoDays) {
    testing::FakeHistoryStore unreadable;
    unreadable.unreadable = true;
    // The overview is rebuilt on the unreadable store, replacing the fixture's. The live clock and
    // C locale do not matter, as no day is shown.
    overview.emplace(StatisticsOverview::Services{
        &unreadable, settings, [] { return QDateTime::currentDateTime(); },
        [] { return qint64(180); }, [] { return std::optional<QDateTime>(); },
        [](const QString& text) { return text; }, QLocale::c()});
    auto window = open();
    for (const QString& range : {QStringLiteral("Today"), QStringLiteral("Last 30 days")}) {
        choose(*window, range);
        EXPECT_TRUE(window->problemLabel->isVisibleTo(window.get()));
        EXPECT_EQ(window->table->rowCount(), 0);
        EXPECT_EQ(barSets(*window).value(0)->count(), 0);
    }
}

TEST_F(StatisticsWindowTest, clearHistoryAsksAndClearsOnlyOnYes) {
    struct Asked {
        QWidget* parent;
        QString title;
        QString text;
    };
    QList<Asked> asked;
    bool answer = false;
    // The question records what it was asked and returns answer. The first click, answered no,
    // must leave the 3:34 total and the stored periods in place.
    auto window = open([&](QWidget* parent, const QString& title, const QString& text) {
        asked.append({parent, title, text});
        return answer;
    });
    choose(*window, QStringLiteral("Last 7 days"));

    window->clearButton->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].parent, window.get());
    EXPECT_EQ(asked[0].title, QStringLiteral("Clear History"));
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Remove the whole history")));
    EXPECT_EQ(row(*window->table, 7)[1], QStringLiteral("3:34"));
    const std::optional<HistoryRows> kept = store->rowsBetween(
        QDateTime(QDate(2026, 12, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->periods.isEmpty());

    // Once answered yes, the store holds no periods, breaks or pauses from 1 November on, and the
    // shown total drops to zero.
    answer = true;
    window->clearButton->click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(row(*window->table, 7),
              (QStringList{QStringLiteral("Total"), QStringLiteral("0:00"), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("0:00")}));
    const std::optional<HistoryRows> left = store->rowsBetween(
        QDateTime(QDate(2026, 11, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->periods.isEmpty() && left->breaks.isEmpty() && left->pauses.isEmpty());
}

TEST_F(StatisticsWindowTest, keepDaysShowsTheSettingAndWritesItAtOnce) {
    {
        // With an empty settings file the box shows 365. This first window lives in its own block,
        // so it is gone before the second opens. setValue alone must write these exact bytes to
        // the file.
        auto window = open();
        EXPECT_EQ(window->keepDaysBox->value(), 365);
        window->keepDaysBox->setValue(30);
        QFile file(settings.fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "[History]\nKeepDays=30\n");
    }
    // Every day kept: shown as such, not as a number of days.
    settings.writeString(QStringLiteral("History"), QStringLiteral("KeepDays"),
                         QStringLiteral("0"));
    auto window = open();
    // Zero means every day is kept, and the box shows the word "all" in place of the number.
    EXPECT_EQ(window->keepDaysBox->value(), 0);
    EXPECT_EQ(window->keepDaysBox->text(), QStringLiteral("all"));
}

} // namespace
} // namespace tessaro
