/*
 * Drives the program's start-up and runtime control through the real MainController, fed by a
 * StartupEnvironment built almost entirely from fakes and fixture lambdas. Each test calls
 * startUp, which builds the environment, constructs the controller and then runs one turn of
 * posted events, because part of start-up is deferred to that turn. Tests then tick the engine by
 * hand, trigger tray actions or call control methods, and read back what the fakes recorded, the
 * settings file and the event log in a temporary program folder. The fixture's fields are captured
 * by reference in the environment's lambdas, so changing one before or during a test changes what
 * the controller sees at its next call.
 */
#include "app/MainController.h"

#include "fakes/FakeHistoryStore.h"
#include "fakes/FakeInputProbe.h"
#include "fakes/FakePowerEvents.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeSoundPlayer.h"
#include "fakes/FakeTimeLeftView.h"
#include "platform/AlwaysActiveProbe.h"
#include "support/Wait.h"
#include "ui/TrayImages.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

namespace tessaro {
namespace {

using testing::FakeHistoryStore;
using testing::FakeInputProbe;
using testing::FakePowerEvents;
using testing::FakeShell;
using testing::FakeSoundPlayer;
using testing::FakeTimeLeftView;

TEST(VersionRecord, NamesAndVersionComeFromTheBuild) {
    const VersionRecord data = readVersionRecord();
    EXPECT_EQ(data.companyName, u"QUELIMA");
    EXPECT_EQ(data.productName, u"Tessaro");
    EXPECT_EQ(data.fileVersion, u"1.8.0.0");
    EXPECT_TRUE(data.comments.isEmpty());
    EXPECT_EQ(formatShortVersion(executableFileVersion()), u"1.8");
    EXPECT_EQ(formatShortVersion({1, 10, 0, 0}), u"1.10");
}

// A break alert that, instead of waiting for the user, runs the test's script.
class ScriptedAlert final : public BreakAlertView {
public:
    using Script = std::function<void(BreakAlertServices&)>;
    // The services are moved in and the script is copied at creation, so a test that changes
    // alertScript_ afterwards only affects alerts made later; ignored_ is a reference, so the
    // fixture's flag is read when wasIgnored is called.
    ScriptedAlert(BreakAlertServices services, Script script, const bool& ignored)
        : services_(std::move(services)), script_(std::move(script)), ignored_(ignored) {}
    // Runs the script in place of a modal loop, so everything it does happens inside the engine
    // tick that opened the alert, while that tick is still on the stack.
    void showModal() override { script_(services_); }
    bool wasIgnored() const override { return ignored_; }

private:
    BreakAlertServices services_;
    Script script_;
    // Refers to the fixture's alertIgnored_, which must outlive every alert made from it; the
    // fixture owns both that field and the controller.
    const bool& ignored_;
};

// Start-up in a scratch program folder, with fake input and power events.
class MainControllerTest : public ::testing::Test {
protected:
    // The controller takes this bin folder as its program folder, so settings, log, sounds and
    // languages are all read and written under the temporary directory.
    MainControllerTest() { QDir(folder.path()).mkpath(QStringLiteral("bin")); }

    // Returned without a trailing slash; tests add "/" and the file name themselves.
    QString binFolder() const { return folder.filePath(QStringLiteral("bin")); }

    // Replaces settings.ini whole; an ASSERT failure here returns only from this helper, so the
    // calling test carries on with whatever file is left.
    void writeSettings(const QByteArray& text) {
        QFile file(binFolder() + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Start-up as the program runs it: the constructor, then the event loop's first turn.
    std::unique_ptr<MainController> startUp(int uiLanguageId = 1033) {
        // Everything the controller does synchronously in its constructor happens here: the
        // window, the tray icon and the tick timer.
        auto controller = startUpBeforeTheEventLoop(uiLanguageId);
        // With no event loop running in the tests, the deferred part of start-up (first log line,
        // window icon, power handler) only runs when posted events are sent by hand.
        QCoreApplication::sendPostedEvents();
        return controller;
    }

    // Each call makes a new set of fakes and overwrites the fixture's raw pointers, so after a
    // second startUp in one test the pointers refer to the newest controller's fakes.
    std::unique_ptr<MainController> startUpBeforeTheEventLoop(int uiLanguageId = 1033) {
        auto probe = std::make_unique<FakeInputProbe>();
        auto power = std::make_unique<FakePowerEvents>();
        auto shell = std::make_unique<FakeShell>();
        auto sounds = std::make_unique<FakeSoundPlayer>();
        // The raw pointers are taken before the unique_ptrs are moved into the environment, since
        // after the move the unique_ptrs are empty.
        sounds_ = sounds.get();
        probe_ = probe.get();
        power_ = power.get();
        shell_ = shell.get();
        // Positional aggregate initialisation: the order of these values must follow the order of
        // StartupEnvironment's fields.
        StartupEnvironment environment{
            locateApp(binFolder(), QStringLiteral("../share/tessaro")),
            folder.filePath(QStringLiteral("config")),
            inputUnseen_ ? std::make_unique<platform::AlwaysActiveProbe>()
                         : std::unique_ptr<platform::InputProbe>(std::move(probe)),
            std::move(power),
            std::move(shell),
            [this] { return now_; },
            QLocale(QStringLiteral("en_US")),
            uiLanguageId,
            [this](TimeLeftServices) {
                // The controller calls this factory to make its time-left view; view_ is updated
                // to the newest view each time.
                auto view = std::make_unique<FakeTimeLeftView>();
                view_ = view.get();
                return view;
            },
            QStringLiteral("www.quelima.example:8080"),
            std::move(sounds),
            [this](BreakAlertServices services) {
                // Counts every alert the controller asks for, including across loop iterations of
                // one test, since the fixture is not recreated between them.
                ++alertsCreated_;
                // The script is copied as it stands at this moment, so a test sets alertScript_
                // before the tick that opens the alert.
                return std::make_unique<ScriptedAlert>(std::move(services), alertScript_,
                                                       alertIgnored_);
            },
        };
        // These optional hooks are assigned after the aggregate; the three factories stay empty
        // unless a test sets them before startUp.
        environment.createSettingsDialog = createSettingsDialog_;
        environment.createAboutBox = createAboutBox_;
        environment.createStatisticsWindow = createStatisticsWindow_;
        // The lambda reads trayAvailable_ each time it is called, so a test can change the answer
        // between two start-ups.
        environment.trayAvailable = [this] { return trayAvailable_; };
        // Records each no-tray notice instead of showing it, so tests can count how often the user
        // is told.
        environment.tellNoTray = [this](const QString& text) { noTrayNotices_ << text; };
        environment.showBalloon = [this](const QString& title, const QString& text) {
            // Title and text are joined with "|" so one string lets a test check both parts.
            balloons_ << title + u'|' + text;
        };
        // Notices are recorded, never shown, so nothing here blocks on a modal message.
        environment.showNotice = [this](const QString& text) { notices_ << text; };
        // The program that a restart starts again; tests compare the shell's started program with
        // this path.
        environment.executablePath = binFolder() + QStringLiteral("/tessaro");
        // Without keepHistory_ openHistory is left as the environment's default, so most tests
        // never reach a history store.
        if (keepHistory_) {
            environment.openHistory = [this](const QString& fileName,
                                             std::function<void(const QString&)> reportProblem) {
                // The fake store is seeded with historyRows_ at opening, so pruning at start-up
                // can be checked against rows the test chose.
                auto store = std::make_unique<FakeHistoryStore>();
                store->rows = historyRows_;
                history_ = store.get();
                // The file name and the problem reporter are kept so a test can check where the
                // history lives and raise a problem by hand.
                historyFile_ = fileName;
                reportHistoryProblem_ = std::move(reportProblem);
                return std::unique_ptr<HistoryStore>(std::move(store));
            };
        }
        return std::make_unique<MainController>(std::move(environment));
    }

    // Creates any missing parent folders first, so a relative path such as a file under Languages
    // works in a fresh folder.
    void writeFile(const QString& relativePath, const QByteArray& bytes) {
        const QString path = binFolder() + u'/' + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A plain line scan that ignores sections and takes the first line starting with "key="; the
    // rest is trimmed, so "StayOnTop=ON" followed by a carriage return still gives "ON". Two
    // marker strings tell a missing file apart from a missing key.
    QString setting(const QString& key) {
        QFile file(binFolder() + QStringLiteral("/settings.ini"));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("(no file)");
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(key.toUtf8() + '='))
                return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
        }
        return QStringLiteral("(absent)");
    }

    // Shipped files from the source tree's languages folder into the program's.
    void copyShippedLanguageFiles(const QStringList& names) {
        // Copies from the source tree folder the build passes in; QFile::copy does not overwrite,
        // which holds because each test has its own fresh temporary folder.
        QDir().mkpath(binFolder() + QStringLiteral("/Languages"));
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARO_LANGUAGES_DIR "/") + name,
                                    binFolder() + QStringLiteral("/Languages/") + name));
    }

