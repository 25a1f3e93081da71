/*
 * Checks that history rows of all three kinds survive rowsAsText and then rowsFromText with each
 * moment's UTC offset intact. Text holding anything but well-formed rows must be refused as a
 * whole, and the ending enums must map to fixed words and back.
 */
#include "core/HistoryRowText.h"

#include "support/HistoryPrinters.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace tessaro {
namespace {

// Every moment falls on one fixed day at 30 seconds past the minute, in a zone offset by
// offsetHours hours; the -5 and 0 offsets check that the text keeps offsets other than the local
// one.
QDateTime at(int hour, int minute, int offsetHours) {
    return QDateTime(QDate(2026, 12, 17), QTime(hour, minute, 30), QTimeZone(offsetHours * 3600));
}

TEST(HistoryRowTextTest, EveryKindOfRowComesBackWithItsClockOffset) {
    const QList<HistoryRow> rows = {
        WorkPeriod{at(9, 0, 1), at(9, 20, 1), PeriodEnding::naturalBreak},
        BreakRecord{at(9, 20, 1),
                    at(9, 20, 1),
                    at(9, 25, 1),
                    BreakEnding::ignoredThenStartWorking,
                    300,
                    0,
                    45,
                    {QStringLiteral("microphone"), QStringLiteral("full-screen")}},
        BreakRecord{
            at(23, 0, -5), std::nullopt, at(23, 5, -5), BreakEnding::postponed, 0, 600, 0, {}},
        PauseRecord{at(12, 0, 2), at(13, 0, 2), at(12, 40, 2), PauseEnding::resumed},
        PauseRecord{at(14, 0, 0), std::nullopt, at(15, 0, 0), PauseEnding::exit},
    };
    // A nullopt here would mean the parser refused text the writer itself produced.
    const std::optional<QList<HistoryRow>> back = rowsFromText(rowsAsText(rows));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ((*back)[i], rows[i]) << "row " << i;
        // QDateTime equality compares instants, so the row comparison would still pass with the
        // offset lost; the offset of the moment rowEnd picks is therefore checked on its own.
        EXPECT_EQ(rowEnd((*back)[i]).offsetFromUtc(), rowEnd(rows[i]).offsetFromUtc())
            << "row " << i;
    }
    // Five rows must give exactly five newlines: each row ends its own line and none spans two.
    EXPECT_EQ(rowsAsText(rows).count('\n'), rows.size()) << "one line per row";
}

TEST(HistoryRowTextTest, AnythingButRowsIsRefusedWhole) {
    // One valid row, so the not-JSON case shows that a bad line after good ones still refuses
    // everything.
    const QByteArray good =
        rowsAsText({WorkPeriod{at(9, 0, 1), at(9, 20, 1), PeriodEnding::alert}});
    struct Case {
        const char* name;
        QByteArray text;
        // Whether rowsFromText should return a list at all; empty text is an empty list, not a
        // refusal.
        bool rows;
    } cases[] = {
        {"nothing at all is no rows", "", true},
        {"not JSON", good + "period 09:00-09:20\n", false},
        {"an unknown kind", R"({"kind":"nap","ended":"2026-12-17T09:20:30+01:00"})", false},
        {"an unknown ending",
         R"({"kind":"period","started":"2026-12-17T09:00:30+01:00","ended":"2026-12-17T09:20:30+01:00","ending":"lunch"})",
         false},
        {"a moment missing",
         R"({"kind":"pause","started":"2026-12-17T09:00:30+01:00","ending":"exit"})", false},
        {"a moment that is none",
         R"({"kind":"break","due":"yesterday","ended":"2026-12-17T09:20:30+01:00","ending":"rested"})",
         false},
    };
    for (const Case& c : cases) {
        const std::optional<QList<HistoryRow>> rows = rowsFromText(c.text);
        EXPECT_EQ(rows.has_value(), c.rows) << c.name;
    }
}

TEST(HistoryRowTextTest, EndingsAreTheWordsTheFileKeeps) {
    EXPECT_EQ(endingWord(PeriodEnding::naturalBreak), u"natural-break");
    EXPECT_EQ(endingWord(BreakEnding::ignoredThenStartWorking), u"ignored-then-start-working");
    EXPECT_EQ(endingWord(PauseEnding::resumed), u"resumed");
    // Parsing is per enum type: start-working is a BreakEnding word but not a PauseEnding one, so
    // the second call gives nullopt.
    EXPECT_EQ(endingFromWord<BreakEnding>(QStringLiteral("start-working")),
              BreakEnding::startWorking);
    EXPECT_EQ(endingFromWord<PauseEnding>(QStringLiteral("start-working")), std::nullopt);
}

} // namespace
} // namespace tessaro
