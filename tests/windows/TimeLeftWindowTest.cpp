/*
 * Drives a real TimeLeftWindow on the test screen and checks where it first appears and what it
 * saves. It also checks how its rows and captions are laid out and coloured, and how the mouse,
 * keys and a window manager that places windows itself move it or open its menu. Further tests
 * cover what a screen reader hears, and when closing shows a balloon, minimises the window or ends
 * the program. The fixture owns one settings file, one hook record and the window, and builds the
 * window through the shared support calls. Writes are checked by reading the file back, and one
 * test counts file replacements through inotify.
 */
#include "controls/AccessibleParts.h"
#include "controls/SevenSegmentLabel.h"
#include "fakes/FakeWindowManager.h"
#include "support/MouseEvents.h"
#include "TimeLeftTestSupport.h"
#include "windows/ScaleDimension.h"
#include "windows/TimeLeftLayout.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <sys/inotify.h>
#include <unistd.h>

namespace tessaro {
namespace {

using testing::HookRecord;
using testing::SettingsFile;

// The rectangle the default place, snapping and bringing back are measured against.
QRect workArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The 265 × 85 design size passed through scaleDimension; a first start is expected to give
// exactly this.
QSize designSize() {
    return QSize(scaleDimension(265), scaleDimension(85));
}

using testing::sendMouse;

// A part's centre in screen coordinates, the point the mouse events below are sent at.
QPoint centreOf(const QWidget* part) {
    return part->mapToGlobal(part->rect().center());
}

class TimeLeftWindowTest : public ::testing::Test {
protected:
    // Replaces any window from an earlier call; the new window is built before the old one is
    // destroyed.
    TimeLeftWindow& make() {
        timeLeft_ = testing::makeTimeLeft(file_.ini(), record_);
        return *timeLeft_;
    }

    // The lines are written first, when there are any, so the window reads them as it starts.
    TimeLeftWindow& started(const QByteArray& lines = {}) {
        if (!lines.isEmpty())
            file_.write(lines);
        TimeLeftWindow& timeLeft = make();
        testing::startUp(timeLeft);
        return timeLeft;
    }

    // A missing key reads as 0 on that axis.
    QPoint savedPlace() const {
        return QPoint(file_.read(u"Left").toInt(), file_.read(u"Top").toInt());
    }