    // The event log's lines as the file holds them.
    QStringList logLines() {
        QFile file(binFolder() + QStringLiteral("/Tessaro.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The log separates lines with CRLF; skipping empty parts drops the empty item after the
        // final line ending.
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Removed with its contents when the fixture is destroyed, after the test's controller is
    // gone.
    QTemporaryDir folder;
    FakeInputProbe* probe_ = nullptr;
    FakePowerEvents* power_ = nullptr;
    FakeShell* shell_ = nullptr;
    FakeSoundPlayer* sounds_ = nullptr;
    // The default alert closes at once, so a tick that opens the alert also finishes it.
    ScriptedAlert::Script alertScript_ = [](BreakAlertServices& alert) { alert.closed(); };
    int alertsCreated_ = 0;
    FakeTimeLeftView* view_ = nullptr;
    SettingsDialogFactory createSettingsDialog_;
    AboutBoxFactory createAboutBox_;
    StatisticsWindowFactory createStatisticsWindow_;
    bool trayAvailable_ = true;
    QStringList noTrayNotices_;
    // The desktop shows no input at all: the real probe for that case replaces the fake.
    bool inputUnseen_ = false;
    QStringList balloons_;
    QStringList notices_;
    // A fixed clock read through the environment's lambda; tests move it with addSecs to give
    // periods and alerts a length.
    QDateTime now_{QDate(2026, 12, 14), QTime(10, 43, 44)};
    bool alertIgnored_ = false;
    // The history: kept in a fake store that starts with these rows.
    bool keepHistory_ = false;
    // Copied into each new fake store at opening, so changing it affects only later start-ups.
    HistoryRows historyRows_;
    FakeHistoryStore* history_ = nullptr;
    QString historyFile_;
    std::function<void(const QString&)> reportHistoryProblem_;
};

// The en_US locale given in the environment decides the log's time format, with a 12-hour clock
// and AM.
TEST_F(MainControllerTest, StartUpSharesTheNamesChoosesTheFolderAndLogsTheStart) {
    auto controller = startUp();
    EXPECT_EQ(controller->titleText(), u"QUELIMA - Tessaro");
    EXPECT_EQ(controller->shortVersion(), u"1.8");
    EXPECT_EQ(controller->dataFolder(), binFolder() + u'/');
    EXPECT_EQ(controller->eventLog().fileName(), binFolder() + QStringLiteral("/Tessaro.log"));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("12/14/2026 10:43:44 AM> Software started.")});
    EXPECT_EQ(controller->settings().fileName(), binFolder() + QStringLiteral("/settings.ini"));
    // Reading alone never creates the settings file.
    EXPECT_FALSE(QFile::exists(controller->settings().fileName()));
    // The default 20 minutes gives 20 × 60 = 1200 seconds to the first break.
    EXPECT_EQ(controller->engine().remainingWorkSeconds(), 20 * 60);
    EXPECT_TRUE(controller->engine().noActivityYet());
}

// The window and the tray icon wait for nothing they do not need; the log's first line, the
// window icon and the power events follow in the event loop's first turn, before anything
// else the loop could bring.
TEST_F(MainControllerTest, TheWindowAndTheTrayComeFirstAndTheRestInTheFirstTurnOfTheEventLoop) {
    // Clears any icon left by an earlier test in this process, so the check below shows that this
    // controller has not set it yet.
    QGuiApplication::setWindowIcon(QIcon());
    auto controller = startUpBeforeTheEventLoop();
    EXPECT_TRUE(view_->shown);
    ASSERT_NE(controller->tray().icon(), nullptr);
    EXPECT_TRUE(controller->tray().icon()->isVisible());
    EXPECT_EQ(controller->tray().icon()->contextMenu(), &controller->tray().menu);
    EXPECT_TRUE(controller->isTickRunning());
    // The first log line is part of the deferred start-up, so the file is still empty here.
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_FALSE(power_->handler);
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull());

    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("12/14/2026 10:43:44 AM> Software started.")});
    ASSERT_TRUE(power_->handler);
    // An event only reaches the log if the handler was installed, so a second line proves the
    // deferred step ran.
    power_->emit(platform::PowerEvent::Suspending);
    EXPECT_EQ(logLines().size(), 2);
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
}

