/*
 * Tests the time-left window through its public calls, its child widgets and the settings file it
 * writes. Each test builds a window over its own SettingsFile and HookRecord with
 * testing::makeForm, and most then run testing::startUp before checking geometry, texts, colours
 * and window flags. Expected places are worked out from the primary screen's work area and
 * scaleDimension. Mouse input goes to single child widgets as synthetic events, and the HookRecord
 * collects the menus, balloons and termination the window asks for. Settings are read back from
 * the file to show what the next start would see.
 */
#include "controls/SevenSegmentLabel.h"
#include "support/MouseEvents.h"
#include "TimeLeftTestSupport.h"
#include "windows/ScaleDimension.h"
#include "windows/TimeLeftLayout.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace tessaro {
namespace {

using testing::HookRecord;
using testing::SettingsFile;

// Work area of the primary screen; every default place is measured from its right and bottom
// edges.
QRect workArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The start size of 265 by 85, scaled with scaleDimension, used when no readable size is saved.
QSize designSize() {
    return QSize(scaleDimension(265), scaleDimension(85));
}

using testing::sendMouse;

// Global coordinates of the widget's centre, so the synthetic events land on that part in the same
// screen space the drag code compares.
QPoint centreOf(const QWidget* part) {
    return part->mapToGlobal(part->rect().center());
}

// form_ is declared after file_ and record_, so it is destroyed first and never outlives the file
// and record it was built on.
class TimeLeftWindowTest : public ::testing::Test {
protected:
    // Builds the window without start-up, for tests that call setCaptions, restorePlacement and
    // showWindow themselves; any earlier form_ is replaced.
    TimeLeftWindow& make() {
        form_ = testing::makeForm(file_.ini(), record_);
        return *form_;
    }

    // The lines are written before the window is built so that start-up reads them; an empty array
    // leaves the file as it is.
    TimeLeftWindow& started(const QByteArray& lines = {}) {
        if (!lines.isEmpty())
            file_.write(lines);
        TimeLeftWindow& form = make();
        testing::startUp(form);
        return form;
    }

    // toInt gives 0 for a missing or unreadable value, so a failed read compares as 0.
    QPoint savedPlace() const {
        return QPoint(file_.read(u"Left").toInt(), file_.read(u"Top").toInt());
    }