    // Declared before timeLeft_, so the window is destroyed first and can still write to the file
    // and call into the record on its way out.
    SettingsFile file_;
    HookRecord record_;
    std::unique_ptr<TimeLeftWindow> timeLeft_;
};

TEST_F(TimeLeftWindowTest, FirstStartPlacesTheWindowBottomRightAndSavesPlaceAndSize) {
    TimeLeftWindow& timeLeft = make();
    timeLeft.setCaptions(QStringLiteral("Next Rest:"), QStringLiteral("Idle Time:"));
    timeLeft.setScreenSnap(false);
    timeLeft.restorePlacement(20);
    // The work area's right and bottom are inclusive, hence the + 1 that puts the window flush
    // with its corner.
    const QPoint expected(workArea().right() + 1 - designSize().width(),
                          workArea().bottom() + 1 - designSize().height());
    EXPECT_EQ(timeLeft.size(), designSize());
    EXPECT_EQ(timeLeft.pos(), expected);
    EXPECT_EQ(savedPlace(), expected) << "the place is saved during start-up";

    timeLeft.showWindow();
    EXPECT_TRUE(timeLeft.isShown());
    EXPECT_EQ(timeLeft.pos(), expected);
    // The settings keep the whole window's size, frame and all.
    EXPECT_EQ(file_.read(u"Width"), QString::number(timeLeft.frameGeometry().width()));
    EXPECT_EQ(file_.read(u"Height"), QString::number(timeLeft.frameGeometry().height()));
    EXPECT_EQ(timeLeft.windowTitle(), QStringLiteral("Tessaro"));
    EXPECT_TRUE(timeLeft.windowFlags().testFlag(Qt::Tool)) << "no taskbar entry";
    EXPECT_TRUE(timeLeft.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(timeLeft.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(timeLeft.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// One start: the settings lines, and the place and size they should give.
struct RestoreCase {
    const char* lines;
    QPoint place; // (-1, -1): the default place for the size
    QSize size;
};

// An unreadable Left or Top gives 0 on that axis. A Width that is present but unreadable gives the
// unscaled 265 × 85, while a missing one gives the scaled design size. 0x12C and $64 are read as
// hexadecimal, 300 and 100, and with no Left and Top the window goes to the default place for its
// size.
TEST_F(TimeLeftWindowTest, SavedPlaceAndSizeComeBackAndUnreadableValuesGiveTheRulesDefaults) {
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
        auto timeLeft = testing::makeTimeLeft(file.ini(), record);
        testing::startUp(*timeLeft);
        const QPoint place = c.place == QPoint(-1, -1)
                                 ? QPoint(workArea().right() + 1 - c.size.width(),
                                          workArea().bottom() + 1 - c.size.height())
                                 : c.place;
        EXPECT_EQ(timeLeft->size(), c.size);
        EXPECT_EQ(timeLeft->pos(), place);
        // What the next start reads back: an empty value is 0 and needs no rewrite.
        const auto nextStart = [&file](const QString& key) {
            EXPECT_TRUE(file.ini().valueExists(QStringLiteral("Settings"), key))
                << key.toStdString();
            return file.ini().readInteger(QStringLiteral("Settings"), key, 0);
        };
        EXPECT_EQ(nextStart(QStringLiteral("Left")), place.x());
        EXPECT_EQ(nextStart(QStringLiteral("Top")), place.y());
    }
}

// Each start reads what the one before wrote, so both must end with a 300 × 120 frame and leave
// the same numbers saved.
TEST_F(TimeLeftWindowTest, ASavedSizeIsTheWholeWindowsAtEveryRestart) {
    file_.write("Left=40\nTop=50\nWidth=300\nHeight=120\n");
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        TimeLeftWindow& timeLeft = make();
        testing::startUp(timeLeft);
        timeLeft.showWindow();
        // The frame is only known once the window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&timeLeft));
        // Once the frame is known, the inside gives up the frame's share of the saved size.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return timeLeft.frameGeometry().size() == QSize(300, 120);
        })) << "the whole window is "
            << timeLeft.frameGeometry().width() << "x" << timeLeft.frameGeometry().height();
        EXPECT_EQ(file_.read(u"Width"), u"300");
        EXPECT_EQ(file_.read(u"Height"), u"120");
        // Ends this start's window, which may write to the file, before the next start reads it.
        timeLeft_.reset();
    }
}

// The rows split 40, 2 and 39 as in the layout rules, and the read-outs open at 020:00 for 20
// minutes and at 000:00, each six digits wide.
TEST_F(TimeLeftWindowTest, IdleRowOnShowsBothRowsWithTheirStartTexts) {
    TimeLeftWindow& timeLeft = started("ShowIdleTime=ON\nWidth=234\nHeight=81\n");
    EXPECT_TRUE(timeLeft.idlePanel->isVisible());
    EXPECT_TRUE(timeLeft.separator->isVisible());
    EXPECT_EQ(timeLeft.workReadout->text(), QStringLiteral("020:00"));
    EXPECT_EQ(timeLeft.idleReadout->text(), QStringLiteral("000:00"));
    EXPECT_EQ(timeLeft.workPanel->geometry(), QRect(0, 0, 234, 40));
    EXPECT_EQ(timeLeft.separator->geometry(), QRect(0, 40, 234, 2));
    EXPECT_EQ(timeLeft.idlePanel->geometry(), QRect(0, 42, 234, 39));
    EXPECT_EQ(timeLeft.labelColumnWidth, timeLeft.widestLabelWidth);
    EXPECT_EQ(timeLeft.workCaption->width(), timeLeft.widestLabelWidth);
    EXPECT_EQ(timeLeft.idleCaption->width(), timeLeft.widestLabelWidth);
    const int margin = scaleDimension(5);
    // The read-out's rectangle is in its holder, so the width loses the caption column and a
    // margin on each side.
    EXPECT_EQ(timeLeft.workReadout->geometry(),
              QRect(margin, margin, 234 - timeLeft.widestLabelWidth - 2 * margin, 40 - 2 * margin));
    EXPECT_EQ(timeLeft.workReadout->mapTo(&timeLeft, QPoint(0, 0)).x(),
              timeLeft.idleReadout->mapTo(&timeLeft, QPoint(0, 0)).x());
    EXPECT_EQ(timeLeft.workReadout->digitCount(), 6);
    EXPECT_EQ(timeLeft.idleReadout->digitCount(), 6);
}

// The column shrinks to the work caption while the idle row is hidden, even though the idle
// caption is wider; both captions are padded with a space each side.
TEST_F(TimeLeftWindowTest, IdleRowOffGivesBothCaptionsTheWorkCaptionsWidth) {
    TimeLeftWindow& timeLeft = make();
    timeLeft.setCaptions(QStringLiteral("Next Rest:"), QStringLiteral("Time spent without input:"));
    timeLeft.restorePlacement(20);
    timeLeft.showWindow();
    ASSERT_GT(timeLeft.idleLabelWidth, timeLeft.nextRestLabelWidth);
    EXPECT_EQ(timeLeft.widestLabelWidth, timeLeft.idleLabelWidth);
    EXPECT_EQ(timeLeft.labelColumnWidth, timeLeft.nextRestLabelWidth);
    EXPECT_EQ(timeLeft.workCaption->width(), timeLeft.nextRestLabelWidth);
    EXPECT_EQ(timeLeft.idleCaption->width(), timeLeft.nextRestLabelWidth);
    EXPECT_EQ(timeLeft.workCaption->text(), QStringLiteral(" Next Rest: "));
    EXPECT_FALSE(timeLeft.idlePanel->isVisible());
    EXPECT_FALSE(timeLeft.separator->isVisible());
    EXPECT_EQ(timeLeft.workPanel->geometry(), timeLeft.rect());

    // The settings dialog's Save lays the window out again for the new setting.
    file_.write("ShowIdleTime=ON\n");
    // resetDisplay reads ShowIdleTime from the file again, restarts the work read-out at the given
    // minutes and the idle one at zero, and widens the column to the idle caption.
    timeLeft.resetDisplay(5);
    EXPECT_EQ(timeLeft.workReadout->text(), QStringLiteral("005:00"));
    EXPECT_EQ(timeLeft.idleReadout->text(), QStringLiteral("000:00"));
    EXPECT_TRUE(timeLeft.idlePanel->isVisible());
    EXPECT_EQ(timeLeft.workCaption->width(), timeLeft.idleLabelWidth);

    timeLeft.setIdleText(QStringLiteral("001:07"));
    // A blank value hides the row again. The idle read-out then keeps its text, and 1000 minutes
    // takes a fourth minute digit.
    file_.write("ShowIdleTime=  \n");
    timeLeft.resetDisplay(1000);
    EXPECT_EQ(timeLeft.workReadout->text(), QStringLiteral("1000:00"));
    EXPECT_EQ(timeLeft.idleReadout->text(), QStringLiteral("001:07"))
        << "the idle read-out keeps its text";
    EXPECT_FALSE(timeLeft.idlePanel->isVisible());
}

TEST_F(TimeLeftWindowTest, NarrowingHidesTheCaptionsAndWideningShowsThem) {
    TimeLeftWindow& timeLeft = started();
    // captionLimit, given the column width and the screen's density, is the narrowest width that
    // still shows captions; one pixel less gives the whole row to the holder.
    const int limit = captionLimit(timeLeft.labelColumnWidth, screenDpi());
    timeLeft.resize(limit - 1, 85);
    EXPECT_FALSE(timeLeft.workCaption->isVisible());
    EXPECT_EQ(timeLeft.workReadoutHolder->geometry(), QRect(0, 0, limit - 1, 85));
    EXPECT_EQ(file_.read(u"Width"), QString::number(timeLeft.frameGeometry().width()))
        << "every resize is saved";

    timeLeft.resize(limit, 85);
    EXPECT_TRUE(timeLeft.workCaption->isVisible());
    EXPECT_EQ(timeLeft.workReadoutHolder->x(), timeLeft.labelColumnWidth);

    timeLeft.resize(10, 85);
    EXPECT_EQ(timeLeft.width(), scaleDimension(100)) << "the narrowest the window goes";
}

// The work read-out's 60 gives a thickness of 3, which the idle read-out takes as well. A client
// under 40 plus the margins high leaves the work read-out under 20, so the floor of 2 applies.
TEST_F(TimeLeftWindowTest, BothReadoutsTakeTheThicknessOfTheWorkReadout) {
    TimeLeftWindow& timeLeft = started("ShowIdleTime=ON\n");
    const int margin = scaleDimension(5);
    // A work row of 70 with the idle row: the client is twice that.
    timeLeft.resize(timeLeft.labelColumnWidth + 140 + 2 * margin, 2 * (60 + 2 * margin));
    ASSERT_EQ(timeLeft.workReadout->size(), QSize(140, 60));
    EXPECT_EQ(timeLeft.workReadout->thickness(), 3);
    EXPECT_EQ(timeLeft.idleReadout->thickness(), 3);
    timeLeft.resize(timeLeft.labelColumnWidth + 140 + 2 * margin, 19 + 2 * margin);
    EXPECT_EQ(timeLeft.workReadout->thickness(), 2);
}

// For each part the cursor is put somewhere other than the press point. The menu opens once, at
// the cursor as read back, not where the button went down, and moving with the right button held
// moves nothing.
TEST_F(TimeLeftWindowTest, TheRightButtonOpensTheMenuAtTheCursorAndDragsNothing) {
    TimeLeftWindow& timeLeft = started("ShowIdleTime=ON\n");
    const std::pair<const char*, QWidget*> parts[] = {
        {"work read-out", timeLeft.workReadout},
        {"idle read-out", timeLeft.idleReadout},
        {"idle caption", timeLeft.idleCaption},
        {"window", &timeLeft},
    };
    for (const auto& [name, part] : parts) {
        SCOPED_TRACE(name);
        record_.menus.clear();
        const QPoint before = timeLeft.pos();
        QCursor::setPos(before + QPoint(7, 9));
        const QPoint at = centreOf(part);
        sendMouse(part, QEvent::MouseButtonPress, Qt::RightButton, at);
        sendMouse(part, QEvent::MouseMove, Qt::RightButton, at + QPoint(40, 30));
        sendMouse(part, QEvent::MouseButtonRelease, Qt::RightButton, at + QPoint(40, 30));
        ASSERT_EQ(record_.menus.size(), 1);
        EXPECT_EQ(record_.menus.front(), QCursor::pos());
        EXPECT_EQ(timeLeft.pos(), before);
    }
}

// The keyboard's way to the menu: it opens over the middle of the window, wherever the pointer
// is; other keys, and F10 without Shift, open nothing.
TEST_F(TimeLeftWindowTest, TheMenuKeyOrShiftF10OpensTheMenuOverTheWindow) {
    TimeLeftWindow& timeLeft = started();
    timeLeft.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&timeLeft));
    QCursor::setPos(timeLeft.pos() + QPoint(-50, -50));
    // The middle of the client area in screen coordinates.
    const QPoint middle = timeLeft.mapToGlobal(QPoint(timeLeft.width() / 2, timeLeft.height() / 2));
    const std::tuple<const char*, Qt::Key, Qt::KeyboardModifiers, bool> keys[] = {
        {"Menu", Qt::Key_Menu, Qt::NoModifier, true},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, true},
        {"F10", Qt::Key_F10, Qt::NoModifier, false},
        {"Space", Qt::Key_Space, Qt::NoModifier, false},
    };
    for (const auto& [name, key, modifiers, opens] : keys) {
        SCOPED_TRACE(name);
        record_.menus.clear();
        QTest::keyClick(&timeLeft, key, modifiers);
        // Each key that opens the menu does so exactly once.
        EXPECT_EQ(record_.menus, opens ? QList<QPoint>{middle} : QList<QPoint>{});
    }
}