// Hex forms such as "0x1E" (30) and "$A" (10) are accepted; words, values too large for the
// settings reader, garbage bytes and work periods of zero or less all fall back to 20 and 3. An
// idle time of 0 is accepted where a work period of 0 is not.
TEST_F(MainControllerTest, WorkAndIdleMinutesFallBackOnAnythingUnusable) {
    struct Case {
        const char* settings;
        qint64 minutes;
        qint64 idleMinutes;
    } cases[] = {
        {"", 20, 3},
        {"[Settings]\nMinutes=0x1E\nIdleMinutes=$A\n", 30, 10},
        {"[Settings]\nMinutes=twenty\nIdleMinutes=three\n", 20, 3},
        {"[Settings]\nMinutes=99999999999\nIdleMinutes=99999999999\n", 20, 3},
        {"[Settings]\nMinutes=1000\nIdleMinutes=0\n", 1000, 0},
        // A period of zero or less would open the alert again as soon as it closed.
        {"[Settings]\nMinutes=0\n", 20, 3},
        {"[Settings]\nMinutes=-5\n", 20, 3},
        {"\xFF\xFE\x00\x01garbage\x00\x00[Settings\nMinutes", 20, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // Overwrites the previous case's file, and each case gets a fresh controller that reads
        // it.
        writeSettings(QByteArray(c.settings));
        auto controller = startUp();
        EXPECT_EQ(controller->engine().workMinutes(), c.minutes);
        EXPECT_EQ(controller->engine().idleMinutes(), c.idleMinutes);
        // The countdown starts at the full period: 1000 minutes gives 60000 seconds.
        EXPECT_EQ(controller->engine().remainingWorkSeconds(), c.minutes * 60);
    }
}

TEST_F(MainControllerTest, PowerEventsReachTheLog) {
    auto controller = startUp();
    power_->emit(platform::PowerEvent::Suspending);
    power_->emit(platform::PowerEvent::Resumed);
    const QStringList lines = logLines();
    // The start line plus one line for each of the two events.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("> Computer is getting sleep.")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("> Computer woke from sleep.")));
}

TEST_F(MainControllerTest, AHeldKeyIsAskedAboutOnceATickNotPolled) {
    auto controller = startUp();
    probe_->keyDown = true;
    // The first tick comes from the controller's own timer, so the test waits up to 3 seconds for
    // it instead of ticking by hand.
    EXPECT_TRUE(testing::waitUntil([&] { return !controller->engine().noActivityYet(); }, 3000));
    const int questionsAtFirstTick = probe_->keyQuestions;
    // About 2.5 seconds of the event loop, which with a one-second tick gives two or three more
    // ticks; the bounds below leave room for timer jitter.
    testing::spinFor(2500);
    // Two or so more ticks, each asking once; a poll would have asked hundreds of times.
    EXPECT_GE(probe_->keyQuestions - questionsAtFirstTick, 1);
    EXPECT_LE(probe_->keyQuestions - questionsAtFirstTick, 4);
    EXPECT_EQ(controller->engine().idleSeconds(), 1);
}

TEST_F(MainControllerTest, ExitLogsTheLastLine) {
    auto controller = startUp();
    controller->exitProgram();
    EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("> Software terminated by user.")));
    QFile log(controller->eventLog().fileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Checks the raw bytes, so the last line is both flushed to the file and ended with CRLF.
    EXPECT_TRUE(log.readAll().endsWith("> Software terminated by user.\r\n"));
}

// Separators and hidden actions are skipped, so the list is exactly what the user sees in the
// menu.
QStringList captions(TrayMenu& tray) {
    QStringList texts;
    for (QAction* action : tray.menu.actions()) {
        if (!action->isSeparator() && action->isVisible())
            texts << action->text();
    }
    return texts;
}

TEST_F(MainControllerTest, TheMenuListsEveryItemInOrderWithAboutWithoutDots) {
    auto controller = startUp();
    EXPECT_EQ(captions(controller->tray()),
              (QStringList{QStringLiteral("Enable"), QStringLiteral("Pause"),
                           QStringLiteral("Hold Breaks for a Meeting"),
                           QStringLiteral("Reset Work Time"), QStringLiteral("Show Window"),
                           QStringLiteral("Stay on Top"), QStringLiteral("Test Alert"),
                           QStringLiteral("Settings..."), QStringLiteral("Statistics..."),
                           QStringLiteral("Online Help"), QStringLiteral("Update Notifications"),
                           QStringLiteral("Language..."), QStringLiteral("Send Feedback..."),
                           QStringLiteral("About"), QStringLiteral("Exit")}));
    EXPECT_TRUE(controller->tray().enableItem->isChecked());
    EXPECT_FALSE(controller->tray().stayOnTopItem->isChecked());
    // Checked but disabled: the user sees the state but cannot change it from the menu.
    EXPECT_TRUE(controller->tray().updateNotificationsItem->isChecked());
    EXPECT_FALSE(controller->tray().updateNotificationsItem->isEnabled());
    // Exit is the menu's default action.
    EXPECT_EQ(controller->tray().menu.defaultAction(), controller->tray().exitItem);
}

TEST_F(MainControllerTest, StartUpTranslatesTheMenuAndCaptionsInTheInterfaceLanguage) {
    // LanguageCodes.csv maps the interface language id to a file; in that file each English key is
    // in braces and followed by its translation.
    writeFile(QStringLiteral("Languages/LanguageCodes.csv"), "1031,German.lang.txt\n");
    writeFile(QStringLiteral("Languages/German.lang.txt"), "{Exit}Beenden\n{About}\xC3\x9C"
                                                           "ber\n{Next Rest:}N\xC3\xA4"
                                                           "chste Pause:\n");
    auto controller = startUp(1031);
    EXPECT_EQ(controller->tray().exitItem->text(), QStringLiteral("Beenden"));
    EXPECT_EQ(controller->tray().aboutItem->text(), QStringLiteral("Über"));
    // Texts with no entry in the file keep their English wording.
    EXPECT_EQ(controller->tray().enableItem->text(), QStringLiteral("Enable"));
    EXPECT_EQ(view_->nextRestCaption, QStringLiteral("Nächste Pause:"));
    EXPECT_EQ(view_->idleTimeCaption, QStringLiteral("Idle Time:"));
    // The automatic choice is for this run only.
    EXPECT_EQ(setting(QStringLiteral("LanguageFile")), QStringLiteral("(no file)"));
}

TEST_F(MainControllerTest, TheWindowIsBuiltInStartUpOrderAndShown) {
    writeSettings("[Settings]\nScreenSnap=ON\nStayOnTop=ON\n");
    auto controller = startUp();
    // Whether a panel shows the tray icon is asked once both are shown: the answer waits for
    // the session bus.
    EXPECT_EQ(view_->calls,
              (QStringList{QStringLiteral("setCaptions"), QStringLiteral("setScreenSnap"),
                           QStringLiteral("setStayOnTop"), QStringLiteral("restorePlacement"),
                           QStringLiteral("showWindow"), QStringLiteral("setTrayAvailable")}));
    // Both flags are set only by the exact value "ON", as the next test shows.
    EXPECT_TRUE(view_->snap);
    EXPECT_TRUE(view_->stayOnTop);
    EXPECT_TRUE(controller->tray().stayOnTopItem->isChecked());
}

TEST_F(MainControllerTest, SnapAndStayOnTopNeedExactlyOn) {
    // Any other spelling than the exact "ON" counts as off.
    writeSettings("[Settings]\nScreenSnap=on\nStayOnTop=On\n");
    auto controller = startUp();
    EXPECT_FALSE(view_->snap);
    EXPECT_FALSE(view_->stayOnTop);
    EXPECT_FALSE(controller->tray().stayOnTopItem->isChecked());
}

TEST_F(MainControllerTest, StayOnTopWritesItsStateAtEveryToggle) {
    auto controller = startUp();
    controller->tray().stayOnTopItem->trigger();
    EXPECT_TRUE(view_->stayOnTop);
    // Each toggle writes at once, so the setting is ON after the first trigger and OFF after the
    // second.
    EXPECT_EQ(setting(QStringLiteral("StayOnTop")), QStringLiteral("ON"));
    controller->tray().stayOnTopItem->trigger();
    EXPECT_FALSE(view_->stayOnTop);
    EXPECT_FALSE(controller->tray().stayOnTopItem->isChecked());
    EXPECT_EQ(setting(QStringLiteral("StayOnTop")), QStringLiteral("OFF"));
}

