/*
 * Drives a real break-alert window through a fixture that records each service call as a label, in
 * order, so a test can compare the exact sequence of logging, sound, focus-return and closing. The
 * translate stub wraps text in angle brackets, which shows which captions went through
 * translation. Tests step the alert by calling countDown and tickBreakClock directly instead of
 * waiting on its timers. They send real keys and mouse events to check that a key presses only
 * once the focus and the typing have been still for DeliberateKeyRule::kSettleMs. The Postpone
 * button exists only when minutes are given, and its enabled state follows postponeAllowed, which
 * countDown asks for again at each step.
 */
#include "windows/BreakAlertWindow.h"

#include "controls/AccessibleParts.h"
#include "core/IniFile.h"
#include "fakes/FakeSoundPlayer.h"
#include "platform/desktop/Fonts.h"
#include "support/CaptionClipping.h"
#include "support/MouseEvents.h"
#include "support/QtPrinters.h"
#include "TimeLeftTestSupport.h"
#include "windows/ScaleDimension.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>

namespace tessaro {
namespace {

using testing::FakeSoundPlayer;
using testing::SettingsFile;

// Everything the alert asked of the rest of the program, in order.
struct AlertRecord {
    // Each entry is a short label such as "log Break time." or "closed"; tests compare whole lists
    // or count entries, so both order and repeats matter.
    QStringList calls;
};

class BreakAlertWindowTest : public ::testing::Test {
protected:
    // Builds a new alert from the fixture's fields as they stand at the call, so a test can change
    // translate or postponedCallback first; postponeAllowed is reached through a lambda and is
    // therefore read whenever the alert asks, not just here.
    std::unique_ptr<BreakAlertWindow> makeAlert(int postponeMinutes = 0) {
        BreakAlertServices services{
            settings.ini(),
            QStringLiteral("Tessaro"),
            translate,
            [this](const QString& message) { record.calls << QStringLiteral("log ") + message; },
            [this] { record.calls << QStringLiteral("sound"); },
            player,
            [this] { record.calls << QStringLiteral("main window back"); },
            [this] { record.calls << QStringLiteral("time-left to front"); },
            [this] { record.calls << QStringLiteral("closed"); },
            isDefaultAlertText,
            postponeMinutes,
            [this] { return postponeAllowed; },
            QStringLiteral("You have postponed twice in a row; take this break."),
            postponedCallback,
        };
        return std::make_unique<BreakAlertWindow>(std::move(services));
    }

    // One simulated second: both slots are called directly in place of their timers, so five calls
    // end the countdown without waiting in real time.
    static void tick(BreakAlertWindow& alert, int seconds) {
        for (int i = 0; i < seconds; ++i) {
            alert.countDown();
            alert.tickBreakClock();
        }
    }

