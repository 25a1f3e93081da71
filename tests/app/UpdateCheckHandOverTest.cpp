/*
 * These tests build a MainController from fake services and from factories that record what they
 * are handed. The update-checker factory counts its calls, keeps its inputs and hands back a
 * checker built on the fixture's shared Record. Each test calls pollUpdateCheck in place of a
 * timer tick and edits that Record between polls: the first poll starts the check, and results are
 * taken over only after done is set. Assertions then read the timer state, the tray's
 * update-notifications item and the recorded notice and feedback inputs.
 */
#include "app/MainController.h"
#include "fakes/FakeInputProbe.h"
#include "fakes/FakePowerEvents.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeSoundPlayer.h"
#include "fakes/FakeUpdateChecker.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

namespace tessaro {
namespace {

using testing::FakeUpdateChecker;

// The main controller with a stand-in update check; the test drives the update-check
// timer's ticks.
class UpdateCheckHandOverTest : public ::testing::Test {
protected:
    UpdateCheckHandOverTest() {
        // The bin folder is created inside the temporary folder before its path is handed to
        // locateApp.
        QDir(folder.path()).mkpath(QStringLiteral("bin"));
        StartupEnvironment environment{
            locateApp(folder.filePath(QStringLiteral("bin")), QStringLiteral("../share/tessaro")),
            folder.filePath(QStringLiteral("config")),
            std::make_unique<testing::FakeInputProbe>(),
            std::make_unique<testing::FakePowerEvents>(),
            std::make_unique<testing::FakeShell>(),
            [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 43, 44)); },
            QLocale(QStringLiteral("en_US")),
            1033,
            {},
            QStringLiteral("www.quelima.example"),
            std::make_unique<testing::FakeSoundPlayer>(),
            {},
            [this](UpdateCheckInputs inputs) {
                ++checkersMade;
                inputsSeen = inputs;
                // The tests depend on this checker seeing the fixture's Record: later writes to
                // check.results and check.done must reach it, and its starts and showUpdateWrites
                // are read back.
                return std::make_unique<FakeUpdateChecker>(check);
            },
            [this](UpdateNoticeServices services) {
                notices << services;
                return std::make_unique<QWidget>();
            },
            [this](FeedbackInputs inputs) {
                feedbackInputs << inputs;
                auto window = std::make_unique<QDialog>();
                // Stands for the user closing the window.
                QTimer::singleShot(0, window.get(), &QDialog::accept);
                return window;
            },
        };
        environment.trayAvailable = [] { return true; };
        controller = std::make_unique<MainController>(std::move(environment));
    }

    QAction& item() { return *controller->tray().updateNotificationsItem; }

    QTemporaryDir folder;
    FakeUpdateChecker::Record check;
    int checkersMade = 0;
    UpdateCheckInputs inputsSeen;
    QList<UpdateNoticeServices> notices;
    QList<FeedbackInputs> feedbackInputs;
    std::unique_ptr<MainController> controller;
};

// Construction alone makes no checker; the check starts only from a real timer tick. Polls that
// follow while the check is not done make no second checker, do not restart the check and keep the
// timer running. Meanwhile the item stays disabled but checked.
TEST_F(UpdateCheckHandOverTest, TheFirstRealTickStartsTheCheckOnceWithTheStartUpValues) {
    EXPECT_EQ(checkersMade, 0);
    EXPECT_TRUE(controller->isCheckerTimerRunning());
    ASSERT_TRUE(testing::waitUntil([&] { return check.starts > 0; }, 5000));
    EXPECT_EQ(checkersMade, 1);
    EXPECT_EQ(inputsSeen.titleText, u"QUELIMA - Tessaro");
    EXPECT_EQ(inputsSeen.shortVersion, u"1.8");

    controller->pollUpdateCheck();
    controller->pollUpdateCheck();
    EXPECT_EQ(checkersMade, 1);
    EXPECT_EQ(check.starts, 1);
    EXPECT_TRUE(controller->isCheckerTimerRunning());
    EXPECT_FALSE(item().isEnabled());
    EXPECT_TRUE(item().isChecked());
}

// succeeded, switchUsable and showUpdate are written into the checker's results; enabled and
// checked are the item states expected afterwards.
struct HandOverCase {
    const char* name;
    bool succeeded;
    bool switchUsable;
    int showUpdate;
    bool enabled;
    bool checked;
};