TEST_F(MainControllerTest, ALeftClickOnTheIconHidesAndShowsTheWindow) {
    auto controller = startUp();
    ASSERT_TRUE(view_->shown);
    controller->toggleWindow();
    EXPECT_FALSE(view_->shown);
    // Hiding goes through closeWindow and showing through showWindow, as the last recorded call
    // shows each time.
    EXPECT_EQ(view_->calls.last(), QStringLiteral("closeWindow"));
    controller->toggleWindow();
    EXPECT_TRUE(view_->shown);
    EXPECT_EQ(view_->calls.last(), QStringLiteral("showWindow"));
}

TEST_F(MainControllerTest, EveryWindowCarriesTheBellOfTheTray) {
    auto controller = startUp();
    const QIcon icon = QGuiApplication::windowIcon();
    for (const int size : {16, 32, 48, 64}) {
        SCOPED_TRACE(size);
        ASSERT_FALSE(icon.pixmap(size).isNull());
        // Both images are converted to one pixel format first, so only the pixels are compared and
        // not the way each image stores them.
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                  drawTrayImage(TrayImage::bell, size).convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(MainControllerTest, WithoutATrayTheWindowIsTheWayInAndTheUserIsToldOnce) {
    trayAvailable_ = false;
    auto controller = startUp();
    EXPECT_FALSE(view_->trayAvailable);
    // Without a tray the user gets exactly one notice, and it mentions the taskbar.
    ASSERT_EQ(noTrayNotices_.size(), 1);
    EXPECT_TRUE(noTrayNotices_.front().contains(QStringLiteral("taskbar")));

    trayAvailable_ = true;
    // A second start-up with a tray adds no notice, so the count stays at one.
    auto withTray = startUp();
    EXPECT_TRUE(view_->trayAvailable);
    EXPECT_EQ(noTrayNotices_.size(), 1);
}

TEST_F(MainControllerTest, ADesktopThatShowsNoInputIsToldOnceAndTheCountdownRunsOnRegardless) {
    writeSettings("[Settings]\nMinutes=20\nIdleMinutes=1\nShowIdleTime=ON\n");
    inputUnseen_ = true;
    // inputUnseen_ swaps the fake probe for AlwaysActiveProbe, so every tick counts as activity.
    auto controller = startUp();
    ASSERT_EQ(balloons_.size(), 1) << "with a tray the message goes to its balloon";
    EXPECT_TRUE(balloons_.front().startsWith(QStringLiteral("QUELIMA - Tessaro|")));
    EXPECT_TRUE(balloons_.front().contains(QStringLiteral("cannot follow your activity")));
    EXPECT_TRUE(notices_.isEmpty());

    // Past the idle time without a single input: the work time still counts down, where a
    // probe answering "idle" would hold it at the full period.
    for (int second = 0; second < 90; ++second)
        controller->engine().tick();
    // 1200 − 90 = 1110 seconds, shown as three-digit minutes and two-digit seconds: 018:30.
    EXPECT_EQ(view_->workText, QStringLiteral("018:30"));
    EXPECT_EQ(view_->idleText, QStringLiteral("000:01"));
    EXPECT_EQ(balloons_.size(), 1) << "told more than once";

    // No tray: a window of its own instead.
    balloons_.clear();
    trayAvailable_ = false;
    // The earlier controller still lives, but the check is on the new start-up's notice only.
    auto withoutTray = startUp();
    EXPECT_TRUE(balloons_.isEmpty());
    ASSERT_EQ(notices_.size(), 1);
    EXPECT_TRUE(notices_.front().contains(QStringLiteral("cannot follow your activity")));
}

// A screen reader hears the work read-out in words: once a minute, in the last minute at 30 and at
// 10 seconds, never at every tick.
TEST_F(MainControllerTest, TheTimeLeftIsToldInWordsOnlyWhenTheWordsChange) {
    using namespace Qt::Literals::StringLiterals;
    // A 3-minute period gives 180 ticks to the alert, short enough to run every second by hand.
    writeSettings("[Settings]\nMinutes=3\n");
    auto controller = startUp();
    QStringList heard;
    for (int second = 1; second <= 180; ++second) {
        // Moving back and forth by 5 keeps the cursor changing at each tick without drifting, so
        // no tick counts as idle.
        probe_->moveBy(second % 2 ? 5 : -5, 0);
        // Only announcements made during this tick are taken, each labelled with the seconds left
        // after it: at second 60, 180 − 60 = 120.
        const qsizetype before = view_->announcements.size();
        controller->engine().tick();
        for (qsizetype i = before; i < view_->announcements.size(); ++i)
            heard << QString::number(180 - second) + u' ' + view_->announcements[i];
    }
    EXPECT_EQ(heard, (QStringList{u"120 Next rest in 2 minutes"_s, u"60 Next rest in 1 minute"_s,
                                  u"30 Next rest in 30 seconds"_s, u"10 Next rest in 10 seconds"_s,
                                  u"0 BREAK TIME!"_s,
                                  // The alert has closed within the tick: a new period.
                                  u"0 Next rest in 3 minutes"_s}));
    // The first announcement, made at start-up before any tick, gives the full period; it lies
    // before the loop's first tick and so is not in the heard list.
    EXPECT_EQ(view_->announcements.value(0), u"Next rest in 3 minutes"_s);
}

TEST_F(MainControllerTest, ADesktopThatShowsInputGetsNoSuchMessage) {
    // The fixture's lists are not cleared between iterations, so both checks also show the first
    // start-up left nothing behind.
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "tray" : "no tray");
        trayAvailable_ = tray;
        auto controller = startUp();
        EXPECT_TRUE(balloons_.isEmpty());
        EXPECT_TRUE(notices_.isEmpty());
    }
}

// Settings... saves the alert text shown in its field, the default in the language of the moment;
// after a change of language that text is still known for a default, in the shipped files.
TEST_F(MainControllerTest, TheShippedLanguagesDefaultAlertTextsAreKnownInAnyLanguage) {
    copyShippedLanguageFiles(
        {QStringLiteral("German.lang.txt"), QStringLiteral("French.lang.txt")});
    // French is chosen through the settings file, not through the interface language id.
    writeSettings("[Settings]\nLanguageFile=French.lang.txt\n");
    auto controller = startUp();
    ASSERT_NE(controller->translate(QStringLiteral("BREAK TIME!")), u"BREAK TIME!");
    EXPECT_TRUE(controller->isDefaultAlertText(QStringLiteral("BREAK TIME!")));
    // Both the English default and its translation in the current language count as the default
    // text.
    EXPECT_TRUE(
        controller->isDefaultAlertText(controller->translate(QStringLiteral("BREAK TIME!"))));
    // A translation from another shipped file counts too, so a text saved in one language is still
    // known after switching to another.
    EXPECT_TRUE(controller->isDefaultAlertText(u"ZEIT FÜR EINE PAUSE!"_qs));
    EXPECT_FALSE(controller->isDefaultAlertText(QStringLiteral("Stand up and stretch")));
    // An empty text is not taken as a default.
    EXPECT_FALSE(controller->isDefaultAlertText(QString()));
}