    SettingsFile settings;
    FakeSoundPlayer player;
    AlertRecord record;
    // Marks translated text, "BREAK TIME!" becoming "<BREAK TIME!>", so a test can tell a
    // translated caption from text taken as written from the settings.
    std::function<QString(const QString&)> translate = [](const QString& text) {
        return QStringLiteral("<") + text + u'>';
    };
    // The defaults of two languages.
    std::function<bool(const QString&)> isDefaultAlertText = [](const QString& text) {
        // A saved text equal to either default is treated as the default and shown translated,
        // while the German text without its "!" is the user's own and stays as written.
        return text == u"BREAK TIME!" || text == u"ZEIT FÜR EINE PAUSE!";
    };
    bool postponeAllowed = true;
    // Set to nullptr in one test to check that postponing then reports "closed" instead.
    std::function<void()> postponedCallback = [this] {
        record.calls << QStringLiteral("postponed");
    };
};

using testing::sendMouse;

TEST_F(BreakAlertWindowTest, CreationSetsTitleTextsAndTheDisabledCountdown) {
    auto alert = makeAlert();
    EXPECT_EQ(alert->windowTitle(), u"Tessaro");
    EXPECT_EQ(alert->alertText->text(), u"<BREAK TIME!>");
    EXPECT_EQ(alert->ignoreButton->text(), u"<Ignore>");
    EXPECT_EQ(alert->startWorkingButton->text(), u"5");
    EXPECT_FALSE(alert->startWorkingButton->isEnabled());
    EXPECT_TRUE(alert->startWorkingButton->isDefault());
    EXPECT_TRUE(alert->breakClock->text().isEmpty());
    EXPECT_TRUE(alert->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(alert->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The 597 x 380 design size goes through scaleDimension, so the expected size follows the same
    // scaling the alert is checked against elsewhere.
    EXPECT_EQ(alert->size(), QSize(scaleDimension(597), scaleDimension(380)));
    EXPECT_TRUE(alert->countdownTimer.isActive());
    EXPECT_TRUE(alert->breakClockTimer.isActive());
    // Creating alone calls no service: the log comes with show and the sound with the first
    // countdown step.
    EXPECT_TRUE(record.calls.isEmpty());
}

TEST_F(BreakAlertWindowTest, TheAlertKeyReplacesTheTextEvenWhenEmpty) {
    // An Alert key replaces the default even when its value is empty; a file without the key keeps
    // the translated default; a value matching a default in either language is shown in the
    // current one.
    const std::pair<QByteArray, const char16_t*> cases[] = {
        {"Alert=Stand up and stretch\n", u"Stand up and stretch"},
        {"Alert=\n", u""},
        {"Sound=[No Sound]\n", u"<BREAK TIME!>"},
        // Saved by the settings dialog in some language: shown in the current one.
        {"Alert=BREAK TIME!\n", u"<BREAK TIME!>"},
        {"Alert=ZEIT FÜR EINE PAUSE!\n", u"<BREAK TIME!>"},
        {"Alert=ZEIT FÜR EINE PAUSE\n", u"ZEIT FÜR EINE PAUSE"},
    };
    for (const auto& [lines, text] : cases) {
        // Each case writes its settings line and then builds a new alert to read it.
        settings.write(lines);
        EXPECT_EQ(makeAlert()->alertText->text(), QString::fromUtf16(text)) << lines.constData();
    }
}

// The alert text is the user's own plain text: markup in it is shown, not obeyed.
TEST_F(BreakAlertWindowTest, TheAlertTextIsShownAsPlainText) {
    // Counts pixels of the grabbed text label that differ from its yellow background (255, 255,
    // 128); zero means nothing was drawn on it.
    const auto inkOf = [this](const QByteArray& line) {
        settings.write(line);
        auto alert = makeAlert();
        const QImage image = alert->alertText->grab().toImage();
        const QRgb background = QColor(255, 255, 128).rgb();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != background;
        return ink;
    };
    EXPECT_EQ(inkOf("Alert=\n"), 0) << "an empty text leaves the yellow field empty";
    EXPECT_GT(inkOf("Alert=<br>\n"), 0) << "<br> is four characters, not a line break";
    EXPECT_NE(inkOf("Alert=<b>Rest</b>\n"), inkOf("Alert=Rest\n"))
        << "the tags are shown around the word";
}

TEST_F(BreakAlertWindowTest, LaysOutTheBarAndTheButtons) {
    auto alert = makeAlert();
    const int w = alert->width();
    const int h = alert->height();
    // The bar is 38 scaled pixels high across the whole bottom; in bar coordinates Start Working
    // is 131 x 32, 3 pixels from the bar's top and right, and Ignore ends 3 pixels left of it.
    EXPECT_EQ(alert->bottomBar->geometry(),
              QRect(0, h - scaleDimension(38), w, scaleDimension(38)));
    EXPECT_EQ(alert->startWorkingButton->geometry(),
              QRect(w - scaleDimension(3) - scaleDimension(131), scaleDimension(3),
                    scaleDimension(131), scaleDimension(32)));
    EXPECT_EQ(alert->ignoreButton->geometry().right() + 1 + scaleDimension(3),
              alert->startWorkingButton->x());
    // The text fills the area above the bar with a 10-pixel margin on every side.
    EXPECT_EQ(alert->alertText->geometry(),
              QRect(scaleDimension(10), scaleDimension(10), w - 2 * scaleDimension(10),
                    h - scaleDimension(38) - 2 * scaleDimension(10)));
    EXPECT_EQ(alert->alertText->font().pixelSize(), scaleDimension(64));
    EXPECT_TRUE(alert->alertText->font().bold());
    EXPECT_EQ(alert->alertText->palette().color(QPalette::Window), QColor(255, 255, 128));
}

TEST_F(BreakAlertWindowTest, CountsDownPlaysTheSoundOnceAndEnablesStartWorking) {
    auto alert = makeAlert();
    const QStringList captions = {QStringLiteral("4"),
                                  QStringLiteral("3"),
                                  QStringLiteral("2"),
                                  QStringLiteral("1"),
                                  QStringLiteral("<Start Working>"),
                                  QStringLiteral("<Start Working>")};
    // The sound is played by the first step, from 5 to 4, and never again, so its count is 1 at
    // every second; the button enables at the fifth step and the sixth changes nothing.
    for (int second = 1; second <= 6; ++second) {
        alert->countDown();
        EXPECT_EQ(alert->startWorkingButton->text(), captions[second - 1]) << second;
        EXPECT_EQ(alert->startWorkingButton->isEnabled(), second >= 5) << second;
        EXPECT_EQ(record.calls.count(QStringLiteral("sound")), 1) << second;
    }
}

TEST_F(BreakAlertWindowTest, NeitherEnterNorAClickReturnsToWorkDuringTheCountdown) {
    auto alert = makeAlert();
    alert->show();
    // The user gives the alert the focus; it does not take it by itself.
    alert->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(alert.get()));
    // Return, Enter, Escape and a click are each tried in every countdown second while the button
    // is still disabled, and the alert must stay open through all five.
    for (int second = 0; second < 5; ++second) {
        QTest::keyClick(alert.get(), Qt::Key_Return);
        QTest::keyClick(alert.get(), Qt::Key_Enter);
        QTest::keyClick(alert.get(), Qt::Key_Escape);
        QTest::mouseClick(alert->startWorkingButton, Qt::LeftButton);
        EXPECT_TRUE(alert->isVisible()) << second;
        alert->countDown();
    }
    EXPECT_FALSE(record.calls.contains(QStringLiteral("closed")));

    // Straight after other keys Enter is taken for typing that went on; after a second's
    // stillness it is meant.
    QTest::keyClick(alert.get(), Qt::Key_Return);
    // This Return comes straight after the keys sent above, less than a second after the last of
    // them, so it is taken for typing and ignored.
    EXPECT_TRUE(alert->isVisible());
    // Waiting kSettleMs plus 100 ms makes both the focus and the last key more than a second old.
    QTest::qWait(DeliberateKeyRule::kSettleMs + 100);
    QTest::keyClick(alert.get(), Qt::Key_Return);
    EXPECT_FALSE(alert->isVisible());
    // A full close records, in order: the log from show, the sound from the first countdown step,
    // the main window back, the time-left window to the front, then "closed".
    EXPECT_EQ(record.calls,
              (QStringList{QStringLiteral("log Break time."), QStringLiteral("sound"),
                           QStringLiteral("main window back"), QStringLiteral("time-left to front"),
                           QStringLiteral("closed")}));
}

TEST_F(BreakAlertWindowTest, SpaceActsLikeEnterOnceAKeyMayPress) {
    auto alert = makeAlert();
    // Five ticks end the countdown first, so here only the age of the focus keeps the first Space
    // from pressing.
    tick(*alert, 5);
    alert->show();
    alert->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(alert.get()));
    QTest::keyClick(alert.get(), Qt::Key_Space);
    EXPECT_TRUE(alert->isVisible()) << "the focus came a moment ago";
    QTest::qWait(DeliberateKeyRule::kSettleMs + 100);
    QTest::keyClick(alert.get(), Qt::Key_Space);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(record.calls.count(QStringLiteral("closed")), 1);
}

TEST_F(BreakAlertWindowTest, StartWorkingStopsOnlyASoundThatIsPlaying) {
    // Once with the fake sound still playing and once with it finished: stop must be sent only in
    // the first case, while the alert closes in both.
    for (const bool playing : {true, false}) {
        auto alert = makeAlert();
        player.calls.clear();
        player.playing = playing;
        tick(*alert, 5);
        QTest::mouseClick(alert->startWorkingButton, Qt::LeftButton);
        EXPECT_EQ(player.calls.contains(QStringLiteral("stop")), playing);
        EXPECT_EQ(record.calls.count(QStringLiteral("closed")), 1);
        record.calls.clear();
    }
}

TEST_F(BreakAlertWindowTest, ShowingLogsTheBreakOnceAndClosingAnyWayKeepsTheContract) {
    auto alert = makeAlert();
    alert->show();
    alert->hide();
    alert->show();
    // Showing again after a hide adds no second log entry.
    EXPECT_EQ(record.calls, QStringList{QStringLiteral("log Break time.")});
    // The window manager's close, in the middle of the countdown.
    alert->close();
    // A second close must not report "closed" again; the first, mid-countdown, also stops both
    // timers.
    alert->close();
    EXPECT_EQ(record.calls,
              (QStringList{QStringLiteral("log Break time."), QStringLiteral("closed")}));
    EXPECT_FALSE(alert->countdownTimer.isActive());
    EXPECT_FALSE(alert->breakClockTimer.isActive());
}

TEST_F(BreakAlertWindowTest, TheBreakClockStartsAtTheTenthSecondAndKeepsRunning) {
    auto alert = makeAlert();
    // Nine ticks leave the clock empty and the tenth shows 00:00:10; a further 86390 ticks reach
    // 86400, which wraps the text to 00:00:00 while elapsedSeconds keeps the full count.
    tick(*alert, 9);
    EXPECT_TRUE(alert->breakClock->text().isEmpty());
    tick(*alert, 1);
    EXPECT_EQ(alert->breakClock->text(), u"00:00:10");
    EXPECT_GT(alert->breakClock->width(), 0);
    tick(*alert, 86400 - 10);
    EXPECT_EQ(alert->breakClock->text(), u"00:00:00");
    EXPECT_EQ(alert->elapsedSeconds(), 86400);
}

// A screen reader hears the alert once as it opens, its text as the description; the countdown
// button says what it does and whether it may be pressed yet; the break clock is read when asked,
// never announced as it ticks.
TEST_F(BreakAlertWindowTest, ScreenReadersHearTheAlertAndTheClockOnlyWhenTheyAsk) {
    auto alert = makeAlert();
    alert->show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(alert.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::AlertMessage);
    EXPECT_EQ(window->text(QAccessible::Name), u"Tessaro");
    EXPECT_EQ(window->text(QAccessible::Description), u"<BREAK TIME!>");

    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(alert->startWorkingButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), u"<Start Working>");
    EXPECT_TRUE(button->state().disabled);
    // Twelve ticks end the countdown at five and start the clock at ten, so the button is enabled
    // and the clock has a time to be read.
    tick(*alert, 12);
    EXPECT_FALSE(button->state().disabled);
    EXPECT_EQ(button->text(QAccessible::Name), u"<Start Working>");
    // The clock keeps the name it was given (a label without one is renamed, and so announced,
    // with every new text), and is read with the time when asked.
    EXPECT_EQ(alert->breakClock->accessibleName(), u"<Break so far:>");
    // The spoken text is the fixed name followed by the current time, 00:00:12 after the twelve
    // ticks above.
    EXPECT_EQ(spokenName(alert->breakClock), u"<Break so far:> 00:00:12");
}

TEST_F(BreakAlertWindowTest, IgnoreShrinksIntoTheCornerOnceAndTurnsTranslucent) {
    auto alert = makeAlert();
    alert->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get()));
    // The outer frame size, decoration included, is what Ignore halves.
    const QSize outer = alert->frameGeometry().size();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    QTest::mouseClick(alert->ignoreButton, Qt::LeftButton);
    EXPECT_TRUE(alert->ignoreButton->isHidden());
    // Setting each animation to its duration jumps it to its end: after slideOut the frame and the
    // 64-pixel font are halved at full opacity, and only slideIn moves the window and lowers the
    // opacity.
    alert->slideOut.setCurrentTime(alert->slideOut.duration());
    EXPECT_EQ(alert->frameGeometry().size(), QSize(outer.width() / 2, outer.height() / 2));
    EXPECT_EQ(alert->alertText->font().pixelSize(), scaleDimension(64) / 2);
    EXPECT_DOUBLE_EQ(alert->windowOpacity(), 1.0);
    alert->slideIn.setCurrentTime(alert->slideIn.duration());

    // The right edge lands on the screen's right and the top on its top, e.g. a 600-wide frame
    // becomes 300 and sits at x 1620 on a 1920-wide screen starting at 0.
    EXPECT_EQ(alert->frameGeometry().topLeft(),
              QPoint(screen.x() + screen.width() - outer.width() / 2, screen.y()));
    EXPECT_NEAR(alert->windowOpacity(), 128.0 / 255.0, 0.01);
    EXPECT_TRUE(alert->isVisible());
    // The break goes on: the countdown, the clock, and "Start Working" still closes it.
    tick(*alert, 10);
    EXPECT_EQ(alert->breakClock->text(), u"00:00:10");
    // In the shrunk window Start Working still ends 3 pixels from the right edge; the bar spans
    // the window's width, so bar and window coordinates agree horizontally.
    EXPECT_EQ(alert->startWorkingButton->geometry().right(),
              alert->width() - 1 - scaleDimension(3));
    QTest::mouseClick(alert->startWorkingButton, Qt::LeftButton);
    EXPECT_EQ(record.calls.count(QStringLiteral("closed")), 1);
}