class HandOverTest : public UpdateCheckHandOverTest,
                     public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, TakesTheResultsOverOnceTheCheckIsDone) {
    controller->pollUpdateCheck();
    check.results.succeeded = GetParam().succeeded;
    check.results.switchUsable = GetParam().switchUsable;
    check.results.showUpdate = GetParam().showUpdate;
    check.done = true;

    // This second poll sees done and takes the results over, which stops the timer.
    controller->pollUpdateCheck();

    EXPECT_FALSE(controller->isCheckerTimerRunning());
    EXPECT_EQ(item().isEnabled(), GetParam().enabled);
    EXPECT_EQ(item().isChecked(), GetParam().checked);
    EXPECT_EQ(checkersMade, 1);
}

// In every row the item's enabled state follows switchUsable. Its checked state follows showUpdate
// only while the switch is usable: in the unusable rows it stays checked even when showUpdate is
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverTest,
    ::testing::Values(HandOverCase{"succeeded_on", true, true, 1, true, true},
                      HandOverCase{"succeeded_off", true, true, 0, true, false},
                      // No reply from the server: the switch can still be changed.
                      HandOverCase{"no_reply", false, true, 1, true, true},
                      // The check's state cannot be kept: neither can the switch.
                      HandOverCase{"state_unusable", false, false, 1, false, true},
                      HandOverCase{"state_unusable_off_is_not_shown", false, false, 0, false,
                                   true}),
    [](const ::testing::TestParamInfo<HandOverCase>& param) { return param.param.name; });

TEST_F(UpdateCheckHandOverTest, ANewVersionBringsTheNoticeOnceWithTheCheckedValues) {
    controller->pollUpdateCheck();
    // The server reports 1.9, against the app's short version of 1.8.
    check.results =
        CheckResults{true, true, 1, u"1.9"_qs, u"https://www.quelima.example/get/"_qs, 3};
    // The results are already filled in, but done is still false, so this poll must leave them
    // alone.
    controller->pollUpdateCheck();
    EXPECT_TRUE(controller->isCheckerTimerRunning());
    ASSERT_EQ(notices.size(), 0) << "taken over before the check was done";

    check.done = true;
    controller->pollUpdateCheck();
    // The extra poll after the takeover must not bring a second notice.
    controller->pollUpdateCheck();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].productName, u"Tessaro");
    EXPECT_EQ(notices[0].serverVersion, u"1.9");
    EXPECT_EQ(notices[0].downloadUrl, u"https://www.quelima.example/get/");
    // webHost comes from the host string given in the startup environment, not from the checker's
    // results.
    EXPECT_EQ(notices[0].webHost, u"www.quelima.example");
}

TEST_F(UpdateCheckHandOverTest, NoNewVersionNoNotice) {
    controller->pollUpdateCheck();
    check.results.succeeded = true;
    // A server version equal to the app's short version of 1.8 counts as nothing new.
    check.results.serverVersion = u"1.8"_qs;
    check.done = true;
    controller->pollUpdateCheck();
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(UpdateCheckHandOverTest, TheMenuItemTogglesTheStoredSwitch) {
    controller->pollUpdateCheck();
    check.results.succeeded = true;
    check.done = true;
    controller->pollUpdateCheck();

    item().trigger();
    EXPECT_FALSE(item().isChecked());
    item().trigger();
    EXPECT_TRUE(item().isChecked());
    // Each trigger flips the item and writes the new value through the checker, in order: false,
    // then true.
    EXPECT_EQ(check.showUpdateWrites, (QList<bool>{false, true}));
}

// Each trigger calls the feedback factory again rather than reusing a window. The zero-delay
// accept closes each dialog that is created.
TEST_F(UpdateCheckHandOverTest, SendFeedbackOpensANewWindowEachTime) {
    controller->tray().sendFeedbackItem->trigger();
    controller->tray().sendFeedbackItem->trigger();
    ASSERT_EQ(feedbackInputs.size(), 2);
    EXPECT_EQ(feedbackInputs[0].productName, u"Tessaro");
    EXPECT_EQ(feedbackInputs[0].titleText, u"QUELIMA - Tessaro");
    EXPECT_EQ(feedbackInputs[0].shortVersion, u"1.8");
    // Under the en_US locale, translate returns the text unchanged.
    EXPECT_EQ(feedbackInputs[0].translate(u"Send"_qs), u"Send");
}

} // namespace
} // namespace tessaro