TEST_F(MainControllerTest, TheMessageThatInputIsUnseenIsInTheShippedGermanFile) {
    copyShippedLanguageFiles(
        {QStringLiteral("LanguageCodes.csv"), QStringLiteral("German.lang.txt")});
    inputUnseen_ = true;
    // Id 1031 selects the shipped German file through the shipped LanguageCodes.csv.
    auto controller = startUp(1031);
    ASSERT_EQ(balloons_.size(), 1);
    EXPECT_TRUE(balloons_.front().contains(QStringLiteral("Tastatur")))
        << qPrintable(balloons_.front());
}

TEST_F(MainControllerTest, EnableSwitchesTheCheckMarkAndTheWindowColours) {
    auto controller = startUp();
    controller->tray().enableItem->trigger();
    EXPECT_FALSE(controller->tray().enableItem->isChecked());
    EXPECT_FALSE(view_->countingColours);
    EXPECT_FALSE(controller->engine().isEnabled());
    // Reset Work Time also turns counting back on, so the check mark and colours return with a
    // full 020:00.
    controller->tray().resetWorkTimeItem->trigger();
    EXPECT_TRUE(controller->tray().enableItem->isChecked());
    EXPECT_TRUE(view_->countingColours);
    EXPECT_EQ(view_->workText, QStringLiteral("020:00"));
}

TEST_F(MainControllerTest, TheHintFollowsTheTickAndKeepsToItsLength) {
    auto controller = startUp();
    // Before the first tick the hint is only the application name.
    EXPECT_EQ(controller->tray().hint(), QCoreApplication::applicationName());
    controller->engine().tick();
    // The tray hint shows the time as minutes and seconds without the window's three-digit
    // minutes.
    EXPECT_EQ(controller->tray().hint(), QStringLiteral("Tessaro\nNext Rest: 20:00"));
    controller->tray().setHint(QString(300, u'x'));
    // setHint cuts any longer text to 127 characters: 300 characters become 127.
    EXPECT_EQ(controller->tray().hint().size(), 127);
}

TEST_F(MainControllerTest, OnlineHelpOpensTheProductsHelpPage) {
    auto controller = startUp();
    controller->tray().helpItem->trigger();
    ASSERT_EQ(shell_->opened.size(), 1);
    EXPECT_EQ(shell_->opened[0],
              QUrl(QStringLiteral("http://www.quelima.example:8080/help/tessaro/")));
    // The help address is built from the web host and the product name in lower case with spaces
    // turned into hyphens, so "Break Time Pro" gives break-time-pro.
    EXPECT_EQ(onlineHelpAddress(QStringLiteral("h.example"), QStringLiteral("Break Time Pro")),
              QUrl(QStringLiteral("http://h.example/help/break-time-pro/")));
}

TEST_F(MainControllerTest, AnAddressOrFileNothingCouldOpenIsShownToCopy) {
    auto controller = startUp();
    controller->tray().helpItem->trigger();
    ASSERT_EQ(shell_->opened.size(), 1);
    // Opening is asynchronous: no notice until the shell reports that nothing could open the
    // address.
    EXPECT_TRUE(notices_.isEmpty());

    // Simulates the desktop failing to open the address the shell was asked for.
    shell_->reportNothingOpened(shell_->opened[0]);
    ASSERT_EQ(notices_.size(), 1);
    EXPECT_TRUE(notices_[0].startsWith(QStringLiteral("No web browser could be opened.")));
    // The notice ends with two newlines and the full address, so the user can copy it.
    EXPECT_TRUE(
        notices_[0].endsWith(QStringLiteral("\n\nhttp://www.quelima.example:8080/help/tessaro/")))
        << notices_[0].toStdString();

    shell_->reportNothingOpened(QUrl::fromLocalFile(QStringLiteral("/opt/Tessaro/license.txt")));
    ASSERT_EQ(notices_.size(), 2);
    // For a local file the notice shows its plain path, not a file address.
    EXPECT_EQ(notices_[1], QStringLiteral("No program on this desktop could open the file:\n\n"
                                          "/opt/Tessaro/license.txt"));
}

TEST_F(MainControllerTest, PlaySoundPlaysThroughTheSharedPlayerAndRaisesForAMissingFile) {
    auto controller = startUp();
    // The fake fails to open this path, so the second call below throws.
    sounds_->unopenable = {QStringLiteral("/nowhere/x.mp3")};
    controller->playSound(QStringLiteral("/home/ann/bell.wav"));
    EXPECT_TRUE(controller->soundPlayer().isPlaying());
    EXPECT_THROW(controller->playSound(QStringLiteral("/nowhere/x.mp3")), platform::SoundError);
    // The failed file is not recorded, so the player's calls hold only the sound that played.
    EXPECT_EQ(sounds_->calls, QStringList{QStringLiteral("play /home/ann/bell.wav")});
    // The default sound is break.wav in the program folder.
    EXPECT_EQ(controller->defaultSoundFile(), binFolder() + QStringLiteral("/break.wav"));
}

// Runs Test Alert to the alert's close, the way the user would: the closing contract with
// counting enabled and disabled.
TEST_F(MainControllerTest, TheAlertsCloseResetsTheCountdownAndTicksOnlyWhileCountingIsEnabled) {
    for (const bool counting : {true, false}) {
        SCOPED_TRACE(counting ? "counting" : "not counting");
        auto controller = startUp();
        // Movement before the tick makes it count as work, so 1199 seconds remain after it.
        probe_->moveBy(5, 0);
        controller->engine().tick();
        if (!counting)
            controller->tray().enableItem->trigger();
        // Test Alert does not open the alert itself; the engine's next tick does.
        controller->tray().testAlertItem->trigger();
        ASSERT_TRUE(controller->isTickRunning());

        QList<qint64> atTick;
        bool mainWindowWhileOpen = false;
        bool tickingWhileOpen = true;
        QString readoutWhileOpen;
        // Captured by reference, so it sees this iteration's controller; it must be replaced
        // before the controller goes.
        alertScript_ = [&](BreakAlertServices& alert) {
            mainWindowWhileOpen = controller->alertIsMainWindow();
            tickingWhileOpen = controller->isTickRunning();
            readoutWhileOpen = view_->workText;
            // Records the countdown each time the probe is asked about the cursor, which is how a
            // tick inside the close can be seen.
            probe_->onCursorRead = [&] { atTick << controller->engine().remainingWorkSeconds(); };
            alert.handBackMainWindow();
            alert.bringTimeLeftToFront();
            alert.closed();
            probe_->onCursorRead = nullptr;
        };
        controller->engine().tick();

        // alertsCreated_ is not reset between iterations, so the second iteration's total is 2.
        EXPECT_EQ(alertsCreated_, counting ? 1 : 2);
        EXPECT_TRUE(mainWindowWhileOpen);
        EXPECT_FALSE(tickingWhileOpen);
        // While the alert is open the window's readout shows zero.
        EXPECT_EQ(readoutWhileOpen, u"000:00");
        EXPECT_FALSE(controller->alertIsMainWindow());
        EXPECT_EQ(view_->calls.count(QStringLiteral("bringToFront")), 1);
        if (counting) {
            ASSERT_FALSE(atTick.isEmpty());
            // With counting on, the close runs a tick at once: its cursor read sees 1201 seconds
            // and the tick leaves exactly the 1200-second period.
            EXPECT_EQ(atTick.first(), 1201);
            EXPECT_EQ(controller->engine().remainingWorkSeconds(), 1200);
            EXPECT_EQ(view_->workText, u"020:00");
            EXPECT_TRUE(controller->isTickRunning());
        } else {
            EXPECT_TRUE(atTick.isEmpty());
            // With counting off, no tick follows the close, so the countdown is left at 1201 and
            // the readout stays at zero.
            EXPECT_EQ(controller->engine().remainingWorkSeconds(), 1201);
            EXPECT_EQ(view_->workText, u"000:00");
            EXPECT_FALSE(controller->isTickRunning());
            EXPECT_FALSE(controller->tray().enableItem->isChecked());
        }
        // Puts back the default script, since this one captures the local controller that the next
        // iteration replaces.
        alertScript_ = [](BreakAlertServices& alert) { alert.closed(); };
    }
}

