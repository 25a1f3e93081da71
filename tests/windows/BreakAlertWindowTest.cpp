#include "windows/BreakAlertWindow.h"

#include "core/IniFile.h"
#include "fakes/FakeSoundPlayer.h"
#include "platform/desktop/Fonts.h"
#include "support/CaptionClipping.h"
#include "support/MouseEvents.h"
#include "TimeLeftTestSupport.h"
#include "windows/ScaleDimension.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace tessaro {
namespace {

using testing::FakeSoundPlayer;
using testing::SettingsFile;

// Everything the alert asked of the rest of the program, in order.
struct AlertRecord {
    QStringList calls;
};

class BreakAlertWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<BreakAlertWindow> makeAlert() {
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
        };
        return std::make_unique<BreakAlertWindow>(std::move(services));
    }

    static void tick(BreakAlertWindow& alert, int seconds) {
        for (int i = 0; i < seconds; ++i) {
            alert.countDown();
            alert.tickBreakClock();
        }
    }

    SettingsFile settings;
    FakeSoundPlayer player;
    AlertRecord record;
    std::function<QString(const QString&)> translate = [](const QString& text) {
        return QStringLiteral("<") + text + u'>';
    };
    // The defaults of two languages.
    std::function<bool(const QString&)> isDefaultAlertText = [](const QString& text) {
        return text == u"BREAK TIME!" || text == u"ZEIT FÜR EINE PAUSE!";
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
    EXPECT_EQ(alert->size(), QSize(scaleDimension(597), scaleDimension(380)));
    EXPECT_TRUE(alert->countdownTimer.isActive());
    EXPECT_TRUE(alert->breakClockTimer.isActive());
    EXPECT_TRUE(record.calls.isEmpty());
}

TEST_F(BreakAlertWindowTest, TheAlertKeyReplacesTheTextEvenWhenEmpty) {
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
        settings.write(lines);
        EXPECT_EQ(makeAlert()->alertText->text(), QString::fromUtf16(text)) << lines.constData();
    }
}

// The alert text is the user's own plain text: markup in it is shown, not obeyed.
TEST_F(BreakAlertWindowTest, TheAlertTextIsShownAsPlainText) {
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
    EXPECT_EQ(alert->bottomBar->geometry(),
              QRect(0, h - scaleDimension(38), w, scaleDimension(38)));
    EXPECT_EQ(alert->startWorkingButton->geometry(),
              QRect(w - scaleDimension(3) - scaleDimension(131), scaleDimension(3),
                    scaleDimension(131), scaleDimension(32)));
    EXPECT_EQ(alert->ignoreButton->geometry().right() + 1 + scaleDimension(3),
              alert->startWorkingButton->x());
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
    EXPECT_TRUE(alert->isVisible());
    QTest::qWait(DeliberateKeyRule::kSettleMs + 100);
    QTest::keyClick(alert.get(), Qt::Key_Return);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(record.calls,
              (QStringList{QStringLiteral("log Break time."), QStringLiteral("sound"),
                           QStringLiteral("main window back"), QStringLiteral("time-left to front"),
                           QStringLiteral("closed")}));
}

TEST_F(BreakAlertWindowTest, SpaceActsLikeEnterOnceAKeyMayPress) {
    auto alert = makeAlert();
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
    EXPECT_EQ(record.calls, QStringList{QStringLiteral("log Break time.")});
    // The window manager's close, in the middle of the countdown.
    alert->close();
    alert->close();
    EXPECT_EQ(record.calls,
              (QStringList{QStringLiteral("log Break time."), QStringLiteral("closed")}));
    EXPECT_FALSE(alert->countdownTimer.isActive());
    EXPECT_FALSE(alert->breakClockTimer.isActive());
}

TEST_F(BreakAlertWindowTest, TheBreakClockStartsAtTheTenthSecondAndKeepsRunning) {
    auto alert = makeAlert();
    tick(*alert, 9);
    EXPECT_TRUE(alert->breakClock->text().isEmpty());
    tick(*alert, 1);
    EXPECT_EQ(alert->breakClock->text(), u"00:00:10");
    EXPECT_GT(alert->breakClock->width(), 0);
    tick(*alert, 86400 - 10);
    EXPECT_EQ(alert->breakClock->text(), u"00:00:00");
    EXPECT_EQ(alert->elapsedSeconds(), 86400);
}

TEST_F(BreakAlertWindowTest, IgnoreShrinksIntoTheCornerOnceAndTurnsTranslucent) {
    auto alert = makeAlert();
    alert->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get()));
    const QSize outer = alert->frameGeometry().size();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    QTest::mouseClick(alert->ignoreButton, Qt::LeftButton);
    EXPECT_TRUE(alert->ignoreButton->isHidden());
    alert->slideOut.setCurrentTime(alert->slideOut.duration());
    EXPECT_EQ(alert->frameGeometry().size(), QSize(outer.width() / 2, outer.height() / 2));
    EXPECT_EQ(alert->alertText->font().pixelSize(), scaleDimension(64) / 2);
    EXPECT_DOUBLE_EQ(alert->windowOpacity(), 1.0);
    alert->slideIn.setCurrentTime(alert->slideIn.duration());

    EXPECT_EQ(alert->frameGeometry().topLeft(),
              QPoint(screen.x() + screen.width() - outer.width() / 2, screen.y()));
    EXPECT_NEAR(alert->windowOpacity(), 128.0 / 255.0, 0.01);
    EXPECT_TRUE(alert->isVisible());
    // The break goes on: the countdown, the clock, and "Start Working" still closes it.
    tick(*alert, 10);
    EXPECT_EQ(alert->breakClock->text(), u"00:00:10");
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
        sendMouse(alert.get(), QEvent::MouseMove, Qt::NoButton, grip + QPoint(80, 80));
        EXPECT_EQ(alert->pos(), c.moves ? start + QPoint(45, 25) : start);
        EXPECT_EQ(alert->size(), QSize(scaleDimension(597), scaleDimension(380)));
    }
}

// Every shipped language, drawn in the design fonts: the alert text and both buttons, also
// once the countdown has become "Start Working", keep clear of their boxes' edges.
TEST_F(BreakAlertWindowTest, NoCaptionIsCutOffInAnyShippedLanguage) {
    platform::loadDesignFonts();
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        translate = language.translate;
        auto alert = makeAlert();
        alert->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get()));
        EXPECT_EQ(testing::clippedCaptions(*alert), std::vector<std::string>())
            << language.name.toStdString();
        tick(*alert, 5);
        ASSERT_TRUE(alert->startWorkingButton->isEnabled());
        EXPECT_EQ(testing::clippedCaptions(*alert), std::vector<std::string>())
            << language.name.toStdString();
    }
}

} // namespace
} // namespace tessaro