TEST_F(BreakAlertWindowTest, LeftAndMiddleButtonsDragTheWindowByItsTextAndBar) {
    auto alert = makeAlert();
    alert->move(100, 100);
    alert->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get()));
    struct Case {
        const char* name;
        QWidget* grip;
        Qt::MouseButton button;
        bool moves;
    };
    // Dragging moves the window by the pointer's travel, (45, 25) here, with the left or middle
    // button on the text, the bar or the window itself; the right button, the clock and a disabled
    // button start no drag.
    const Case cases[] = {
        {"text, left", alert->alertText, Qt::LeftButton, true},
        {"bar, middle", alert->bottomBar, Qt::MiddleButton, true},
        {"window, left", alert.get(), Qt::LeftButton, true},
        {"text, right", alert->alertText, Qt::RightButton, false},
        {"clock", alert->breakClock, Qt::LeftButton, false},
        {"disabled button", alert->startWorkingButton, Qt::LeftButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint start = alert->pos();
        const QPoint grip = c.grip->mapToGlobal(QPoint(2, 2));
        sendMouse(c.grip, QEvent::MouseButtonPress, c.button, grip);
        sendMouse(c.grip, QEvent::MouseMove, c.button, grip + QPoint(30, 20));
        sendMouse(c.grip, QEvent::MouseMove, c.button, grip + QPoint(45, 25));
        sendMouse(c.grip, QEvent::MouseButtonRelease, c.button, grip + QPoint(45, 25));
        // A buttonless move after the release must not move the window further, which would show a
        // drag that never ended.
        sendMouse(alert.get(), QEvent::MouseMove, Qt::NoButton, grip + QPoint(80, 80));
        EXPECT_EQ(alert->pos(), c.moves ? start + QPoint(45, 25) : start);
        // A drag moves the window but must leave its size unchanged.
        EXPECT_EQ(alert->size(), QSize(scaleDimension(597), scaleDimension(380)));
    }
}