// What the command line and the bus report is the work time the window and the tray show, also
// between a restart of the period and the tick that shows it, which does not come while
// counting is off.
TEST_F(MainControllerTest, TheReportedWorkTimeIsTheOneTheWindowAndTheTrayShow) {
    auto controller = startUp();
    EXPECT_EQ(controller->controlState().remainingWorkSeconds, 1200);
    // Each step compares the reported seconds with the window readout and with the minutes text
    // that ends the tray hint.
    const auto reportAgrees = [&](const char* step, qint64 expected) {
        SCOPED_TRACE(step);
        const qint64 reported = controller->controlState().remainingWorkSeconds;
        EXPECT_EQ(reported, expected);
        EXPECT_EQ(view_->workText, readoutText(reported));
        EXPECT_TRUE(controller->tray().hint().endsWith(u' ' + trayMinutesText(reported)))
            << controller->tray().hint().toStdString();
    };
    probe_->moveBy(5, 0);
    controller->engine().tick();
    reportAgrees("counting", 1199);

    controller->tray().testAlertItem->trigger();
    // Choosing Test Alert changes nothing reported until the tick that opens the alert.
    reportAgrees("Test Alert chosen, before the tick that opens the alert", 1199);
    alertScript_ = [&](BreakAlertServices& alert) {
        // Pauses counting from inside the alert, so the close finds counting off and runs no tick.
        controller->pauseCounting();
        alert.closed();
    };
    controller->engine().tick();
    ASSERT_EQ(alertsCreated_, 1);
    ASSERT_FALSE(controller->engine().isAlertOpen());
    // The period restarted, but without a tick the window still shows zero, so the report also
    // says 0.
    reportAgrees("alert closed while counting was off", 0);

    power_->emit(platform::PowerEvent::Resumed);
    // A resume from sleep while counting is off leaves the reported time alone.
    reportAgrees("woken while counting is off", 0);

    ASSERT_TRUE(controller->resumeCounting());
    controller->engine().tick();
    // The first tick after counting resumes shows and reports the full 1200.
    reportAgrees("counting again", 1200);
}

TEST_F(MainControllerTest, AnAlertClosedWithoutStartWorkingStillHandsTheMainWindowBack) {
    auto controller = startUp();
    probe_->moveBy(5, 0);
    controller->engine().tick();
    controller->tray().testAlertItem->trigger();
    // The alert closes without calling handBackMainWindow.
    alertScript_ = [](BreakAlertServices& alert) { alert.closed(); };
    controller->engine().tick();
    EXPECT_FALSE(controller->alertIsMainWindow());
    // The countdown is back to the full period after the close, as with the normal closing path.
    EXPECT_EQ(controller->engine().remainingWorkSeconds(), 1200);
}

TEST_F(MainControllerTest, TheAlertLogsPlaysAndTranslatesThroughTheMainController) {
    // The alert's sound comes from the Sound setting, not from the default file.
    writeSettings("[Settings]\nSound=/home/ann/bell.mp3\n");
    auto controller = startUp();
    probe_->moveBy(5, 0);
    controller->engine().tick();
    controller->tray().testAlertItem->trigger();
    QString product;
    alertScript_ = [&](BreakAlertServices& alert) {
        product = alert.productName;
        alert.addLog(QStringLiteral("Break time."));
        // Plays through the controller's shared player, recorded by the fake.
        alert.playAlertSound();
        EXPECT_TRUE(alert.soundPlayer.isPlaying());
        // A text with no translation comes back unchanged.
        EXPECT_EQ(alert.translate(QStringLiteral("Ignore")), u"Ignore");
        alert.closed();
    };
    controller->engine().tick();
    EXPECT_EQ(product, u"Tessaro");
    EXPECT_EQ(sounds_->calls, QStringList{QStringLiteral("play /home/ann/bell.mp3")});
    // addLog writes through the controller's event log, so the text ends the log's last line.
    EXPECT_TRUE(logLines().last().endsWith(u"> Break time."));
}

} // namespace
} // namespace tessaro