// A screen reader hears the window by the time left in words, as the controller tells it, and
// each read-out by its caption and the text it shows; the read-outs' texts, which change every
// second, are never announced.
TEST_F(TimeLeftWindowTest, ScreenReadersHearTheTimeLeftInWordsOnlyWhenTheWordsChange) {
    TimeLeftWindow& timeLeft = started("ShowIdleTime=ON\n");
    timeLeft.announceTimeLeft(QStringLiteral("Next rest in 20 minutes"));
    // Ten seconds of updates; the last leaves 019:50 and, 59 - 50 = 9 padded to two digits,
    // 000:09.
    for (int second = 59; second >= 50; --second) {
        timeLeft.setWorkText(QStringLiteral("019:%1").arg(second));
        timeLeft.setIdleText(QStringLiteral("000:%1").arg(59 - second, 2, 10, QChar(u'0')));
    }
    // A change of name is what a reader announces: the read-outs' new texts change none.
    EXPECT_EQ(spokenName(&timeLeft), u"Next rest in 20 minutes");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&timeLeft)->role(), QAccessible::Window);
    EXPECT_EQ(timeLeft.workReadout->accessibleName(), u"Next Rest:");
    EXPECT_EQ(timeLeft.idleReadout->accessibleName(), u"Idle Time:");
    // Asked, a reader gets each read-out with its caption and what it shows now.
    EXPECT_EQ(spokenName(timeLeft.workReadout), u"Next Rest: 019:50");
    EXPECT_EQ(spokenName(timeLeft.idleReadout), u"Idle Time: 000:09");

    // Why the count rests is the window's description.
    timeLeft.setRestNote(QStringLiteral("Paused until 13:00"));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&timeLeft);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Description), u"Paused until 13:00");
}

