#include "windows/AwaitedPlace.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using Report = AwaitedPlace::Report;

const QPoint kSaved(100, 200);
// Where sway puts a 269x112 frame on a 1280x720 output when it maps it.
const QPoint kMiddle(505, 304);

struct ReportCase {
    const char* what;
    std::optional<QPoint> asked; // at 0 ms
    QPoint reported;
    qint64 atMs;
    Report expected;
    std::optional<QPoint> stillAwaited;
};

TEST(AwaitedPlace, TellsTheManagersWayFromTheUsersMove) {
    const ReportCase cases[] = {
        {"nothing asked: the user's", std::nullopt, kMiddle, 10, Report::usersMove, std::nullopt},
        {"arrived", kSaved, kSaved, 300, Report::arrived, kSaved},
        {"arrived late still arrived", kSaved, kSaved, 60000, Report::arrived, kSaved},
        {"the middle on the way", kSaved, kMiddle, 50, Report::onTheWay, kSaved},
        {"just before settling", kSaved, kMiddle, AwaitedPlace::kSettleMs - 1, Report::onTheWay,
         kSaved},
        {"once settled: the user's", kSaved, kMiddle, AwaitedPlace::kSettleMs, Report::usersMove,
         std::nullopt},
    };
    for (const ReportCase& c : cases) {
        AwaitedPlace place;
        if (c.asked)
            place.await(*c.asked, 0);
        EXPECT_EQ(place.reported(c.reported, c.atMs), c.expected) << c.what;
        EXPECT_EQ(place.awaited(), c.stillAwaited) << c.what;
    }
}

TEST(AwaitedPlace, AResizeTheManagerTakesAfterTheMoveIsUndoneUntilTheRequestSettles) {
    // The move overtook the resize: the window arrives, then the resize puts it in the middle.
    AwaitedPlace place;
    place.await(kSaved, 0);
    EXPECT_EQ(place.reported(kSaved, 100), Report::arrived);
    EXPECT_EQ(place.reported(kMiddle, 150), Report::onTheWay);
    EXPECT_EQ(place.reported(kSaved, 200), Report::arrived);
    // Settled, a move is the user's, and nothing is awaited after it.
    EXPECT_EQ(place.reported(QPoint(40, 40), 5000), Report::usersMove);
    EXPECT_EQ(place.reported(kMiddle, 5100), Report::usersMove);
}

TEST(AwaitedPlace, AnOwedPlaceWaitsForTheManagerWithoutAClock) {
    // Shown, the window waits for the manager to take it on, however long that takes on a busy
    // machine; the clock starts when the place is asked for.
    AwaitedPlace place;
    place.expect(kSaved);
    EXPECT_FALSE(place.asked());
    EXPECT_EQ(place.reported(kMiddle, 10000), Report::onTheWay);
    place.await(kSaved, 10000);
    EXPECT_TRUE(place.asked());
    EXPECT_EQ(place.reported(kMiddle, 10000 + AwaitedPlace::kSettleMs - 1), Report::onTheWay);
    EXPECT_EQ(place.reported(kMiddle, 10000 + AwaitedPlace::kSettleMs), Report::usersMove);
}

TEST(AwaitedPlace, AskingAgainForTheSamePlaceDoesNotPutOffGivingUp) {
    // A manager that answers every request with the middle is given up on once the first request
    // has settled, however often the place is asked for again.
    AwaitedPlace place;
    place.await(kSaved, 0);
    for (qint64 at = 100; at < AwaitedPlace::kSettleMs; at += 100) {
        ASSERT_EQ(place.reported(kMiddle, at), Report::onTheWay) << at;
        place.await(kSaved, at);
    }
    EXPECT_EQ(place.reported(kMiddle, AwaitedPlace::kSettleMs), Report::usersMove);
    EXPECT_FALSE(place.awaited());
}

TEST(AwaitedPlace, ANewPlaceStartsItsOwnWaitAndReplacesTheOld) {
    // A drag asks for one place after another; only the last is awaited.
    AwaitedPlace place;
    place.await(kSaved, 0);
    place.await(QPoint(110, 205), 1900);
    EXPECT_EQ(place.reported(kSaved, 1950), Report::onTheWay);
    EXPECT_EQ(place.reported(kMiddle, 2500), Report::onTheWay);
    EXPECT_EQ(place.reported(QPoint(110, 205), 2600), Report::arrived);

    place.forget();
    EXPECT_FALSE(place.awaited());
    EXPECT_EQ(place.reported(kMiddle, 2700), Report::usersMove);
}

} // namespace
} // namespace tessaro