namespace tessaro {
namespace {

// The Settings item gives each new dialog the running program's own pieces; the dialog's
// restart starts this executable again, with nothing else, and ends this copy.
TEST_F(MainControllerTest, SettingsOpensANewDialogOnTheRunningProgram) {
    // QPointer turns null when its dialog is deleted, which shows whether each dialog is gone.
    QList<QPointer<QDialog>> dialogs;
    std::optional<SettingsDialogServices> given;
    createSettingsDialog_ = [&](SettingsDialogServices services) {
        // given keeps the services of the last dialog made.
        given.emplace(services);
        auto* dialog = new QDialog;
        // Deleted on close, so closing needs no other owner.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialogs << dialog;
        return dialog;
    };
    auto controller = startUp();
    controller->tray().settingsItem->trigger();
    controller->tray().settingsItem->trigger();
    ASSERT_EQ(dialogs.size(), 2);
    // Each trigger makes a new dialog; an open one is not reused.
    EXPECT_NE(dialogs[0], dialogs[1]);
    EXPECT_TRUE(dialogs[0]->isVisible());
    ASSERT_TRUE(given);
    // The dialog shares the controller's own settings and engine, not copies.
    EXPECT_EQ(&given->settings, &controller->settings());
    EXPECT_EQ(&given->engine, &controller->engine());
    EXPECT_EQ(given->timeLeft, view_);
    EXPECT_EQ(given->defaultSoundFile, binFolder() + QStringLiteral("/break.wav"));

    view_->calls.clear();
    given->resetTimeLeftDisplay();
    EXPECT_EQ(view_->calls, QStringList{QStringLiteral("resetDisplay")});

    // Goes through the fake shell, which records the start instead of starting a process.
    given->restartProgram();
    ASSERT_EQ(shell_->started.size(), 1);
    EXPECT_EQ(shell_->started[0].program, binFolder() + QStringLiteral("/tessaro"));
    // The restart passes no arguments to the started program.
    EXPECT_TRUE(shell_->started[0].arguments.isEmpty());

    // Dialogs still open when the program ends go before what they use.
    dialogs[0]->close();
    // Deferred deletes are processed by hand because no event loop runs in this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogs[0].isNull());
    // Destroying the controller deletes the dialog still open.
    controller.reset();
    EXPECT_TRUE(dialogs[1].isNull());
}

TEST_F(MainControllerTest, AboutShowsTheProductAndItsLicenceFile) {
    std::optional<AboutBoxServices> given;
    createAboutBox_ = [&](AboutBoxServices services) {
        given.emplace(services);
        auto box = std::make_unique<QDialog>();
        // A zero-delay timer accepts the box as soon as events are processed, so showing it needs
        // no user input.
        QTimer::singleShot(0, box.get(), &QDialog::accept);
        return box;
    };
    auto controller = startUp();
    controller->tray().aboutItem->trigger();
    ASSERT_TRUE(given);
    EXPECT_EQ(given->productName, u"Tessaro");
    EXPECT_EQ(given->shortVersion, u"1.8");
    EXPECT_EQ(given->webHost, u"www.quelima.example:8080");
    // The licence file is looked for in the program folder.
    EXPECT_EQ(given->licenseFile, binFolder() + QStringLiteral("/license.txt"));
    // The box's links open through the same fake shell.
    given->openUrl(QUrl(QStringLiteral("http://www.quelima.example:8080/")));
    EXPECT_EQ(shell_->opened.size(), 1);
}

// One Statistics window at a time: the menu item and a second request bring the open one up; once
// closed, the next request makes a new one over the same overview.
TEST_F(MainControllerTest, StatisticsOpensOneWindowAndRaisesItWhenAskedAgain) {
    // CRLF line endings and two sections: KeepDays is read from the History section.
    writeSettings("[Settings]\r\nIdleMinutes=5\r\n[History]\r\nKeepDays=90\r\n");
    QList<StatisticsOverview*> overviews;
    QList<QPointer<QWidget>> windows;
    createStatisticsWindow_ = [&](StatisticsWindowServices services) -> QWidget* {
        // Records the address of the overview handed to each window, so two windows can be checked
        // for sharing one.
        overviews.append(&services.overview);
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        windows.append(window);
        return window;
    };
    auto controller = startUp();
    EXPECT_EQ(controller->statisticsWindow(), nullptr);
    controller->tray().statisticsItem->trigger();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(controller->statisticsWindow(), windows[0].data());
    EXPECT_TRUE(windows[0]->isVisible());
    // The overview holds the kept-days value from the settings: 90.
    EXPECT_EQ(overviews[0]->keepDays(), 90);

    windows[0]->hide();
    // A hidden window is shown again rather than replaced, so the window count stays at one.
    controller->showStatistics();
    EXPECT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());

    windows[0]->close();
    // Deleting the closed window by hand clears the controller's pointer to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows[0].isNull());
    EXPECT_EQ(controller->statisticsWindow(), nullptr);
    controller->showStatistics();
    ASSERT_EQ(windows.size(), 2);
    // Both windows got the same overview object.
    EXPECT_EQ(overviews[1], overviews[0]);
    EXPECT_TRUE(windows[1]->isVisible());
    // The window goes with the controller, before what it reads.
    controller.reset();
    EXPECT_TRUE(windows[1].isNull());
}

// Without its module the window cannot be made: nothing opens, and the next request tries again.
TEST_F(MainControllerTest, StatisticsThatCannotBeMadeLeavesNothingOpen) {
    int attempts = 0;
    createStatisticsWindow_ = [&](StatisticsWindowServices) -> QWidget* {
        ++attempts;
        // A null result stands for a window that cannot be made.
        return nullptr;
    };
    auto controller = startUp();
    controller->showStatistics();
    controller->showStatistics();
    // Nothing is remembered from a failed attempt, so each request calls the factory again.
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(controller->statisticsWindow(), nullptr);
}

// The actions another program reaches over the session bus: each does what its menu command
// does, repeats are harmless, and the state says so.
TEST_F(MainControllerTest, ControlActionsPauseResumeResetAndTakeABreak) {
    auto controller = startUp();
    int changes = 0;
    QObject::connect(controller.get(), &MainController::controlStateChanged,
                     [&changes] { ++changes; });
    probe_->moveBy(5, 0);
    for (int second = 0; second < 3; ++second)
        controller->engine().tick();
    EXPECT_EQ(changes, 0) << "the countdown alone is no change of state";
    // Three ticks with movement leave 1200 − 3 = 1197 seconds; counting is on and no break is
    // open.
    EXPECT_EQ(controller->controlState(), (ControlState{1197, 2, true, false}));

    controller->pauseCounting();
    // A second pause does nothing more: one change for two calls.
    controller->pauseCounting();
    EXPECT_FALSE(controller->controlState().countingEnabled);
    EXPECT_FALSE(controller->tray().enableItem->isChecked());
    EXPECT_FALSE(controller->isTickRunning());
    EXPECT_EQ(changes, 1);

    EXPECT_TRUE(controller->resumeCounting());
    // Resume also returns true when counting is already on, with only one change.
    EXPECT_TRUE(controller->resumeCounting());
    EXPECT_TRUE(controller->controlState().countingEnabled);
    EXPECT_TRUE(controller->isTickRunning());
    EXPECT_EQ(changes, 2);

    // Reset from a pause counts again, as the menu's Reset Work Time does.
    controller->pauseCounting();
    // Reset from a pause returns true and turns counting back on.
    EXPECT_TRUE(controller->resetWorkTime());
    EXPECT_EQ(controller->controlState().remainingWorkSeconds, 1200);
    EXPECT_TRUE(controller->controlState().countingEnabled);

    EXPECT_TRUE(controller->takeBreak());
    // takeBreak only asks for the alert; it opens once the event loop runs, which waitUntil
    // provides.
    EXPECT_EQ(alertsCreated_, 0) << "the alert opens from the event loop, not inside the call";
    EXPECT_TRUE(testing::waitUntil([&] { return alertsCreated_ == 1; }));
}

// A break asked for by name opens the alert, in every state the idle rule would otherwise turn
// into a restart of the period, and leaves counting on or off as it was.
TEST_F(MainControllerTest, ABreakAskedForOpensTheAlertWhateverTheIdleRuleSays) {
    struct Case {
        const char* name;
        std::function<void(MainController&)> before;
        bool countingAfter;
    };
    const Case cases[] = {
        {"no input since the start", [](MainController&) {}, true},
        {"idle for longer than the idle time",
         [this](MainController& controller) {
             probe_->moveBy(5, 0);
             controller.engine().tick();
             // 185 ticks with no movement run past the default three-minute idle time.
             for (int second = 0; second < 3 * 60 + 5; ++second)
                 controller.engine().tick();
         },
         true},
        {"counting paused",
         [this](MainController& controller) {
             probe_->moveBy(5, 0);
             controller.engine().tick();
             controller.pauseCounting();
         },
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Reset for each case, since the fixture and its counter are shared by every iteration.
        alertsCreated_ = 0;
        auto controller = startUp();
        each.before(*controller);
        bool openInTheAlert = false;
        QString readoutInTheAlert;
        alertScript_ = [&](BreakAlertServices& alert) {
            openInTheAlert = controller->controlState().breakOpen;
            readoutInTheAlert = view_->workText;
            // The tick timer is stopped while the alert is open, in every case.
            EXPECT_FALSE(controller->isTickRunning());
            alert.closed();
        };
        ASSERT_TRUE(controller->takeBreak());
        EXPECT_TRUE(testing::waitUntil([&] { return alertsCreated_ == 1; }));
        EXPECT_TRUE(openInTheAlert);
        EXPECT_EQ(readoutInTheAlert, u"000:00");
        // A break taken while paused leaves counting off after the close.
        EXPECT_EQ(controller->controlState().countingEnabled, each.countingAfter);
        EXPECT_EQ(controller->isTickRunning(), each.countingAfter);
        alertScript_ = [](BreakAlertServices& alert) { alert.closed(); };
    }
}

TEST_F(MainControllerTest, WhileABreakIsOpenOnlyPauseIsAcceptedAndTheStateSaysSo) {
    auto controller = startUp();
    QList<ControlState> changes;
    QObject::connect(controller.get(), &MainController::controlStateChanged,
                     [&] { changes << controller->controlState(); });
    probe_->moveBy(5, 0);
    controller->engine().tick();

    ControlState whileOpen;
    // Start as true so a refusal shows as a change to false.
    bool resetAccepted = true, resumeAccepted = true, breakAccepted = true;
    alertScript_ = [&](BreakAlertServices& alert) {
        whileOpen = controller->controlState();
        // Reset, resume and a further break are all refused while the alert is open.
        resetAccepted = controller->resetWorkTime();
        resumeAccepted = controller->resumeCounting();
        breakAccepted = controller->takeBreak();
        EXPECT_FALSE(controller->isTickRunning()) << "a refused command started the countdown";
        alert.closed();
    };
    ASSERT_TRUE(controller->takeBreak());
    EXPECT_TRUE(testing::waitUntil([&] { return alertsCreated_ == 1; }));

    EXPECT_TRUE(whileOpen.breakOpen);
    EXPECT_FALSE(resetAccepted);
    EXPECT_FALSE(resumeAccepted);
    EXPECT_FALSE(breakAccepted);
    EXPECT_EQ(alertsCreated_, 1);
    // Exactly two changes: the alert opening and its close; the refused calls add none.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_TRUE(changes[0].breakOpen);
    EXPECT_FALSE(changes[1].breakOpen);
    // The close leaves the full 1200-second period.
    EXPECT_EQ(changes[1].remainingWorkSeconds, 1200);
    EXPECT_FALSE(controller->controlState().breakOpen);
}

} // namespace
} // namespace tessaro