TEST_F(TimeLeftWindowTest, UnderAManagerThatPlacesWindowsItselfTheWindowAsksItForEveryPlace) {
    // Sway takes no place from the window: the saved place is asked for once sway has taken the
    // window on, and so is every step of a drag, each from the place asked for last; the
    // window does not move itself, and writes nothing before the manager reports a place.
    file_.write("Left=200\nTop=150\n");
    // The fake's record is shared, so the test can read what was asked of the manager and flip
    // takenOn while the window holds the fake.
    auto manager = std::make_shared<testing::FakeWindowManager::Record>();
    TimeLeftWindow timeLeft(
        TimeLeftServices{
            file_.ini(), QStringLiteral("Tessaro"), QStringLiteral("QUELIMA - Tessaro"), {}},
        std::make_unique<testing::NoActiveWindow>(),
        std::make_unique<testing::FakeWindowManager>(manager));
    testing::startUp(timeLeft);
    const QPoint saved(200, 150);
    // Gives any early request 200 ms of events to show up.
    QTest::qWait(200);
    EXPECT_TRUE(manager->framesMoved.isEmpty()) << "asked before the manager took the window on";
    EXPECT_EQ(manager->focusAccepted, 0) << "focus taken before the manager took the window on";
    manager->takenOn = true;
    // Once the window is taken on, the saved place is asked for within two seconds, exactly once,
    // and focus is accepted once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->framesMoved.isEmpty(); }, 2000));
    EXPECT_EQ(manager->framesMoved, QList<QPoint>{saved});
    EXPECT_EQ(manager->focusAccepted, 1);

    // The fake never moves the window, so its position should not change through the drag.
    const QPoint inside = timeLeft.pos();
    const QPoint grip = centreOf(timeLeft.workReadout);
    sendMouse(timeLeft.workReadout, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    sendMouse(timeLeft.workReadout, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(30, 20));
    sendMouse(timeLeft.workReadout, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(25, -10));
    sendMouse(timeLeft.workReadout, QEvent::MouseButtonRelease, Qt::LeftButton,
              grip + QPoint(25, -10));
    // Each step is asked for at the saved place plus the mouse's offset from the grip.
    EXPECT_EQ(manager->framesMoved,
              (QList<QPoint>{saved, saved + QPoint(30, 20), saved + QPoint(25, -10)}));
    EXPECT_EQ(timeLeft.pos(), inside) << "the window moved itself";
    // The file still holds the start place, since the manager never reported a new one.
    EXPECT_EQ(savedPlace(), saved);
}

// The middle button drags like the left, and the strip between the rows and the bare window drag
// too.
TEST_F(TimeLeftWindowTest, ADragFromAnyPartMovesByTheMouseDisplacementAndSavesWhereItEnds) {
    TimeLeftWindow& timeLeft = started("ShowIdleTime=ON\nLeft=200\nTop=150\n");
    const std::tuple<const char*, QWidget*, Qt::MouseButton> drags[] = {
        {"work read-out, left button", timeLeft.workReadout, Qt::LeftButton},
        {"work caption, middle button", timeLeft.workCaption, Qt::MiddleButton},
        {"separator strip", timeLeft.separator, Qt::LeftButton},
        {"window", &timeLeft, Qt::LeftButton},
    };
    for (const auto& [name, part, button] : drags) {
        SCOPED_TRACE(name);
        const QPoint start = timeLeft.pos();
        const QPoint grip = centreOf(part);
        sendMouse(part, QEvent::MouseButtonPress, button, grip);
        sendMouse(part, QEvent::MouseMove, button, grip + QPoint(30, 20));
        EXPECT_EQ(timeLeft.pos(), start + QPoint(30, 20));
        sendMouse(part, QEvent::MouseMove, button, grip + QPoint(25, -10));
        EXPECT_EQ(timeLeft.pos(), start + QPoint(25, -10));
        EXPECT_EQ(savedPlace(), start) << "nothing is written while the drag goes on";
        sendMouse(part, QEvent::MouseButtonRelease, button, grip + QPoint(25, -10));
        EXPECT_EQ(savedPlace(), timeLeft.pos());
        sendMouse(part, QEvent::MouseMove, Qt::NoButton, grip + QPoint(90, 90));
        EXPECT_EQ(timeLeft.pos(), start + QPoint(25, -10)) << "the release ends the drag";
    }
    EXPECT_TRUE(record_.menus.isEmpty());
}

// Counts the times a file is replaced whole (a new file renamed over it), as the kernel saw it.
class ReplaceCounter {
public:
    // Watches the folder rather than the file, since a file replaced by a rename is a new inode
    // that a watch on the old one would not follow.
    explicit ReplaceCounter(const QString& fileName)
        : folder_(QFile::encodeName(QFileInfo(fileName).absolutePath())),
          name_(QFile::encodeName(QFileInfo(fileName).fileName())),
          fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, folder_.constData(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    }
    ~ReplaceCounter() { ::close(fd_); }

    // Replaces and writes in place of the file since the last call.
    int count() {
        int replaces = 0;
        // Aligned for inotify_event, whose records are read in place out of this buffer.
        alignas(inotify_event) char buffer[4096];
        ssize_t length = 0;
        // The descriptor is non-blocking, so read fails once the queue is empty and the loop ends;
        // with nothing queued the count is 0.
        while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // A rename onto the name and a close after writing both count. The name field is
                // nul-padded, so the comparison stops at the name's end.
                if (event->len > 0 && name_ == event->name)
                    ++replaces;
                // Each record is the fixed header followed by len bytes of name.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return replaces;
    }

private:
    QByteArray folder_;
    QByteArray name_;
    int fd_;
};

// Forty steps write nothing. The release writes Left and Top together: 200 + 40 = 240 and 150 + 40
// / 2 = 170.
TEST_F(TimeLeftWindowTest, ALongDragWritesTheSettingsOnceWhenItEnds) {
    TimeLeftWindow& timeLeft = started("Left=200\nTop=150\n");
    ReplaceCounter replaces(file_.ini().fileName());
    const QPoint grip = centreOf(timeLeft.workReadout);
    sendMouse(timeLeft.workReadout, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    for (int step = 1; step <= 40; ++step)
        sendMouse(timeLeft.workReadout, QEvent::MouseMove, Qt::LeftButton,
                  grip + QPoint(step, step / 2));
    EXPECT_EQ(replaces.count(), 0);
    sendMouse(timeLeft.workReadout, QEvent::MouseButtonRelease, Qt::LeftButton,
              grip + QPoint(40, 20));
    EXPECT_EQ(replaces.count(), 1) << "Left and Top in one replace";
    EXPECT_EQ(savedPlace(), QPoint(240, 170));
}

// The drag is never released, and destroying the window writes where it ended: 200 - 30 = 170 and
// 150 + 12 = 162.
TEST_F(TimeLeftWindowTest, APlaceNotYetWrittenIsWrittenWhenTheProgramEnds) {
    TimeLeftWindow& timeLeft = started("Left=200\nTop=150\n");
    const QPoint grip = centreOf(timeLeft.workReadout);
    sendMouse(timeLeft.workReadout, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    sendMouse(timeLeft.workReadout, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(-30, 12));
    ASSERT_EQ(savedPlace(), QPoint(200, 150));
    timeLeft_.reset();
    EXPECT_EQ(savedPlace(), QPoint(170, 162));
}

TEST_F(TimeLeftWindowTest, AfterTheResetBeforeARestartNothingIsWrittenAnyMore) {
    TimeLeftWindow& timeLeft = started("Left=200\nTop=150\n");
    const QPoint grip = centreOf(timeLeft.workReadout);
    sendMouse(timeLeft.workReadout, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    sendMouse(timeLeft.workReadout, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(-30, 12));
    // Reset to Defaults has removed the file; the next start must find none.
    timeLeft.stopSavingSize();
    ASSERT_TRUE(QFile::remove(file_.ini().fileName()));
    sendMouse(timeLeft.workReadout, QEvent::MouseButtonRelease, Qt::LeftButton,
              grip + QPoint(-30, 12));
    // Neither the release, nor a resize after stopSavingSize, nor destroying the window may create
    // the file again.
    timeLeft.resize(300, 120);
    timeLeft_.reset();
    EXPECT_FALSE(QFile::exists(file_.ini().fileName()));
}

// Whether snapping is on, and how far right of the work area's left edge the drag asks for.
struct SnapDragCase {
    bool snap;
    int distance;
    int expectedLeft; // from the work area's left edge
};

TEST_F(TimeLeftWindowTest, EveryDragStepSnapsToTheWorkAreaWhenSnappingIsOn) {
    const SnapDragCase cases[] = {{true, 9, 0}, {true, 10, 10}, {false, 9, 9}, {false, 3, 3}};
    for (const SnapDragCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "snap " << c.snap << ", " << c.distance << " away");
        SettingsFile file;
        file.write("Left=200\nTop=150\n");
        HookRecord record;
        auto timeLeft = testing::makeTimeLeft(file.ini(), record);
        testing::startUp(*timeLeft);
        timeLeft->setScreenSnap(c.snap);
        const QPoint grip = centreOf(timeLeft->workReadout);
        // The window starts at x 200, so this offset takes its left edge to the work area's left
        // plus distance.
        const int step = workArea().left() + c.distance - 200;
        sendMouse(timeLeft->workReadout, QEvent::MouseButtonPress, Qt::LeftButton, grip);
        sendMouse(timeLeft->workReadout, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(step, 0));
        EXPECT_EQ(timeLeft->x(), workArea().left() + c.expectedLeft);
        sendMouse(timeLeft->workReadout, QEvent::MouseButtonRelease, Qt::LeftButton,
                  grip + QPoint(step, 0));
        // The saved Left is the snapped place, not the one the mouse asked for.
        EXPECT_EQ(file.read(u"Left"), QString::number(timeLeft->x()));
    }
}

// The first step asks for 5 from the edge and snaps to 0. Each later step adds to the snapped
// place, not to where the mouse alone would put it: 0 + 9 snaps back to 0 twice, where 5 + 9 and
// 14 + 9 would have got free, and only a step of 10 leaves the edge.
TEST_F(TimeLeftWindowTest, AWindowHeldAtAnEdgeLeavesItOnlyByTenPixelsOrMore) {
    TimeLeftWindow& timeLeft = started("Left=200\nTop=150\n");
    timeLeft.setScreenSnap(true);
    const QPoint grip = centreOf(timeLeft.workReadout);
    QPoint mouse = grip;
    const auto dragBy = [&](int x) {
        mouse += QPoint(x, 0);
        sendMouse(timeLeft.workReadout, QEvent::MouseMove, Qt::LeftButton, mouse);
        return timeLeft.x() - workArea().left();
    };
    sendMouse(timeLeft.workReadout, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    EXPECT_EQ(dragBy(workArea().left() + 5 - 200), 0);
    EXPECT_EQ(dragBy(9), 0) << "each step starts from the snapped place";
    EXPECT_EQ(dragBy(9), 0);
    EXPECT_EQ(dragBy(10), 10);
}

struct BalloonCase {
    const char* lines;
    bool balloon;
};

// The balloon's title is fixed, and its text is the second service string the window was built
// with.
TEST_F(TimeLeftWindowTest, ClosingHidesAndAsksForTheBalloonUnlessNotificationsAreExactlyOff) {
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
        auto timeLeft = testing::makeTimeLeft(file.ini(), record);
        testing::startUp(*timeLeft);
        timeLeft->closeWindow();
        EXPECT_FALSE(timeLeft->isShown());
        ASSERT_EQ(record.balloons.size(), c.balloon ? 1 : 0);
        if (c.balloon) {
            EXPECT_EQ(record.balloons.front().title, QStringLiteral("Still Here"));
            EXPECT_EQ(record.balloons.front().text, QStringLiteral("QUELIMA - Tessaro"));
        }
    }
}

// Qt's own close of the widget or of its native window hides it without a balloon; only
// closeWindow asks for one.
TEST_F(TimeLeftWindowTest, TheProgramClosingItsWindowsOnTheWayOutShowsNoBalloon) {
    TimeLeftWindow& timeLeft = started();
    EXPECT_TRUE(timeLeft.close());
    EXPECT_FALSE(timeLeft.isVisible());
    timeLeft.showWindow();
    ASSERT_NE(timeLeft.windowHandle(), nullptr);
    EXPECT_TRUE(timeLeft.windowHandle()->close());
    EXPECT_FALSE(timeLeft.isVisible());
    EXPECT_TRUE(record_.balloons.isEmpty());
}

// Alt+F4 is the terminate action's shortcut, so the key calls the terminate hook and marks the
// window as terminating.
TEST_F(TimeLeftWindowTest, AltF4EndsTheProgramWithoutBalloon) {
    TimeLeftWindow& timeLeft = started();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&timeLeft));
    EXPECT_EQ(timeLeft.terminateAction->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    QTest::keyClick(&timeLeft, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(record_.terminated);
    EXPECT_TRUE(timeLeft.terminating);
    // Whatever closes the window after that stays quiet.
    timeLeft.closeWindow();
    EXPECT_TRUE(record_.balloons.isEmpty());
}

// Changing a widget's window flags hides it in Qt, so the window must show itself again and keep
// its place and its Tool flag. The 500 ms timer runs only while the hint is on.
TEST_F(TimeLeftWindowTest, StayOnTopSetsTheHintAndRunsTheTimerWithoutLosingTheWindow) {
    TimeLeftWindow& timeLeft = started("Left=200\nTop=150\n");
    timeLeft.setStayOnTop(true);
    EXPECT_TRUE(timeLeft.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(timeLeft.isVisible());
    EXPECT_TRUE(timeLeft.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(timeLeft.pos(), QPoint(200, 150));
    EXPECT_TRUE(timeLeft.stayOnTopTimer.isActive());
    EXPECT_EQ(timeLeft.stayOnTopTimer.interval(), 500);

    timeLeft.setStayOnTop(false);
    EXPECT_FALSE(timeLeft.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(timeLeft.isVisible());
    EXPECT_FALSE(timeLeft.stayOnTopTimer.isActive());

    timeLeft.closeWindow();
    timeLeft.setStayOnTop(true);
    EXPECT_FALSE(timeLeft.isVisible()) << "switching it on does not show a hidden window";
}

// Off paints red and on paints (255, 255, 128) on the window, both panels and both captions; the
// read-out holder and the read-out's own colour stay black either way.
TEST_F(TimeLeftWindowTest, CountingColoursPaintTheWindowRowsAndCaptions) {
    TimeLeftWindow& timeLeft = started("ShowIdleTime=ON\n");
    const std::pair<bool, QColor> cases[] = {{false, QColor(255, 0, 0)},
                                             {true, QColor(255, 255, 128)}};
    for (const auto& [enabled, colour] : cases) {
        timeLeft.setCountingColours(enabled);
        for (const QWidget* part : {static_cast<QWidget*>(&timeLeft), timeLeft.workPanel,
                                    timeLeft.idlePanel, static_cast<QWidget*>(timeLeft.workCaption),
                                    static_cast<QWidget*>(timeLeft.idleCaption)}) {
            EXPECT_EQ(part->palette().color(QPalette::Window), colour) << enabled;
        }
        EXPECT_EQ(timeLeft.workReadoutHolder->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(timeLeft.workReadout->color(), QColor(Qt::black));
    }
}

// clRed is read as a colour, and the unreadable off colour falls back to (5, 5, 5).
TEST_F(TimeLeftWindowTest, ReadoutsTakeTheirColoursFromTheSettings) {
    TimeLeftWindow& timeLeft = started("7SegmentOn=clRed\n7SegmentOff=not a colour\n");
    for (const SevenSegmentLabel* readout : {timeLeft.workReadout, timeLeft.idleReadout}) {
        EXPECT_EQ(readout->colorOn(), QColor(255, 0, 0));
        EXPECT_EQ(readout->colorOff(), QColor(5, 5, 5));
        EXPECT_EQ(readout->color(), QColor(Qt::black));
    }
}

// What the settings dialog asks of the window: both read-outs recoloured, a minimum height
// that never shrinks a taller window, and no more size writes once a restart is under way.
TEST_F(TimeLeftWindowTest, TheSettingsDialogsCallsReachBothReadoutsAndTheSize) {
    TimeLeftWindow& timeLeft = started();
    timeLeft.setSegmentColours(QColor(1, 2, 3), QColor(4, 5, 6));
    EXPECT_EQ(timeLeft.segmentColourOn(), QColor(1, 2, 3));
    EXPECT_EQ(timeLeft.segmentColourOff(), QColor(4, 5, 6));
    EXPECT_EQ(timeLeft.idleReadout->colorOn(), QColor(1, 2, 3));
    EXPECT_EQ(timeLeft.idleReadout->colorOff(), QColor(4, 5, 6));

    const int start = timeLeft.height();
    timeLeft.ensureHeightAtLeast(start + 15);
    EXPECT_EQ(timeLeft.height(), start + 15);
    // The saved Height is the whole window's, so the client's height plus the frame's share.
    const int frameHeight = timeLeft.frameGeometry().height() - timeLeft.height();
    EXPECT_EQ(file_.read(u"Height"), QString::number(start + 15 + frameHeight));
    timeLeft.ensureHeightAtLeast(start);
    EXPECT_EQ(timeLeft.height(), start + 15);

    // After stopSavingSize a resize writes nothing, so Height keeps its last value.
    timeLeft.stopSavingSize();
    timeLeft.resize(timeLeft.width() + 20, timeLeft.height() + 20);
    EXPECT_EQ(file_.read(u"Height"), QString::number(start + 15 + frameHeight));
    EXPECT_NE(file_.read(u"Width"), QString::number(timeLeft.width()));
}

// 99 pixels short of the desktop's right and bottom edges lies within the band that showWindow
// brings back to the work area's corner. restorePlacement alone keeps the place, since part of the
// window is still on the desktop.
TEST_F(TimeLeftWindowTest, ShowWindowBringsBackAWindowBeyondTheRightAndBottomEdges) {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const int beyondRight = desktop.right() + 1 - 99;
    const int beyondBottom = desktop.bottom() + 1 - 99;
    file_.write(QStringLiteral("Left=%1\nTop=%2\n").arg(beyondRight).arg(beyondBottom).toUtf8());
    TimeLeftWindow& timeLeft = make();
    timeLeft.setCaptions(QStringLiteral("Next Rest:"), QStringLiteral("Idle Time:"));
    timeLeft.restorePlacement(20);
    ASSERT_EQ(timeLeft.pos(), QPoint(beyondRight, beyondBottom));
    timeLeft.showWindow();
    const QPoint back(workArea().right() + 1 - timeLeft.width(),
                      workArea().bottom() + 1 - timeLeft.height());
    EXPECT_EQ(timeLeft.pos(), back);
    EXPECT_EQ(savedPlace(), back);
    EXPECT_TRUE(timeLeft.isVisible());

    timeLeft.closeWindow();
    timeLeft.move(-150, -150);
    timeLeft.showWindow();
    EXPECT_EQ(timeLeft.pos(), QPoint(-150, -150)) << "off the left and top it stays";
}

// A place just past the desktop's right or bottom edge, or far off, goes back to the work area's
// bottom-right corner. The rows that stay put leave some of the window on the desktop.
TEST_F(TimeLeftWindowTest, AtStartASavedPlaceOffEveryMonitorComesBackToTheCorner) {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    struct Case {
        QPoint saved;
        bool staysPut;
    };
    const Case cases[] = {
        {QPoint(-5000, -5000), false},
        {QPoint(desktop.right() + 1, 100), false},
        {QPoint(100, desktop.bottom() + 1), false},
        {QPoint(-200, -60), true}, // a corner still on the screen
        {QPoint(desktop.right() - 10, desktop.bottom() - 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.saved.x()).arg(c.saved.y()).toStdString());
        SettingsFile file;
        file.write(QStringLiteral("Left=%1\nTop=%2\n").arg(c.saved.x()).arg(c.saved.y()).toUtf8());
        HookRecord record;
        auto timeLeft = testing::makeTimeLeft(file.ini(), record);
        timeLeft->setCaptions(QStringLiteral("Next Rest:"), QStringLiteral("Idle Time:"));
        timeLeft->restorePlacement(20);
        const QPoint corner(workArea().right() + 1 - timeLeft->width(),
                            workArea().bottom() + 1 - timeLeft->height());
        EXPECT_EQ(timeLeft->pos(), c.staysPut ? c.saved : corner);
    }
}

// With no tray, closeWindow minimises rather than hides and asks for no balloon, and showWindow
// restores the window.
TEST_F(TimeLeftWindowTest, WithoutATrayClosingMinimisesAndShowWindowRestores) {
    TimeLeftWindow& timeLeft = started();
    timeLeft.setTrayAvailable(false);
    timeLeft.closeWindow();
    EXPECT_TRUE(timeLeft.isMinimized());
    EXPECT_FALSE(timeLeft.isShown()) << "a minimised window counts as not shown";
    EXPECT_TRUE(record_.balloons.isEmpty()) << "no tray, no balloon";
    timeLeft.showWindow();
    EXPECT_FALSE(timeLeft.isMinimized());
    EXPECT_TRUE(timeLeft.isShown());
}

// The folder does not exist, so every write fails, yet dragging, the save on release and resizing
// go on, and the layout still follows the new size.
TEST_F(TimeLeftWindowTest, SettingsThatCannotBeWrittenDoNotStopTheWindow) {
    IniFile unwritable(QStringLiteral("/nonexistent-folder/for/tessaro/settings.ini"));
    auto timeLeft = testing::makeTimeLeft(unwritable, record_);
    testing::startUp(*timeLeft);
    const QPoint start = timeLeft->pos();
    const QPoint grip = centreOf(timeLeft->workReadout);
    sendMouse(timeLeft->workReadout, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    sendMouse(timeLeft->workReadout, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(-40, -30));
    sendMouse(timeLeft->workReadout, QEvent::MouseButtonRelease, Qt::LeftButton,
              grip + QPoint(-40, -30));
    EXPECT_EQ(timeLeft->pos(), start + QPoint(-40, -30));
    timeLeft->resize(300, 100);
    EXPECT_EQ(timeLeft->workPanel->width(), 300);
}

} // namespace
} // namespace tessaro