// Every shipped language, drawn in the design fonts: the alert text and both buttons, also
// once the countdown has become "Start Working", keep clear of their boxes' edges.
TEST_F(BreakAlertWindowTest, NoCaptionIsCutOffInAnyShippedLanguage) {
    // The design fonts are loaded before measuring, so captions are checked in those fonts rather
    // than in whatever the system offers.
    platform::loadDesignFonts();
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        translate = language.translate;
        auto alert = makeAlert();
        alert->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get()));
        EXPECT_EQ(testing::clippedCaptions(*alert), std::vector<std::string>())
            << language.name.toStdString();
        // Checked again after the countdown, because the button's caption then changes from a
        // digit to the translated words.
        tick(*alert, 5);
        ASSERT_TRUE(alert->startWorkingButton->isEnabled());
        EXPECT_EQ(testing::clippedCaptions(*alert), std::vector<std::string>())
            << language.name.toStdString();
    }
}

// Without Postpone minutes the alert has the two buttons it always had; with them, a third
// button appears left of Ignore and changes no pixel outside itself.
TEST_F(BreakAlertWindowTest, PostponeIsOfferedOnlyWithMinutesAndAddsJustItsButton) {
    platform::loadDesignFonts();
    auto plain = makeAlert(0);
    EXPECT_EQ(plain->postponeButton, nullptr);
    // Without minutes the only push buttons are Ignore and Start Working.
    EXPECT_EQ(plain->findChildren<QPushButton*>().size(), 2);

    auto offered = makeAlert(5);
    ASSERT_NE(offered->postponeButton, nullptr);
    EXPECT_EQ(offered->postponeButton->text(), u"<Postpone 5 min>");
    EXPECT_EQ(offered->postponeButton->parentWidget(), offered->bottomBar);
    // Postpone sits 3 pixels left of Ignore, as Ignore does of Start Working, and is at least as
    // wide as Ignore and as high.
    EXPECT_EQ(offered->postponeButton->geometry().right() + 1 + scaleDimension(3),
              offered->ignoreButton->x());
    EXPECT_GE(offered->postponeButton->width(), offered->ignoreButton->width());
    EXPECT_EQ(offered->postponeButton->height(), offered->ignoreButton->height());

    // Opened; the countdown over; the break clock running.
    for (const int seconds : {0, 5, 7}) {
        SCOPED_TRACE(seconds);
        tick(*plain, seconds);
        tick(*offered, seconds);
        const QImage without = plain->grab().toImage();
        const QImage with = offered->grab().toImage();
        ASSERT_EQ(without.size(), with.size());
        // The button's rectangle is moved from bar to window coordinates; every pixel that differs
        // between the two grabs must lie inside it.
        const QRect button =
            offered->postponeButton->geometry().translated(offered->bottomBar->pos());
        int differing = 0;
        int differingOutside = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) == without.pixel(x, y))
                    continue;
                ++differing;
                differingOutside += !button.contains(x, y);
            }
        }
        EXPECT_GT(differing, 0) << "the button is drawn";
        EXPECT_EQ(differingOutside, 0);
    }
}

