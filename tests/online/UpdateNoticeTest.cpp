/*
 * Drives the update notice popup through real widgets and synthetic events: the texts it shows,
 * where it sits, how its link, close button, keyboard, countdown, dragging and hover behave, and
 * whether any translation clips a caption. makeNotice builds a notice whose opener callback only
 * records URLs in opened, so following the link launches nothing and the tests compare opened with
 * what they expect. send delivers mouse events straight to a child widget, so presses, moves and
 * releases can be placed anywhere without moving the real pointer.
 */
#include "online/UpdateNotice.h"

#include "platform/desktop/Fonts.h"
#include "support/CaptionClipping.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace tessaro {
namespace {

using testing::waitUntil;

class UpdateNoticeTest : public ::testing::Test {
protected:
    std::unique_ptr<UpdateNotice> makeNotice(
        const QString& downloadUrl, std::function<QString(const QString&)> translate =
                                        [](const QString& text) { return text; }) {
        auto notice = std::make_unique<UpdateNotice>(UpdateNoticeServices{
            u"Tessaro"_qs, u"1.9"_qs, downloadUrl, u"www.quelima.example:8080"_qs,
            std::move(translate), [this](const QUrl& url) { opened << url; }});
        // The notice shows itself from its constructor; no show() is called, and being shown can
        // take a turn of the event loop.
        EXPECT_TRUE(waitUntil([&] { return notice->isVisible(); }));
        return notice;
    }
    static void send(QWidget* target, QEvent::Type type, Qt::MouseButton button,
                     const QPoint& global) {
        // The local position is derived from the global one for the target widget; on release no
        // button is still held, on press and move the given button is.
        QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QList<QUrl> opened;
};

TEST_F(UpdateNoticeTest, ShowsItselfTopRightWithTheTranslatedTexts) {
    const auto notice =
        makeNotice({}, [](const QString& text) { return u"\u00bb"_qs + text + u"\u00ab"_qs; });
    // Only the fixed phrases pass through translate; the app name and version are appended to the
    // link text untranslated.
    EXPECT_EQ(notice->titleCaption->text(), u"\u00bbUPDATE AVAILABLE\u00ab"_qs);
    EXPECT_EQ(notice->downloadLink->text(), u"\u00bbClick to download\u00ab Tessaro 1.9"_qs);
    // The width reaches 320 only after layout, so the test waits before reading the geometry.
    ASSERT_TRUE(waitUntil([&] { return notice->width() == 320; }));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // 5 px from the top and right edges: on a 1920-wide screen at x 0 the notice starts at x 1595.
    EXPECT_EQ(notice->geometry(),
              QRect(screen.x() + screen.width() - 320 - 5, screen.y() + 5, 320, 68));
}

TEST_F(UpdateNoticeTest, TheLinkOpensTheDownloadPageOrTheSiteAndCloses) {
    for (const auto& [url, expected] :
         {std::pair{u"https://www.quelima.example/get/"_qs, u"https://www.quelima.example/get/"_qs},
          std::pair{QString(), u"http://www.quelima.example:8080"_qs}}) {
        opened.clear();
        const auto notice = makeNotice(url);
        const QPoint centre =
            notice->downloadLink->mapToGlobal(notice->downloadLink->rect().center());
        // A press and a release at the same point make a click; the test further down shows that a
        // release away from the link opens nothing.
        send(notice->downloadLink, QEvent::MouseButtonPress, Qt::LeftButton, centre);
        send(notice->downloadLink, QEvent::MouseButtonRelease, Qt::LeftButton, centre);
        EXPECT_EQ(opened, QList<QUrl>{QUrl(expected)});
        EXPECT_FALSE(notice->isVisible());
    }
}

TEST_F(UpdateNoticeTest, TheCloseButtonClosesWithoutOpeningAnything) {
    const auto notice = makeNotice({});
    notice->closeButton->click();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(opened.isEmpty());
}

// From the keyboard: Tab reaches the link, Enter or Space follows it, Escape closes the notice
// as its close button does; a screen reader hears the close button by name.
TEST_F(UpdateNoticeTest, TheKeyboardFollowsTheLinkOrClosesAndTheCloseButtonHasAName) {
    const auto notice = makeNotice(u"https://www.quelima.example/get/"_qs,
                                   [](const QString& text) { return u'<' + text + u'>'; });
    // The close button's accessible name passes through translate, here wrapped in angle brackets.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notice->closeButton)->text(QAccessible::Name),
              u"<Close>"_qs);
    EXPECT_NE(notice->downloadLink->focusPolicy() & Qt::TabFocus, 0);
    QTest::keyClick(notice->downloadLink, Qt::Key_Return);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://www.quelima.example/get/"_qs)});

