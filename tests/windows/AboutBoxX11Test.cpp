// The about box's rain on a real X server without a window manager: what reaches the screen,
// drawn straight onto the window or through Qt's repaint, must be the picture the box paints
// from, also after the window was covered, unmapped, or had its panels moved.
#include "platform/desktop/PlatformFactory.h"
#include "support/Wait.h"
#include "windows/AboutBox.h"
#include "windows/PopupGuard.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <X11/Xlib.h>

namespace tessaro {
namespace {

// A fixed sequence of varied numbers: drops of every speed and shade, both letters.
class SequenceRandom final : public RainRandom {
public:
    int random(int range) override {
        state_ = state_ * 1103515245u + 12345u;
        return range > 0 ? static_cast<int>((state_ >> 16) % static_cast<unsigned>(range)) : 0;
    }

private:
    unsigned state_ = 7;
};

// Counts the paints the box receives.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

enum class Path { Direct, QtRepaint };

class AboutBoxOnX11 : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
    }

    void TearDown() override {
        if (display_)
            XCloseDisplay(display_);
    }

    std::unique_ptr<AboutBox> shownBox() {
        AboutBoxServices services{
            QStringLiteral("Tessaro"),          QStringLiteral("1.8"),
            QStringLiteral("quelima.example"),  QStringLiteral("/nonexistent/license.txt"),
            [](const QString& t) { return t; }, [](const QUrl&) {},
        };
        AboutBoxDrivers drivers{&rain_, &random_, &guard_, {}};
        if (GetParam() == Path::QtRepaint)
            drivers.blitters = [](quintptr) { return std::unique_ptr<platform::TileBlitter>(); };
        auto box = std::make_unique<AboutBox>(std::move(services), nullptr, std::move(drivers));
        box->move(40, 40);
        box->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        // The test ticks the rain itself, so the screen can be compared between ticks.
        box->rainTimer.stop();
        return box;
    }