TEST_F(BreakAlertWindowTest, PostponeShowsItsMinutesInTheLanguageOfTheProgram) {
    translate = [](const QString& text) {
        // The translated template keeps the %s marker, which the alert replaces with the minutes,
        // so 15 gives "15 Min. verschieben".
        return text == u"Postpone %s min" ? QStringLiteral("%s Min. verschieben") : text;
    };
    EXPECT_EQ(makeAlert(15)->postponeButton->text(), u"15 Min. verschieben");
    EXPECT_EQ(makeAlert(1)->postponeButton->text(), u"1 Min. verschieben");
}

// Like "Start Working", Postpone may be pressed once the countdown is over; beyond the limit
// it stays greyed, and its tool tip says why.
TEST_F(BreakAlertWindowTest, PostponeIsGreyedDuringTheCountdownAndWhenRefused) {
    auto alert = makeAlert(5);
    QPushButton* button = alert->postponeButton;
    // Steps one to four leave Postpone greyed and without a tool tip; the fifth enables it
    // together with Start Working.
    for (int second = 1; second <= 4; ++second) {
        alert->countDown();
        EXPECT_FALSE(button->isEnabled()) << second;
        EXPECT_TRUE(button->toolTip().isEmpty()) << second;
    }
    alert->countDown();
    EXPECT_TRUE(button->isEnabled());

    // countDown asks for permission again even after the countdown is over, so refusing greys the
    // button at the next step and sets the refusal text as its tool tip.
    postponeAllowed = false;
    alert->countDown();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), u"You have postponed twice in a row; take this break.");
    // The greyed button still answers the pointer resting on it.
    alert->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get()));
    // The ToolTip help event is sent straight to the button, with (5, 5) inside it in both local
    // and global coordinates, instead of moving a real pointer.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"You have postponed twice in a row; take this break.");
    QToolTip::hideText();
    // A click on the greyed button must not reach the postponed callback.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(record.calls.contains(QStringLiteral("postponed")));

    postponeAllowed = true;
    alert->countDown();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->toolTip().isEmpty());

    postponeAllowed = false;
    // An alert built while refused greys Postpone and sets the tool tip at creation, before any
    // countdown step.
    auto refused = makeAlert(5);
    EXPECT_FALSE(refused->postponeButton->isEnabled());
    EXPECT_EQ(refused->postponeButton->toolTip(),
              u"You have postponed twice in a row; take this break.")
        << "refused from the start, the tool tip shows during the countdown too";
}

