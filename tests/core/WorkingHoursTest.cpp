// Working hours: what the settings text means, when the count may run, and when that changes
// next, around midnight, over the weekend and across the changes of daylight saving time.
#include "core/WorkingHours.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using Range = WorkingHours::Range;

TEST(WorkingHours, DaysAreReadAsTheyAreWrittenAndNonsenseIsRefused) {
    struct Case {
        const char* text;
        std::optional<QList<Range>> ranges;
    };
    const Case cases[] = {
        {"", QList<Range>{}},
        {"09:00-12:30, 13:30-18:00", QList<Range>{{540, 750}, {810, 1080}}},
        {"13:30-18:00 9:00-12:30", QList<Range>{{540, 750}, {810, 1080}}},
        {"22:00-24:00", QList<Range>{{1320, 1440}}},
        {"00:00-24:00", QList<Range>{{0, 1440}}},
        {"09:00", std::nullopt},
        {"12:00-09:00", std::nullopt},
        {"09:00-09:00", std::nullopt},
        {"09:00-12:00, 11:00-13:00", std::nullopt},
        {"24:00-24:00", std::nullopt},
        {"09:60-10:00", std::nullopt},
        {"nine-five", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto ranges = WorkingHours::parseDay(QString::fromLatin1(c.text));
        EXPECT_EQ(ranges, c.ranges);
        if (ranges) {
            EXPECT_EQ(WorkingHours::parseDay(WorkingHours::formatDay(*ranges)), ranges);
        }
    }
    EXPECT_EQ(WorkingHours::formatDay({{540, 750}, {1320, 1440}}), u"09:00-12:30, 22:00-24:00");
}

class WorkingWeek : public ::testing::Test {
protected:
    WorkingWeek() {
        // Monday to Friday 09:00-12:30 and 13:30-18:00; Saturday until midnight; Sunday off.
        for (int day = 1; day <= 5; ++day)
            hours.setDay(day, {{540, 750}, {810, 1080}});
        hours.setDay(6, {{1200, 1440}});
    }
    QDateTime at(int year, int month, int day, int hour, int minute) const {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), zone);
    }

    const QTimeZone zone{QByteArrayLiteral("Europe/Berlin")};
    WorkingHours hours;
};

TEST_F(WorkingWeek, TheNextChangeIsTheNextBoundaryWhereCountingFlips) {
    ASSERT_TRUE(zone.isValid());
    struct Case {
        QDateTime now;
        bool inside;
        QDateTime next;
    };
    // 2026-12-14 is a Monday.
    const Case cases[] = {
        {at(2026, 12, 14, 8, 59), false, at(2026, 12, 14, 9, 0)},
        {at(2026, 12, 14, 9, 0), true, at(2026, 12, 14, 12, 30)},
        {at(2026, 12, 14, 12, 30), false, at(2026, 12, 14, 13, 30)},
        {at(2026, 12, 14, 17, 59), true, at(2026, 12, 14, 18, 0)},
        {at(2026, 12, 14, 18, 0), false, at(2026, 12, 15, 9, 0)},
        // Friday evening to Saturday's evening range, which runs to midnight.
        {at(2026, 12, 18, 18, 30), false, at(2026, 12, 19, 20, 0)},
        {at(2026, 12, 19, 23, 59), true, at(2026, 12, 20, 0, 0)},
        // Sunday is off: Monday morning.
        {at(2026, 12, 20, 0, 0), false, at(2026, 12, 21, 9, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(hours.contains(c.now), c.inside);
        EXPECT_EQ(hours.nextChange(c.now), c.next);
    }
}

TEST_F(WorkingWeek, DaylightSavingChangesFollowTheLocalClock) {
    // 2027-03-28 (Sunday) 02:00 jumps to 03:00; 2026-10-25 (Sunday) 03:00 goes back to 02:00.
    WorkingHours night;
    night.setDay(7, {{150, 240}}); // Sunday 02:30-04:00
    const QDateTime saturdayNight = at(2027, 3, 27, 23, 0);
    const std::optional<QDateTime> spring = night.nextChange(saturdayNight);
    ASSERT_TRUE(spring.has_value());
    // 02:30 does not exist that night: the range begins when the clock jumps to 03:00.
    EXPECT_EQ(spring->toUTC(), QDateTime(QDate(2027, 3, 28), QTime(1, 0), Qt::UTC));
    EXPECT_EQ(night.nextChange(*spring), at(2027, 3, 28, 4, 0));
    // From Sunday 01:00, before the clock goes back, Monday's 09:00 is by the winter clock.
    const QDateTime beforeAutumn = at(2026, 10, 25, 1, 0);
    EXPECT_EQ(beforeAutumn.toUTC().time(), QTime(23, 0));
    EXPECT_EQ(hours.nextChange(beforeAutumn), at(2026, 10, 26, 9, 0));
    EXPECT_EQ(hours.nextChange(beforeAutumn)->toUTC().time(), QTime(8, 0));
}

TEST(WorkingHours, NoRangeAtAllNeverChanges) {
    const WorkingHours none;
    EXPECT_FALSE(none.hasAnyRange());
    EXPECT_FALSE(none.contains(QDateTime::currentDateTime()));
    EXPECT_EQ(none.nextChange(QDateTime::currentDateTime()), std::nullopt);
}

} // namespace
} // namespace tessaro