    SettingsFile file_;
    HookRecord record_;
    std::unique_ptr<TimeLeftWindow> form_;
};

// With an empty file the window sits in the bottom-right corner. QRect::right() is the last pixel,
// hence the +1: for a work area 0..1919 wide the left edge is 1920 - 265 = 1655.
TEST_F(TimeLeftWindowTest, FirstStartPlacesTheWindowBottomRightAndSavesPlaceAndSize) {
    TimeLeftWindow& form = make();
    form.setCaptions(QStringLiteral("Next Rest:"), QStringLiteral("Idle Time:"));
    form.setScreenSnap(false);
    form.restorePlacement(20);
    const QPoint expected(workArea().right() + 1 - designSize().width(),
                          workArea().bottom() + 1 - designSize().height());
    EXPECT_EQ(form.size(), designSize());
    EXPECT_EQ(form.pos(), expected);
    EXPECT_EQ(savedPlace(), expected) << "the place is saved during start-up";

    form.showWindow();
    EXPECT_TRUE(form.isShown());
    EXPECT_EQ(form.pos(), expected);
    EXPECT_EQ(file_.read(u"Width"), QString::number(designSize().width()));
    EXPECT_EQ(file_.read(u"Height"), QString::number(designSize().height()));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tessaro"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool)) << "no taskbar entry";
    // The title bar offers a close button but neither minimise nor maximise.
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// One start-up from the given settings lines and the place and size it should end with.
struct RestoreCase {
    const char* lines;
    QPoint place; // (-1, -1): the default place for the size
    QSize size;
};

TEST_F(TimeLeftWindowTest, SavedPlaceAndSizeComeBackAndUnreadableValuesGiveTheRulesDefaults) {
    // An unreadable Left or an empty Top reads as 0 while the other value is kept. An unreadable
    // size falls back to 265 by 85 and, with no place saved, to the default place. The hex forms
    // 0x12C and $64 read as 300 and 100.
    const RestoreCase cases[] = {
        {"Left=40\nTop=50\nWidth=300\nHeight=120\n", {40, 50}, {300, 120}},
        {"Left=abc\nTop=50\n", {0, 50}, designSize()},
        {"Left=40\nTop=\n", {40, 0}, designSize()},
        {"Width=oops\nHeight=x\n", {-1, -1}, {265, 85}},
        {"Width=0x12C\nHeight=$64\n", {-1, -1}, {300, 100}},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.lines);
        SettingsFile file;
        file.write(c.lines);
        HookRecord record;
        auto form = testing::makeForm(file.ini(), record);
        testing::startUp(*form);
        // The default place follows each case's own size, so the hex case lands at right + 1 -
        // 300, bottom + 1 - 100.
        const QPoint place = c.place == QPoint(-1, -1)
                                 ? QPoint(workArea().right() + 1 - c.size.width(),
                                          workArea().bottom() + 1 - c.size.height())
                                 : c.place;
        EXPECT_EQ(form->size(), c.size);
        EXPECT_EQ(form->pos(), place);
        // What the next start reads back: an empty value is 0 and needs no rewrite.
        const auto nextStart = [&file](const QString& key) {
            // Start-up must have written Left and Top back, even when the file held garbage, so
            // the next start finds a value.
            EXPECT_TRUE(file.ini().valueExists(QStringLiteral("Settings"), key))
                << key.toStdString();
            return file.ini().readInteger(QStringLiteral("Settings"), key, 0);
        };
        EXPECT_EQ(nextStart(QStringLiteral("Left")), place.x());
        EXPECT_EQ(nextStart(QStringLiteral("Top")), place.y());
    }
}

TEST_F(TimeLeftWindowTest, IdleRowOnShowsBothRowsWithTheirStartTexts) {
    // The 81-pixel client splits into a 40-pixel work row, the 2-pixel separator and a 39-pixel
    // idle row.
    TimeLeftWindow& form = started("ShowIdleTime=ON\nWidth=234\nHeight=81\n");
    EXPECT_TRUE(form.idlePanel->isVisible());
    EXPECT_TRUE(form.separator->isVisible());
    EXPECT_EQ(form.workReadout->text(), QStringLiteral("020:00"));
    EXPECT_EQ(form.idleReadout->text(), QStringLiteral("000:00"));
    EXPECT_EQ(form.workPanel->geometry(), QRect(0, 0, 234, 40));
    EXPECT_EQ(form.separator->geometry(), QRect(0, 40, 234, 2));
    EXPECT_EQ(form.idlePanel->geometry(), QRect(0, 42, 234, 39));
    // With the idle row shown, the caption column takes the wider of the two labels.
    EXPECT_EQ(form.labelColumnWidth, form.widestLabelWidth);
    EXPECT_EQ(form.workCaption->width(), form.widestLabelWidth);
    EXPECT_EQ(form.idleCaption->width(), form.widestLabelWidth);
    const int margin = scaleDimension(5);
    // The read-out sits inside its holder with the margin on every side: 234 - column - 10 wide
    // and 30 high at scale 1.
    EXPECT_EQ(form.workReadout->geometry(),
              QRect(margin, margin, 234 - form.widestLabelWidth - 2 * margin, 40 - 2 * margin));
    // Both read-outs start at the same x, so the two rows line up.
    EXPECT_EQ(form.workReadout->mapTo(&form, QPoint(0, 0)).x(),
              form.idleReadout->mapTo(&form, QPoint(0, 0)).x());
    EXPECT_EQ(form.workReadout->digitCount(), 6);
    EXPECT_EQ(form.idleReadout->digitCount(), 6);
}

TEST_F(TimeLeftWindowTest, IdleRowOffGivesBothCaptionsTheWorkCaptionsWidth) {
    TimeLeftWindow& form = make();
    // The idle caption is made longer than the work caption so that the two widths differ.
    form.setCaptions(QStringLiteral("Next Rest:"), QStringLiteral("Time spent without input:"));
    form.restorePlacement(20);
    form.showWindow();
    ASSERT_GT(form.idleLabelWidth, form.nextRestLabelWidth);
    EXPECT_EQ(form.widestLabelWidth, form.idleLabelWidth);
    // With the idle row hidden, the column uses only the work caption's width, even though the
    // widest label is the idle one.
    EXPECT_EQ(form.labelColumnWidth, form.nextRestLabelWidth);
    EXPECT_EQ(form.workCaption->width(), form.nextRestLabelWidth);
    EXPECT_EQ(form.idleCaption->width(), form.nextRestLabelWidth);
    // The caption text gets one space on each side.
    EXPECT_EQ(form.workCaption->text(), QStringLiteral(" Next Rest: "));
    EXPECT_FALSE(form.idlePanel->isVisible());
    EXPECT_FALSE(form.separator->isVisible());
    EXPECT_EQ(form.workPanel->geometry(), form.rect());

    // The settings dialog's Save lays the window out again for the new setting.
    file_.write("ShowIdleTime=ON\n");
    // resetDisplay reads ShowIdleTime again, sets the work read-out to the given minutes and lays
    // the rows out again.
    form.resetDisplay(5);
    EXPECT_EQ(form.workReadout->text(), QStringLiteral("005:00"));
    EXPECT_EQ(form.idleReadout->text(), QStringLiteral("000:00"));
    EXPECT_TRUE(form.idlePanel->isVisible());
    EXPECT_EQ(form.workCaption->width(), form.idleLabelWidth);

    form.setIdleText(QStringLiteral("001:07"));
    // A value of only blanks counts as off.
    file_.write("ShowIdleTime=  \n");
    // 1000 minutes gives four minute digits, one more than the three-digit pad.
    form.resetDisplay(1000);
    EXPECT_EQ(form.workReadout->text(), QStringLiteral("1000:00"));
    EXPECT_EQ(form.idleReadout->text(), QStringLiteral("001:07")) << "the idle read-out keeps its text";
    EXPECT_FALSE(form.idlePanel->isVisible());
}

TEST_F(TimeLeftWindowTest, NarrowingHidesTheCaptionsAndWideningShowsThem) {
    TimeLeftWindow& form = started();
    // Below captionLimit the captions hide and the read-out holder takes the whole width; at the
    // limit they come back.
    const int limit = captionLimit(form.labelColumnWidth, screenDpi());
    form.resize(limit - 1, 85);
    EXPECT_FALSE(form.workCaption->isVisible());
    EXPECT_EQ(form.workReadoutHolder->geometry(), QRect(0, 0, limit - 1, 85));
    EXPECT_EQ(file_.read(u"Width"), QString::number(limit - 1)) << "every resize is saved";

    form.resize(limit, 85);
    EXPECT_TRUE(form.workCaption->isVisible());
    EXPECT_EQ(form.workReadoutHolder->x(), form.labelColumnWidth);

    // A width of 10 is clamped up to scaleDimension(100).
    form.resize(10, 85);
    EXPECT_EQ(form.width(), scaleDimension(100)) << "the narrowest the window goes";
}

TEST_F(TimeLeftWindowTest, BothReadoutsTakeTheThicknessOfTheWorkReadout) {
    TimeLeftWindow& form = started("ShowIdleTime=ON\n");
    const int margin = scaleDimension(5);
    // A work row of 70 with the idle row: the client is twice that.
    form.resize(form.labelColumnWidth + 140 + 2 * margin, 2 * (60 + 2 * margin));
    // Asserted so that the thickness checks below are made at a known size.
    ASSERT_EQ(form.workReadout->size(), QSize(140, 60));
    EXPECT_EQ(form.workReadout->thickness(), 3);
    EXPECT_EQ(form.idleReadout->thickness(), 3);
    // A lower window makes a smaller read-out, and the thickness drops to 2.
    form.resize(form.labelColumnWidth + 140 + 2 * margin, 19 + 2 * margin);
    EXPECT_EQ(form.workReadout->thickness(), 2);
}

TEST_F(TimeLeftWindowTest, TheRightButtonOpensTheMenuAtTheCursorAndDragsNothing) {
    TimeLeftWindow& form = started("ShowIdleTime=ON\n");
    const std::pair<const char*, QWidget*> parts[] = {
        {"work read-out", form.workReadout},
        {"idle read-out", form.idleReadout},
        {"idle caption", form.idleCaption},
        {"window", &form},
    };
    for (const auto& [name, part] : parts) {
        SCOPED_TRACE(name);
        record_.menus.clear();
        const QPoint before = form.pos();
        // The cursor is placed away from the click point, so the menu check shows that the menu
        // opens at QCursor::pos() and not at the event position.
        QCursor::setPos(before + QPoint(7, 9));
        const QPoint at = centreOf(part);
        // Press, move and release with the right button on each part: exactly one menu, and the
        // window does not move.
        sendMouse(part, QEvent::MouseButtonPress, Qt::RightButton, at);
        sendMouse(part, QEvent::MouseMove, Qt::RightButton, at + QPoint(40, 30));
        sendMouse(part, QEvent::MouseButtonRelease, Qt::RightButton, at + QPoint(40, 30));
        ASSERT_EQ(record_.menus.size(), 1);
        EXPECT_EQ(record_.menus.front(), QCursor::pos());
        EXPECT_EQ(form.pos(), before);
    }
}

TEST_F(TimeLeftWindowTest, ADragFromAnyPartMovesByTheMouseDisplacementAndSavesEachStep) {
    // Each drag moves the window by the pointer's offset from the press point, not by the sum of
    // the steps: after (30, 20) and then (25, -10) the window stands at start + (25, -10).
    TimeLeftWindow& form = started("ShowIdleTime=ON\nLeft=200\nTop=150\n");
    const std::tuple<const char*, QWidget*, Qt::MouseButton> drags[] = {
        {"work read-out, left button", form.workReadout, Qt::LeftButton},
        {"work caption, middle button", form.workCaption, Qt::MiddleButton},
        {"separator strip", form.separator, Qt::LeftButton},
        {"window", &form, Qt::LeftButton},
    };
    for (const auto& [name, part, button] : drags) {
        SCOPED_TRACE(name);
        const QPoint start = form.pos();
        const QPoint grip = centreOf(part);
        sendMouse(part, QEvent::MouseButtonPress, button, grip);
        sendMouse(part, QEvent::MouseMove, button, grip + QPoint(30, 20));
        EXPECT_EQ(form.pos(), start + QPoint(30, 20));
        EXPECT_EQ(savedPlace(), form.pos());
        sendMouse(part, QEvent::MouseMove, button, grip + QPoint(25, -10));
        EXPECT_EQ(form.pos(), start + QPoint(25, -10));
        EXPECT_EQ(savedPlace(), form.pos());
        sendMouse(part, QEvent::MouseButtonRelease, button, grip + QPoint(25, -10));
        sendMouse(part, QEvent::MouseMove, Qt::NoButton, grip + QPoint(90, 90));
        EXPECT_EQ(form.pos(), start + QPoint(25, -10)) << "the release ends the drag";
    }
    // No drag button opened a menu.
    EXPECT_TRUE(record_.menus.isEmpty());
}

struct SnapDragCase {
    bool snap;
    int distance;
    int expectedLeft; // from the work area's left edge
};

TEST_F(TimeLeftWindowTest, EveryDragStepSnapsToTheWorkAreaWhenSnappingIsOn) {
    // With snapping on, 9 pixels from the edge snaps to 0 while 10 stays at 10; with it off, the
    // window stays at the exact distance.
    const SnapDragCase cases[] = {{true, 9, 0}, {true, 10, 10}, {false, 9, 9}, {false, 3, 3}};
    for (const SnapDragCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "snap " << c.snap << ", " << c.distance << " away");
        SettingsFile file;
        file.write("Left=200\nTop=150\n");
        HookRecord record;
        auto form = testing::makeForm(file.ini(), record);
        testing::startUp(*form);
        form->setScreenSnap(c.snap);
        const QPoint grip = centreOf(form->workReadout);
        // The window starts at Left=200, so this step puts its left edge c.distance from the work
        // area's edge: with the area at 0 and distance 9, the step is -191 and the window lands at
        // 9.
        const int step = workArea().left() + c.distance - 200;
        sendMouse(form->workReadout, QEvent::MouseButtonPress, Qt::LeftButton, grip);
        sendMouse(form->workReadout, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(step, 0));
        EXPECT_EQ(form->x(), workArea().left() + c.expectedLeft);
        // The snapped place, not the unsnapped one, is what gets saved.
        EXPECT_EQ(file.read(u"Left"), QString::number(form->x()));
    }
}

