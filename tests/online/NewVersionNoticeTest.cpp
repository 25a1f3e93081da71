#include "online/NewVersionNotice.h"

#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

namespace tessaro {
namespace {

using testing::waitUntil;

class NewVersionNoticeTest : public ::testing::Test {
protected:
    std::unique_ptr<TNewVer> makeNotice(
        const QString& downloadUrl, std::function<QString(const QString&)> translate =
                                        [](const QString& text) { return text; }) {
        auto notice = std::make_unique<TNewVer>(UpdateNoticeServices{
            u"Tessaro"_qs, u"1.9"_qs, downloadUrl, u"www.quelima.example:8080"_qs,
            std::move(translate), [this](const QUrl& url) { opened << url; }});
        EXPECT_TRUE(waitUntil([&] { return notice->isVisible(); }));
        return notice;
    }
    static void send(QWidget* target, QEvent::Type type, Qt::MouseButton button,
                     const QPoint& global) {
        QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QList<QUrl> opened;
};

TEST_F(NewVersionNoticeTest, ShowsItselfTopRightWithTheTranslatedTexts) {
    const auto notice =
        makeNotice({}, [](const QString& text) { return u"\u00bb"_qs + text + u"\u00ab"_qs; });
    EXPECT_EQ(notice->Label1->text(), u"\u00bbUPDATE AVAILABLE\u00ab"_qs);
    EXPECT_EQ(notice->Label2->text(), u"\u00bbClick to download\u00ab Tessaro 1.9"_qs);
    ASSERT_TRUE(waitUntil([&] { return notice->width() == 320; }));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(notice->geometry(),
              QRect(screen.x() + screen.width() - 320 - 5, screen.y() + 5, 320, 68));
}

TEST_F(NewVersionNoticeTest, TheLinkOpensTheDownloadPageOrTheSiteAndCloses) {
    for (const auto& [url, expected] :
         {std::pair{u"https://www.quelima.example/get/"_qs, u"https://www.quelima.example/get/"_qs},
          std::pair{QString(), u"http://www.quelima.example:8080"_qs}}) {
        opened.clear();
        const auto notice = makeNotice(url);
        const QPoint centre = notice->Label2->mapToGlobal(notice->Label2->rect().center());
        send(notice->Label2, QEvent::MouseButtonPress, Qt::LeftButton, centre);
        send(notice->Label2, QEvent::MouseButtonRelease, Qt::LeftButton, centre);
        EXPECT_EQ(opened, QList<QUrl>{QUrl(expected)});
        EXPECT_FALSE(notice->isVisible());
    }
}

TEST_F(NewVersionNoticeTest, TheCloseButtonClosesWithoutOpeningAnything) {
    const auto notice = makeNotice({});
    notice->Button1->click();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(NewVersionNoticeTest, ClosesItselfOnTheEleventhSecond) {
    const auto notice = makeNotice({});
    for (int second = 1; second <= 10; ++second)
        notice->TimerCloseTimer();
    testing::spinFor(300);
    EXPECT_TRUE(notice->isVisible());
    notice->TimerCloseTimer();
    EXPECT_TRUE(waitUntil([&] { return !notice->isVisible(); }, 2000));
    EXPECT_FALSE(notice->TimerClose.isActive());
}

TEST_F(NewVersionNoticeTest, DragsByTheTitleButNotWithTheRightButton) {
    const auto notice = makeNotice({});
    ASSERT_TRUE(waitUntil([&] { return notice->width() == 320; }));
    const QPoint start = notice->pos();
    const QPoint grip = notice->Label1->mapToGlobal(notice->Label1->rect().center());

    send(notice->Label1, QEvent::MouseButtonPress, Qt::RightButton, grip);
    send(notice->Label1, QEvent::MouseMove, Qt::RightButton, grip + QPoint(-40, 30));
    send(notice->Label1, QEvent::MouseButtonRelease, Qt::RightButton, grip + QPoint(-40, 30));
    EXPECT_EQ(notice->pos(), start);

    send(notice->Label1, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    send(notice->Label1, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(-40, 30));
    send(notice->Label1, QEvent::MouseButtonRelease, Qt::LeftButton, grip + QPoint(-40, 30));
    EXPECT_EQ(notice->pos(), start + QPoint(-40, 30));
}

TEST_F(NewVersionNoticeTest, TheLinkTakesTheHighlightColourWhileThePointerIsOverIt) {
    const auto notice = makeNotice({});
    ASSERT_TRUE(waitUntil([&] { return notice->width() == 320; }));
    const QColor normal = notice->Label2->palette().color(QPalette::WindowText);
    const QColor highlight = notice->palette().color(QPalette::Highlight);
    ASSERT_NE(normal, highlight);

    QCursor::setPos(notice->Label2->mapToGlobal(notice->Label2->rect().center()));
    EXPECT_TRUE(waitUntil(
        [&] { return notice->Label2->palette().color(QPalette::WindowText) == highlight; }, 1000));
    QCursor::setPos(notice->mapToGlobal(QPoint(-50, -50)) + QPoint(0, 200));
    EXPECT_TRUE(waitUntil(
        [&] { return notice->Label2->palette().color(QPalette::WindowText) == normal; }, 1000));
}

} // namespace
} // namespace tessaro