// Postpone, pressed or asked for from outside, closes the alert as "Start Working" does and
// reports "postponed" in place of "closed"; from outside it needs no button and no countdown.
TEST_F(BreakAlertWindowTest, PostponeClosesTheAlertAndReportsPostponedInsteadOfClosed) {
    struct Case {
        const char* name;
        int minutes;
        bool fromOutside;
        int seconds;
    };
    const Case cases[] = {
        {"button", 5, false, 5},
        {"from outside", 5, true, 5},
        {"from outside during the countdown", 5, true, 1},
        {"from outside without the button", 0, true, 7},
    };
    // Each case shows the alert, ticks its seconds, then postpones; the recorded sequence must end
    // in "postponed" rather than "closed", and the still-playing sound must get exactly one stop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.calls.clear();
        player.calls.clear();
        player.playing = true;
        auto alert = makeAlert(c.minutes);
        alert->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get()));
        tick(*alert, c.seconds);
        if (c.fromOutside)
            alert->postponeFromOutside();
        else
            QTest::mouseClick(alert->postponeButton, Qt::LeftButton);
        EXPECT_FALSE(alert->isVisible());
        EXPECT_EQ(player.calls, QStringList{QStringLiteral("stop")});
        EXPECT_EQ(record.calls,
                  (QStringList{QStringLiteral("log Break time."), QStringLiteral("sound"),
                               QStringLiteral("main window back"),
                               QStringLiteral("time-left to front"), QStringLiteral("postponed")}));
        EXPECT_FALSE(alert->countdownTimer.isActive());
        // A second postpone and a close after it must add nothing: "postponed" stays at one entry
        // and "closed" never appears.
        alert->postponeFromOutside();
        alert->close();
        EXPECT_EQ(record.calls.count(QStringLiteral("postponed")), 1) << "reported once";
        EXPECT_FALSE(record.calls.contains(QStringLiteral("closed")));
    }

    // Start Working on an alert that offers Postpone still reports "closed".
    record.calls.clear();
    auto alert = makeAlert(5);
    tick(*alert, 5);
    QTest::mouseClick(alert->startWorkingButton, Qt::LeftButton);
    EXPECT_EQ(record.calls.count(QStringLiteral("closed")), 1);
    EXPECT_FALSE(record.calls.contains(QStringLiteral("postponed")));

    // Nobody listening for Postpone: the alert still reports that it closed.
    record.calls.clear();
    // With no postponed callback, postponing falls back to reporting "closed".
    postponedCallback = nullptr;
    alert = makeAlert(5);
    alert->postponeFromOutside();
    EXPECT_EQ(record.calls.count(QStringLiteral("closed")), 1);
}