namespace tessaro {
namespace {

TEST_F(MainControllerTest, TheHistoryLiesBesideTheSettingsAndItsProblemIsLoggedAndShown) {
    keepHistory_ = true;
    auto controller = startUp();
    ASSERT_NE(history_, nullptr);
    // The history file lies in the program folder beside settings.ini.
    EXPECT_EQ(historyFile_, binFolder() + QStringLiteral("/history.sqlite"));
    // Calls the problem reporter the controller passed to openHistory, as the store would on a
    // failure.
    reportHistoryProblem_(QStringLiteral("Unable to write to history.sqlite: disk full"));
    EXPECT_TRUE(logLines().last().endsWith(u"> Unable to write to history.sqlite: disk full"))
        << logLines().last().toStdString();
    // The same problem also reaches the user as one balloon.
    ASSERT_EQ(balloons_.size(), 1);
    EXPECT_TRUE(balloons_.first().contains(u"disk full"));
}

TEST_F(MainControllerTest, DaysBeyondThoseKeptAreRemovedAtStartFromAFileThatExists) {
    // Start-up is on 14 December; one period ends on each of 13 and 15 November.
    const QTimeZone zone = now_.timeZone();
    // The older period ends 31 days before start-up and the newer one 29 days before, so keeping
    // 30 days drops only the older.
    const WorkPeriod older{QDateTime(QDate(2026, 11, 13), QTime(9, 0), zone),
                           QDateTime(QDate(2026, 11, 13), QTime(10, 0), zone), PeriodEnding::exit};
    const WorkPeriod newer{QDateTime(QDate(2026, 11, 15), QTime(9, 0), zone),
                           QDateTime(QDate(2026, 11, 15), QTime(10, 0), zone), PeriodEnding::exit};
    struct Case {
        const char* name;
        QByteArray settings;
        bool fileExists;
        qsizetype periodsLeft;
    } cases[] = {
        {"30 days kept", "[History]\nKeepDays=30\n", true, 1},
        {"a year kept as it comes", "", true, 2},
        {"0 keeps everything", "[History]\nKeepDays=0\n", true, 2},
        {"no file yet: nothing opened to prune", "[History]\nKeepDays=30\n", false, 2},
    };
    keepHistory_ = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.settings);
        // Each case starts without a file; an empty file is written only where one should already
        // exist.
        QFile::remove(binFolder() + QStringLiteral("/history.sqlite"));
        if (c.fileExists)
            writeFile(QStringLiteral("history.sqlite"), "");
        // Reset for each case, since the previous case's store was seeded from the same rows.
        historyRows_.periods = {older, newer};
        auto controller = startUp();
        ASSERT_NE(history_, nullptr);
        // The fake store's rows after start-up show what was pruned.
        EXPECT_EQ(history_->rows.periods.size(), c.periodsLeft);
    }
}

TEST_F(MainControllerTest, TheAlertsCloseTellsTheHistoryHowLongItWasOpenAndWhetherIgnored) {
    keepHistory_ = true;
    auto controller = startUp();
    probe_->moveBy(5, 0);
    controller->engine().tick();
    // Moves the clock 60 seconds before the first alert, so the first work period has a length.
    now_ = now_.addSecs(60);
    alertScript_ = [this](BreakAlertServices& alert) {
        // The clock moves only while the alert is open, so secondsOpen is 200.
        now_ = now_.addSecs(200);
        alert.closed();
    };
    controller->engine().openBreakAlertNow();
    // Read by the next alert through ScriptedAlert's reference, making it report ignored.
    alertIgnored_ = true;
    alertScript_ = [this](BreakAlertServices& alert) {
        // 30 seconds open for the second alert.
        now_ = now_.addSecs(30);
        alert.closed();
    };
    controller->engine().openBreakAlertNow();

    ASSERT_EQ(history_->rows.breaks.size(), 2);
    EXPECT_EQ(history_->rows.breaks[0].ending, BreakEnding::startWorking);
    EXPECT_EQ(history_->rows.breaks[0].secondsOpen, 200);
    EXPECT_EQ(history_->rows.breaks[1].ending, BreakEnding::ignoredThenStartWorking);
    EXPECT_EQ(history_->rows.breaks[1].secondsOpen, 30);
    // The clock does not move between the first close and the second opening.
    EXPECT_EQ(history_->rows.periods.size(), 1) << "the second period lasted no time";
}

} // namespace
} // namespace tessaro