    opened.clear();
    const auto second = makeNotice(u"https://www.quelima.example/get/"_qs);
    // Escape is sent to the notice itself, not to a child, and the hiding may come a turn later,
    // hence the wait.
    QTest::keyClick(second.get(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !second->isVisible(); }));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UpdateNoticeTest, ClosesItselfOnTheEleventhSecond) {
    const auto notice = makeNotice({});
    // countDown is called directly rather than waiting on countdownTimer, so ten ticks take no
    // real time.
    for (int second = 1; second <= 10; ++second)
        notice->countDown();
    // Lets any deferred close happen, so the visibility check really shows that ten ticks were not
    // enough.
    testing::spinFor(300);
    EXPECT_TRUE(notice->isVisible());
    notice->countDown();
    EXPECT_TRUE(waitUntil([&] { return !notice->isVisible(); }, 2000));
    // Closing also stops the timer, so no further ticks arrive after the notice is hidden.
    EXPECT_FALSE(notice->countdownTimer.isActive());
}

TEST_F(UpdateNoticeTest, DragsByTheTitleButNotWithTheRightButton) {
    const auto notice = makeNotice({});
    ASSERT_TRUE(waitUntil([&] { return notice->width() == 320; }));
    const QPoint start = notice->pos();
    const QPoint grip = notice->titleCaption->mapToGlobal(notice->titleCaption->rect().center());

    send(notice->titleCaption, QEvent::MouseButtonPress, Qt::RightButton, grip);
    // A move with the right button held must not drag; only a press with the left button on the
    // title starts a drag.
    send(notice->titleCaption, QEvent::MouseMove, Qt::RightButton, grip + QPoint(-40, 30));
    send(notice->titleCaption, QEvent::MouseButtonRelease, Qt::RightButton, grip + QPoint(-40, 30));
    EXPECT_EQ(notice->pos(), start);

    send(notice->titleCaption, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    send(notice->titleCaption, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(-40, 30));
    send(notice->titleCaption, QEvent::MouseButtonRelease, Qt::LeftButton, grip + QPoint(-40, 30));
    // The window moves by exactly the pointer's offset of -40, 30.
    EXPECT_EQ(notice->pos(), start + QPoint(-40, 30));
}

TEST_F(UpdateNoticeTest, PressingOnTheLinkNeverDragsAndReleasingAwayFromItOpensNothing) {
    const auto notice = makeNotice({});
    ASSERT_TRUE(waitUntil([&] { return notice->width() == 320; }));
    const QPoint start = notice->pos();
    const QPoint onLink = notice->downloadLink->mapToGlobal(notice->downloadLink->rect().center());
    const QPoint away = onLink + QPoint(-200, 150);

    send(notice->downloadLink, QEvent::MouseButtonPress, Qt::LeftButton, onLink);
    // The pointer moves 200 px left and 150 down from the link while the button is held, yet the
    // notice stays where it was.
    send(notice->downloadLink, QEvent::MouseMove, Qt::LeftButton, away);
    EXPECT_EQ(notice->pos(), start);
    send(notice->downloadLink, QEvent::MouseButtonRelease, Qt::LeftButton, away);
    EXPECT_EQ(notice->pos(), start);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(notice->isVisible());
}

TEST_F(UpdateNoticeTest, TheLinkTakesTheHighlightColourWhileThePointerIsOverIt) {
    const auto notice = makeNotice({});
    ASSERT_TRUE(waitUntil([&] { return notice->width() == 320; }));
    const QColor normal = notice->downloadLink->palette().color(QPalette::WindowText);
    const QColor highlight = notice->palette().color(QPalette::Highlight);
    // If the two colours were equal, the hover change could not be seen and the test would prove
    // nothing.
    ASSERT_NE(normal, highlight);

    // Moves the real pointer, so the enter and leave events come from the window system, and
    // waitUntil allows up to a second for them.
    QCursor::setPos(notice->downloadLink->mapToGlobal(notice->downloadLink->rect().center()));
    EXPECT_TRUE(waitUntil(
        [&] { return notice->downloadLink->palette().color(QPalette::WindowText) == highlight; },
        1000));
    // A point 50 px to the left of the notice's left edge is outside it, so the link must go back
    // to its normal colour.
    QCursor::setPos(notice->mapToGlobal(QPoint(-50, -50)) + QPoint(0, 200));
    EXPECT_TRUE(waitUntil(
        [&] { return notice->downloadLink->palette().color(QPalette::WindowText) == normal; },
        1000));
}

// Every shipped language, drawn in the design fonts: the title keeps the marks above its
// capitals ("UPDATE VERFÜGBAR", "MISE À JOUR") and the link keeps clear of its box.
TEST_F(UpdateNoticeTest, NoCaptionIsCutOffInAnyShippedLanguage) {
    // Captions are measured in the design fonts, since other fonts would clip them differently.
    platform::loadDesignFonts();
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        const auto notice = makeNotice({}, language.translate);
        ASSERT_TRUE(waitUntil([&] { return notice->width() == 320; }));
        // Lets any pending layout settle before the captions are measured.
        QApplication::processEvents();
        // An empty list means no caption was cut; on failure the language's name is printed.
        EXPECT_EQ(testing::clippedCaptions(*notice), std::vector<std::string>())
            << language.name.toStdString();
    }
}

} // namespace
} // namespace tessaro
