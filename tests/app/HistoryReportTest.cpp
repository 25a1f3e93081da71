// The table `tessaro stats` prints, as a terminal shows it.
#include "app/HistoryReport.h"

#include <gtest/gtest.h>
#include <map>
#include <QRegularExpression>

namespace tessaro {
namespace {

// The columns a terminal gives a text: two for each Chinese, Japanese or Korean character.
qsizetype shownColumns(const QString& text) {
    qsizetype columns = 0;
    for (const char32_t c : text.toUcs4()) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x3000 && c <= 0x9FFF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xFF01 && c <= 0xFF60);
        columns += wide ? 2 : 1;
    }
    return columns;
}

// Where each cell after the date ends on the screen; cells are two or more spaces apart, a
// heading may hold a single space.
std::vector<qsizetype> cellEnds(const QString& line) {
    static const QRegularExpression cell(QStringLiteral("\\S+(?: \\S+)*"));
    std::vector<qsizetype> ends;
    for (const QRegularExpressionMatch& match : cell.globalMatch(line))
        ends.push_back(shownColumns(line.left(match.capturedEnd())));
    if (!ends.empty())
        ends.erase(ends.begin());
    return ends;
}

TEST(HistoryReport, TheTablesColumnsLineUpOnTheScreenInEveryScript) {
    DayFigures quiet;
    quiet.day = QDate(2026, 12, 16);
    DayFigures busy;
    busy.day = QDate(2026, 12, 17);
    busy.secondsWorked = 10 * 3600 + 5 * 60;
    busy.breaksDue = 12;
    busy.breaksTakenAtAlert = 9;
    busy.naturalBreaks = 2;
    busy.breaksIgnored = 1;
    busy.breaksPostponed = 3;
    busy.longestStretchSeconds = 95 * 60;

    using Headings = std::map<QString, QString>;
    struct Case {
        const char* script;
        Headings headings; // none: the English ones
    };
    const Case cases[] = {
        {"Latin", {}},
        {"Cyrillic",
         {{u"Date"_qs, u"Дата"_qs},
          {u"Worked"_qs, u"Робота"_qs},
          {u"Longest stretch"_qs, u"Макс. відрізок"_qs},
          {u"Total"_qs, u"Разом"_qs}}},
        // Wide characters, headings narrower than the figures under them and the other way
        // round.
        {"Japanese",
         {{u"Date"_qs, u"日付"_qs},
          {u"Worked"_qs, u"作業"_qs},
          {u"Due"_qs, u"予定"_qs},
          {u"Taken"_qs, u"取得"_qs},
          {u"Natural"_qs, u"自然な休憩"_qs},
          {u"Ignored"_qs, u"無視"_qs},
          {u"Postponed"_qs, u"延期"_qs},
          {u"Longest stretch"_qs, u"最長連続"_qs},
          {u"Total"_qs, u"合計"_qs}}},
        {"Korean",
         {{u"Date"_qs, u"날짜"_qs},
          {u"Due"_qs, u"예정"_qs},
          {u"Longest stretch"_qs, u"최장 연속"_qs},
          {u"Total"_qs, u"합계"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const QString table = historyTable({quiet, busy}, [&c](const QString& english) {
            const auto found = c.headings.find(english);
            return found == c.headings.end() ? english : found->second;
        });
        SCOPED_TRACE(table.toStdString());
        QStringList lines = table.split(u'\n');
        ASSERT_EQ(lines.takeLast(), QString());
        ASSERT_EQ(lines.size(), 4); // headings, two days, the totals
        EXPECT_TRUE(lines[3].startsWith(c.headings.count(u"Total"_qs) ? c.headings.at(u"Total"_qs)
                                                                      : u"Total"_qs));
        const std::vector<qsizetype> headingEnds = cellEnds(lines[0]);
        ASSERT_EQ(headingEnds.size(), 7u);
        for (const QString& line : lines) {
            EXPECT_EQ(shownColumns(line), shownColumns(lines[0])) << line.toStdString();
            EXPECT_EQ(cellEnds(line), headingEnds) << line.toStdString();
        }
    }
}

} // namespace
} // namespace tessaro