    // What the X server shows in the box's window.
    static QImage onScreen(AboutBox& box) {
        return box.screen()
            ->grabWindow(box.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    static QImage painted(AboutBox& box) {
        return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Lets Qt repaint what it has to, then compares the screen with the box's own picture.
    static void expectScreenShowsPicture(AboutBox& box) {
        QImage screen;
        QImage picture;
        tessaro::testing::waitUntil([&] {
            screen = onScreen(box);
            picture = painted(box);
            return screen == picture;
        });
        ASSERT_EQ(screen.size(), picture.size());
        int wrong = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                if (screen.pixel(x, y) != picture.pixel(x, y) && wrong++ == 0)
                    first = QPoint(x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << "first wrong pixel at " << first.x() << ", " << first.y();
    }

    // Pixels of the rain's own area (outside the panel) that are not black.
    static int litRainPixels(AboutBox& box) {
        const QImage picture = painted(box);
        const QRegion rainArea = QRegion(box.rect()) - box.infoPanel->geometry();
        int lit = 0;
        for (const QRect& area : rainArea)
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    lit += (picture.pixel(x, y) & 0xffffff) != 0;
        return lit;
    }

    Display* display_ = nullptr;
    RainState rain_;
    SequenceRandom random_;
    std::uint32_t now_ = 10'000;
    PopupGuard guard_{[this] { return now_; }};
};

TEST_P(AboutBoxOnX11, EveryTickShowsTheRainAsTheBoxPaintsIt) {
    auto box = shownBox();
    PaintCounter counter;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        box->installEventFilter(&counter);
        for (int tick = 0; tick < 10; ++tick) {
            box->tickRain();
            QCoreApplication::processEvents();
        }
        box->removeEventFilter(&counter);
        expectScreenShowsPicture(*box);
    }
    EXPECT_GT(litRainPixels(*box), 500);
    if (GetParam() == Path::Direct) {
        EXPECT_TRUE(box->drawsRainDirectly());
        // Straight onto the window: Qt does not repaint for the rain at all.
        EXPECT_EQ(counter.paints, 0);
    } else {
        EXPECT_FALSE(box->drawsRainDirectly());
        EXPECT_GT(counter.paints, 0);
    }
}

// A white window over the box, or the box taken off the screen, while the rain goes on: when
// the box shows again it shows the rain as it is now, not as it was when it was last painted.
TEST_P(AboutBoxOnX11, WhatWasHiddenShowsTheRainAsItIsNow) {
    const struct {
        const char* name;
        std::function<void(Display*, Window box, Window cover)> hide;
        std::function<void(Display*, Window box, Window cover)> reveal;
    } cases[] = {
        {"covered by another window",
         [](Display* display, Window, Window cover) { XMapRaised(display, cover); },
         [](Display* display, Window, Window cover) { XUnmapWindow(display, cover); }},
        {"unmapped and mapped again",
         [](Display* display, Window box, Window) { XUnmapWindow(display, box); },
         [](Display* display, Window box, Window) { XMapWindow(display, box); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = shownBox();
        const auto window = static_cast<Window>(box->winId());
        for (int tick = 0; tick < 5; ++tick)
            box->tickRain();
        expectScreenShowsPicture(*box);

        const Window cover =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 600, 500, 0,
                                WhitePixel(display_, 0), WhitePixel(display_, 0));
        c.hide(display_, window, cover);
        XSync(display_, False);
        tessaro::testing::spinFor(200);
        for (int tick = 0; tick < 10; ++tick)
            box->tickRain();
        c.reveal(display_, window, cover);
        XSync(display_, False);
        ASSERT_TRUE(tessaro::testing::waitUntil([&] { return box->windowHandle()->isExposed(); }));
        expectScreenShowsPicture(*box);
        // And the rain goes on from there.
        box->tickRain();
        expectScreenShowsPicture(*box);
        XDestroyWindow(display_, cover);
        XSync(display_, False);
    }
}

// The information panel slides away over the hidden picture while the rain falls around both:
// the rain keeps off whatever lies over it at each step, and fills what the panel uncovers.
TEST_P(AboutBoxOnX11, TheRainKeepsOffThePanelsAsTheyMove) {
    auto box = shownBox();
    box->tickRain();
    box->hiddenPicturePanel->show();
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(step);
        for (int i = 0; i < 5; ++i)
            box->slideInfoPanel();
        box->tickRain();
        box->tickRain();
        expectScreenShowsPicture(*box);
    }
    box->coverHiddenPicture();
    box->tickRain();
    expectScreenShowsPicture(*box);
}

INSTANTIATE_TEST_SUITE_P(StraightOntoTheWindowAndThroughQt, AboutBoxOnX11,
                         ::testing::Values(Path::Direct, Path::QtRepaint),
                         [](const ::testing::TestParamInfo<Path>& path) {
                             return path.param == Path::Direct ? "Direct" : "QtRepaint";
                         });

// The blitter alone, on a white window: a tile cut out of a wider picture lands where it is
// drawn with its own pixels, nothing is drawn outside the clip, and a tile it was never given
// draws nothing.
TEST(TileBlitterOnX11, DrawsTilesAndBlackOnlyInsideTheClip) {
    QWidget window;
    window.setFixedSize(64, 48);
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    window.move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto screen = [&] {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    QImage expected(window.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    ASSERT_TRUE(tessaro::testing::waitUntil([&] { return screen() == expected; }));

    const std::unique_ptr<platform::TileBlitter> blitter =
        platform::createTileBlitter(window.winId());
    ASSERT_NE(blitter, nullptr);
    QImage source(20, 12, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 12, y * 20, 200 - x * 5));
    // The 8 x 6 tile at (4, 3) of the picture: its rows lie 20 pixels apart.
    const QRect part(4, 3, 8, 6);
    const auto* first = reinterpret_cast<const quint32*>(source.constScanLine(part.y())) + part.x();
    const int tile = blitter->addTile(first, part.size(), source.bytesPerLine() / 4);
    blitter->clipTo({QRect(0, 0, 64, 24)});
    blitter->drawTile(tile, QPoint(10, 5));
    blitter->drawTile(tile, QPoint(30, 20)); // half below the clip
    blitter->drawTile(tile + 1, QPoint(0, 0));
    blitter->fillBlack(QRect(50, 0, 10, 48));
    blitter->flush();

    {
        QPainter painter(&expected);
        painter.setClipRect(QRect(0, 0, 64, 24));
        painter.drawImage(QPoint(10, 5), source, part);
        painter.drawImage(QPoint(30, 20), source, part);
        painter.fillRect(QRect(50, 0, 10, 48), Qt::black);
    }
    QImage shown;
    tessaro::testing::waitUntil([&] {
        shown = screen();
        return shown == expected;
    });
    EXPECT_EQ(shown, expected);
}

TEST(TileBlitterOnX11, NoWindowNoBlitter) {
    EXPECT_EQ(platform::createTileBlitter(0), nullptr);
    // A window that is gone by the time it is asked about.
    auto window = std::make_unique<QWidget>();
    window->show();
    const WId gone = window->winId();
    window.reset();
    EXPECT_EQ(platform::createTileBlitter(gone), nullptr);
}

} // namespace
} // namespace tessaro