// A key that comes with the focus or straight after typing presses nothing, Postpone included;
// a deliberate Enter or Space presses Postpone only when Postpone has the focus.
TEST_F(BreakAlertWindowTest, OnlyADeliberateKeyOnAFocusedPostponePressesIt) {
    // Run for Return and for Space; the two clicks come right after activation and right after
    // each other, so neither presses.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        record.calls.clear();
        auto alert = makeAlert(5);
        tick(*alert, 5);
        alert->show();
        alert->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(alert.get()));
        alert->postponeButton->setFocus();
        ASSERT_TRUE(alert->postponeButton->hasFocus());
        QTest::keyClick(alert->postponeButton, key);
        QTest::keyClick(alert->postponeButton, key);
        EXPECT_TRUE(alert->isVisible()) << "keys as the focus came";
        QTest::qWait(DeliberateKeyRule::kSettleMs + 100);
        QTest::keyClick(alert->postponeButton, key);
        EXPECT_FALSE(alert->isVisible());
        EXPECT_EQ(record.calls.count(QStringLiteral("postponed")), 1);
        EXPECT_FALSE(record.calls.contains(QStringLiteral("closed")));
    }

    // With the focus on the window, Enter means "Start Working", not Postpone.
    record.calls.clear();
    auto alert = makeAlert(5);
    tick(*alert, 5);
    alert->show();
    alert->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(alert.get()));
    // Here the focus stays on the window, so the deliberate Return goes to the default button,
    // Start Working.
    QTest::qWait(DeliberateKeyRule::kSettleMs + 100);
    QTest::keyClick(alert.get(), Qt::Key_Return);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(record.calls.count(QStringLiteral("closed")), 1);
    EXPECT_FALSE(record.calls.contains(QStringLiteral("postponed")));
}