TEST_F(TimeLeftWindowTest, AWindowHeldAtAnEdgeLeavesItOnlyByTenPixelsOrMore) {
    TimeLeftWindow& form = started("Left=200\nTop=150\n");
    form.setScreenSnap(true);
    const QPoint grip = centreOf(form.workReadout);
    QPoint mouse = grip;
    const auto dragBy = [&](int x) {
        mouse += QPoint(x, 0);
        sendMouse(form.workReadout, QEvent::MouseMove, Qt::LeftButton, mouse);
        return form.x() - workArea().left();
    };
    sendMouse(form.workReadout, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    // A step to 5 pixels from the edge snaps to 0.
    EXPECT_EQ(dragBy(workArea().left() + 5 - 200), 0);
    // Without this rule the next step of 9 would give 5 + 9 = 14 and leave the edge. Measured from
    // the snapped 0 it stays under 10, and only a step of 10 frees the window.
    EXPECT_EQ(dragBy(9), 0) << "each step starts from the snapped place";
    EXPECT_EQ(dragBy(9), 0);
    EXPECT_EQ(dragBy(10), 10);
}

struct BalloonCase {
    const char* lines;
    bool balloon;
};

TEST_F(TimeLeftWindowTest, ClosingHidesAndAsksForTheBalloonUnlessNotificationsAreExactlyOff) {
    // Missing, ON and even lower-case off all show the balloon; only the exact text OFF stops it.
    const BalloonCase cases[] = {
        {"", true},
        {"TrayNotifications=ON\n", true},
        {"TrayNotifications=off\n", true},
        {"TrayNotifications=OFF\n", false},
    };
    for (const BalloonCase& c : cases) {
        SCOPED_TRACE(c.lines);
        SettingsFile file;
        file.write(c.lines);
        HookRecord record;
        auto form = testing::makeForm(file.ini(), record);
        testing::startUp(*form);
        form->closeWindow();
        EXPECT_FALSE(form->isShown());
        ASSERT_EQ(record.balloons.size(), c.balloon ? 1 : 0);
        if (c.balloon) {
            EXPECT_EQ(record.balloons.front().title, QStringLiteral("Still Here"));
            EXPECT_EQ(record.balloons.front().text, QStringLiteral("QUELIMA - Tessaro"));
        }
    }
}

// Both QWidget::close() and closing the QWindow hide the window without a balloon. The window is
// shown again first so it has a handle to close.
TEST_F(TimeLeftWindowTest, TheProgramClosingItsWindowsOnTheWayOutShowsNoBalloon) {
    TimeLeftWindow& form = started();
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    form.showWindow();
    ASSERT_NE(form.windowHandle(), nullptr);
    EXPECT_TRUE(form.windowHandle()->close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(record_.balloons.isEmpty());
}

TEST_F(TimeLeftWindowTest, AltF4EndsTheProgramWithoutBalloon) {
    TimeLeftWindow& form = started();
    // The window must be active for the key click to reach its shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.terminateAction->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    QTest::keyClick(&form, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(record_.terminated);
    EXPECT_TRUE(form.terminating);
    // Whatever closes the window after that stays quiet.
    form.closeWindow();
    EXPECT_TRUE(record_.balloons.isEmpty());
}

// In Qt, setWindowFlags hides a widget, so the test checks that the window is still visible, still
// a tool window and still in the same place after each switch.
TEST_F(TimeLeftWindowTest, StayOnTopSetsTheHintAndRunsTheTimerWithoutLosingTheWindow) {
    TimeLeftWindow& form = started("Left=200\nTop=150\n");
    form.setStayOnTop(true);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(form.pos(), QPoint(200, 150));
    // While the setting is on, a timer runs every 500 ms.
    EXPECT_TRUE(form.stayOnTopTimer.isActive());
    EXPECT_EQ(form.stayOnTopTimer.interval(), 500);

    form.setStayOnTop(false);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.stayOnTopTimer.isActive());

    form.closeWindow();
    // Switching the setting on leaves a hidden window hidden.
    form.setStayOnTop(true);
    EXPECT_FALSE(form.isVisible()) << "switching it on does not show a hidden window";
}

TEST_F(TimeLeftWindowTest, CountingColoursPaintTheWindowRowsAndCaptions) {
    TimeLeftWindow& form = started("ShowIdleTime=ON\n");
    // Counting colours off paint red and on paint light yellow; the read-out holder and the
    // read-out stay black in both cases.
    const std::pair<bool, QColor> cases[] = {{false, QColor(255, 0, 0)},
                                             {true, QColor(255, 255, 128)}};
    for (const auto& [enabled, colour] : cases) {
        form.setCountingColours(enabled);
        for (const QWidget* part :
             {static_cast<QWidget*>(&form), form.workPanel, form.idlePanel,
              static_cast<QWidget*>(form.workCaption), static_cast<QWidget*>(form.idleCaption)}) {
            EXPECT_EQ(part->palette().color(QPalette::Window), colour) << enabled;
        }
        EXPECT_EQ(form.workReadoutHolder->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(form.workReadout->color(), QColor(Qt::black));
    }
}

TEST_F(TimeLeftWindowTest, ReadoutsTakeTheirColoursFromTheSettings) {
    // The named colour clRed reads as pure red; an unreadable off colour falls back to (5, 5, 5).
    TimeLeftWindow& form = started("7SegmentOn=clRed\n7SegmentOff=not a colour\n");
    for (const SevenSegmentLabel* readout : {form.workReadout, form.idleReadout}) {
        EXPECT_EQ(readout->colorOn(), QColor(255, 0, 0));
        EXPECT_EQ(readout->colorOff(), QColor(5, 5, 5));
        EXPECT_EQ(readout->color(), QColor(Qt::black));
    }
}

// What the settings dialog asks of the window: both read-outs recoloured, a minimum height
// that never shrinks a taller window, and no more size writes once a restart is under way.
TEST_F(TimeLeftWindowTest, TheSettingsDialogsCallsReachBothReadoutsAndTheSize) {
    TimeLeftWindow& form = started();
    // The colours go to both read-outs, and the window reports them back.
    form.setSegmentColours(QColor(1, 2, 3), QColor(4, 5, 6));
    EXPECT_EQ(form.segmentColourOn(), QColor(1, 2, 3));
    EXPECT_EQ(form.segmentColourOff(), QColor(4, 5, 6));
    EXPECT_EQ(form.idleReadout->colorOn(), QColor(1, 2, 3));
    EXPECT_EQ(form.idleReadout->colorOff(), QColor(4, 5, 6));

    const int start = form.height();
    // A larger minimum grows the window and saves the new height; a smaller one leaves the taller
    // window as it is.
    form.ensureHeightAtLeast(start + 15);
    EXPECT_EQ(form.height(), start + 15);
    EXPECT_EQ(file_.read(u"Height"), QString::number(start + 15));
    form.ensureHeightAtLeast(start);
    EXPECT_EQ(form.height(), start + 15);

    // After stopSavingSize, resizing writes neither Height nor Width.
    form.stopSavingSize();
    form.resize(form.width() + 20, form.height() + 20);
    EXPECT_EQ(file_.read(u"Height"), QString::number(start + 15));
    EXPECT_NE(file_.read(u"Width"), QString::number(form.width()));
}

TEST_F(TimeLeftWindowTest, ShowWindowBringsBackAWindowBeyondTheRightAndBottomEdges) {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // The saved place puts only 99 pixels of the window on the virtual desktop, past the right and
    // bottom.
    const int beyondRight = desktop.right() + 1 - 99;
    const int beyondBottom = desktop.bottom() + 1 - 99;
    file_.write(QStringLiteral("Left=%1\nTop=%2\n").arg(beyondRight).arg(beyondBottom).toUtf8());
    TimeLeftWindow& form = make();
    form.setCaptions(QStringLiteral("Next Rest:"), QStringLiteral("Idle Time:"));
    form.restorePlacement(20);
    ASSERT_EQ(form.pos(), QPoint(beyondRight, beyondBottom));
    form.showWindow();
    // showWindow moves it into the work area's bottom-right corner and saves that place.
    const QPoint back(workArea().right() + 1 - form.width(),
                      workArea().bottom() + 1 - form.height());
    EXPECT_EQ(form.pos(), back);
    EXPECT_EQ(savedPlace(), back);
    EXPECT_TRUE(form.isVisible());

    form.closeWindow();
    // A place off the left or top edge is not corrected.
    form.move(-150, -150);
    form.showWindow();
    EXPECT_EQ(form.pos(), QPoint(-150, -150)) << "off the left and top it stays";
}

TEST_F(TimeLeftWindowTest, SettingsThatCannotBeWrittenDoNotStopTheWindow) {
    // Settings in a folder that does not exist cannot be written, yet dragging and resizing still
    // work.
    IniFile unwritable(QStringLiteral("/nonexistent-folder/for/tessaro/settings.ini"));
    auto form = testing::makeForm(unwritable, record_);
    testing::startUp(*form);
    const QPoint start = form->pos();
    const QPoint grip = centreOf(form->workReadout);
    sendMouse(form->workReadout, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    sendMouse(form->workReadout, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(-40, -30));
    EXPECT_EQ(form->pos(), start + QPoint(-40, -30));
    form->resize(300, 100);
    EXPECT_EQ(form->workPanel->width(), 300);
}

} // namespace
} // namespace tessaro
