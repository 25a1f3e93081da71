// When the count rests by the clock: a timed pause, the time outside the working hours, and
// both at once; when it runs again by itself, and when to look again.
#include "core/CountingSchedule.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using Rest = CountingSchedule::Rest;

class CountingScheduleTest : public ::testing::Test {
protected:
    CountingScheduleTest() {
        // Monday to Friday 09:00-12:30 and 13:30-18:00.
        for (int day = 1; day <= 5; ++day)
            office.setDay(day, {{540, 750}, {810, 1080}});
    }
    // 2026-12-14 is a Monday.
    QDateTime at(int day, int hour, int minute) const {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute), zone);
    }

    const QTimeZone zone{QByteArrayLiteral("Europe/Berlin")};
    WorkingHours office;
    CountingSchedule schedule;
};

TEST_F(CountingScheduleTest, APauseEndsAtItsTimeAcrossMidnight) {
    EXPECT_EQ(schedule.restAt(at(14, 23, 0)), Rest::none);
    EXPECT_EQ(schedule.nextCheck(at(14, 23, 0)), std::nullopt);
    schedule.pauseUntil(at(15, 1, 0));
    EXPECT_EQ(schedule.restAt(at(14, 23, 0)), Rest::pause);
    EXPECT_EQ(schedule.restEndsAt(at(14, 23, 0)), at(15, 1, 0));
    EXPECT_EQ(schedule.nextCheck(at(14, 23, 0)), at(15, 1, 0));
    EXPECT_EQ(schedule.restAt(at(15, 0, 59)), Rest::pause);
    EXPECT_EQ(schedule.restAt(at(15, 1, 0)), Rest::none);
    schedule.endPause();
    EXPECT_EQ(schedule.restAt(at(14, 23, 0)), Rest::none);
}

TEST_F(CountingScheduleTest, OutsideTheHoursTheCountRestsUntilTheNextRange) {
    schedule.setWorkingHours(office);
    struct Case {
        QDateTime now;
        Rest rest;
        std::optional<QDateTime> endsAt;
        std::optional<QDateTime> nextCheck;
    };
    const Case cases[] = {
        {at(14, 8, 0), Rest::outsideHours, at(14, 9, 0), at(14, 9, 0)},
        {at(14, 10, 0), Rest::none, std::nullopt, at(14, 12, 30)},
        {at(14, 12, 45), Rest::outsideHours, at(14, 13, 30), at(14, 13, 30)},
        {at(18, 18, 0), Rest::outsideHours, at(21, 9, 0), at(21, 9, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(schedule.restAt(c.now), c.rest);
        EXPECT_EQ(schedule.restEndsAt(c.now), c.endsAt);
        EXPECT_EQ(schedule.nextCheck(c.now), c.nextCheck);
    }
}

TEST_F(CountingScheduleTest, APauseThatEndsOutsideTheHoursRunsOnToTheNextRange) {
    schedule.setWorkingHours(office);
    schedule.pauseUntil(at(14, 12, 45));
    EXPECT_EQ(schedule.restAt(at(14, 11, 0)), Rest::pause);
    EXPECT_EQ(schedule.restEndsAt(at(14, 11, 0)), at(14, 13, 30));
    // The hours' own boundary comes first and is looked at, though the pause rests on.
    EXPECT_EQ(schedule.nextCheck(at(14, 11, 0)), at(14, 12, 30));
    EXPECT_EQ(schedule.restAt(at(14, 12, 45)), Rest::outsideHours);
}

TEST_F(CountingScheduleTest, TomorrowStartsAtItsFirstRangeOrAtFour) {
    EXPECT_EQ(schedule.tomorrowsStart(at(14, 22, 0)), at(15, 4, 0));
    schedule.setWorkingHours(office);
    EXPECT_EQ(schedule.tomorrowsStart(at(14, 22, 0)), at(15, 9, 0));
    // Saturday has no range.
    EXPECT_EQ(schedule.tomorrowsStart(at(18, 22, 0)), at(19, 4, 0));
}

} // namespace
} // namespace tessaro