TEST_F(BreakAlertWindowTest, AGreyedPostponeIsNoHandleForDragging) {
    auto alert = makeAlert(5);
    alert->move(100, 100);
    alert->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get()));
    // No countdown step has run, so Postpone is greyed, and a drag started on it must neither move
    // the window nor postpone.
    ASSERT_FALSE(alert->postponeButton->isEnabled());
    const QPoint start = alert->pos();
    const QPoint grip = alert->postponeButton->mapToGlobal(QPoint(2, 2));
    sendMouse(alert->postponeButton, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    sendMouse(alert->postponeButton, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(30, 20));
    sendMouse(alert->postponeButton, QEvent::MouseButtonRelease, Qt::LeftButton,
              grip + QPoint(30, 20));
    EXPECT_EQ(alert->pos(), start);
    EXPECT_FALSE(record.calls.contains(QStringLiteral("postponed")));
}

// Every shipped language, the widest number of minutes: Postpone's caption keeps clear of its
// button's edges, and the button keeps clear of Ignore and of the break clock, in the alert's
// middle and once Ignore has shrunk it into the corner.
TEST_F(BreakAlertWindowTest, PostponeFitsBesideTheOtherButtonsInAnyShippedLanguage) {
    platform::loadDesignFonts();
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        SCOPED_TRACE(language.name.toStdString());
        translate = language.translate;
        // Sixty minutes puts a two-digit number into the caption.
        auto alert = makeAlert(60);
        alert->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get()));
        // Ten ticks both enable Postpone and give the clock its text, so the button is checked
        // against the clock's real width.
        tick(*alert, 10);
        ASSERT_TRUE(alert->postponeButton->isEnabled());
        ASSERT_FALSE(alert->breakClock->text().isEmpty());
        EXPECT_EQ(testing::captionCuts(*alert->postponeButton), QStringList());
        const auto clearOfTheOthers = [&] {
            const QRect postpone = alert->postponeButton->geometry();
            // Once Ignore is hidden, Start Working becomes Postpone's right-hand neighbour.
            const QPushButton* neighbour =
                alert->ignoreButton->isHidden() ? alert->startWorkingButton : alert->ignoreButton;
            EXPECT_LT(postpone.right(), neighbour->x());
            EXPECT_GT(postpone.x(), alert->breakClock->geometry().right());
        };
        clearOfTheOthers();
        // The font must stay at the scaled 11 pixels, so the caption may not be made to fit by
        // shrinking its text.
        EXPECT_EQ(alert->postponeButton->font().pixelSize(), scaleDimension(11));

        QTest::mouseClick(alert->ignoreButton, Qt::LeftButton);
        // The animations are jumped to their ends as in the Ignore test, and the fit is checked
        // again in the half-size window.
        alert->slideOut.setCurrentTime(alert->slideOut.duration());
        alert->slideIn.setCurrentTime(alert->slideIn.duration());
        ASSERT_TRUE(alert->ignoreButton->isHidden());
        EXPECT_EQ(testing::captionCuts(*alert->postponeButton), QStringList());
        clearOfTheOthers();
    }
}

} // namespace
} // namespace tessaro
