/*
 * Tests the about box with recorded services and fake drivers. Translation is a function the test
 * picks, and opened addresses are appended to a list instead of being launched. The rain draws on
 * a shared state with a random source that always gives its highest value, and the pop-up guard
 * reads a clock the test sets. Each test builds its box through the fixture, so a setting such as
 * the licence path must be changed before makeBox. Message boxes and pop-up menus may block in
 * their own event loops, so the helpers start a polling timer first and close whatever appears
 * from inside that loop.
 */
#include "windows/AboutBox.h"

#include "platform/desktop/Fonts.h"
#include "support/CaptionClipping.h"
#include "support/MouseEvents.h"
#include "support/Wait.h"
#include "windows/PopupGuard.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace tessaro {
namespace {

// Always the largest number: every drop starts on the grid's last row, slow and at full
// brightness, and every letter is the alphabet's last.
class HighestRandom final : public RainRandom {
public:
    // For a range of 31 this gives 30, the last row of a 31-row grid, which is why the rain tests
    // find drops on row 30; a range of zero or below gives 0.
    int random(int range) override { return range > 0 ? range - 1 : 0; }
};

// What the helper below saw of a message box; seen stays false and the texts stay empty when no
// box was open while the action ran.
struct SeenMessage {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs `action`; a message box it opens is read and closed.
SeenMessage closeMessageOpenedBy(const std::function<void()>& action) {
    SeenMessage seen;
    // The timer must be running before the action, since a modal box may block inside the action's
    // call, and only the timer's ticks, run by that box's event loop, can then read and close it.
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Read before done, which ends the modal loop and lets the action return.
        seen = {true, box->windowTitle(), box->text(), box->icon()};
        box->done(QMessageBox::Ok);
    });
    watcher.start();
    action();
    return seen;
}

// Runs `action`; the pop-up menu it opens is closed. Returns where the menu appeared, or
// nothing when none did.
std::optional<QPoint> closeMenuOpenedBy(const std::function<void()>& action) {
    std::optional<QPoint> at;
    QTimer watcher;
    watcher.setInterval(10);
    // Polls for the active pop-up; closing it lets an action that waits on the menu return, and
    // the position is read before the close.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            at = popup->pos();
            popup->close();
        }
    });
    watcher.start();
    action();
    return at;
}

// Counts the events of one type an object receives.
class EventCounter final : public QObject {
public:
    // The count is held by reference, so the counter must be removed or destroyed before the int
    // it adds to.
    EventCounter(QEvent::Type type, int& count) : type_(type), count_(count) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == type_)
            ++count_;
        // Returning false lets the event go on to the watched object, so counting never changes
        // what the object does.
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

using testing::sendMouse;

// A translate function that wraps each text in brackets, so a caption that went through
// translation shows it: "OK" becomes "[OK]".
QString bracketed(const QString& text) {
    return u'[' + text + u']';
}

class AboutBoxTest : public ::testing::Test {
protected:
    // The box takes the fixture's fields at the moment it is made, so a test that changes
    // licenseFile must do so before calling this.
    std::unique_ptr<AboutBox> makeBox(std::function<QString(const QString&)> translate =
                                          [](const QString& t) { return t; }) {
        // The fields run in order: product name, version, web address, licence path, translate,
        // and the function that opens an address, which here only records it in opened.
        AboutBoxServices services{
            QStringLiteral("Tessaro"),
            QStringLiteral("1.8"),
            QStringLiteral("quelima.example:8080"),
            licenseFile,
            std::move(translate),
            [this](const QUrl& url) { opened.append(url); },
        };
        // The drivers point into the fixture, which outlives every box a test makes, so all boxes
        // of one test share the same rain, random source and guard.
        return std::make_unique<AboutBox>(std::move(services), nullptr,
                                          AboutBoxDrivers{&rain, &random, &guard});
    }

    // Static and void because ASSERT_TRUE may only return from a void function; a failure here
    // ends this helper, not the calling test.
    static void show(AboutBox& box) {
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    QString licenseFile = QStringLiteral("/nonexistent/license.txt");
    QList<QUrl> opened;
    RainState rain;
    HighestRandom random;
    // The time the guard's clock reports; tests set it before a click to place that click at a
    // chosen moment.
    std::uint32_t now = 10'000;
    PopupGuard guard{[this] { return now; }};
};

TEST_F(AboutBoxTest, CreationTranslatesEveryCaptionAndShowsProductAndVersion) {
    // With bracketed, every caption shows whether it was translated; the product line, built from
    // name and version, carries no brackets.
    auto box = makeBox(bracketed);
    EXPECT_EQ(box->windowTitle(), u"[About Tessaro]");
    EXPECT_EQ(box->productCaption->text(), u"Tessaro 1.8");
    EXPECT_EQ(box->okButton->text(), u"[OK]");
    EXPECT_EQ(box->infoButton->text(), u"[Info]");
    QStringList items;
    for (const QAction* action : box->infoMenu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("[Acknowledgements...]"),
                                  QStringLiteral("[How to uninstall...]"),
                                  QStringLiteral("[License...]")}));
    // The web address is shown as it is, not translated.
    EXPECT_EQ(box->siteLink->text(), u"quelima.example:8080");
    EXPECT_EQ(box->siteLink->toolTip(), u"http://quelima.example:8080/");
}

TEST_F(AboutBoxTest, TheCaptionPutsTheProductInPlaceOfTheFirstPercentS) {
    // Only "About %s" is replaced here; "%%" comes out as a single percent sign, and a pattern
    // without %s is kept whole.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"About %s", u"About Tessaro"},
        {u"%s: about", u"Tessaro: about"},
        {u"100%% %s", u"100% Tessaro"},
        {u"About", u"About"},
    };
    for (const auto& [pattern, caption] : cases) {
        const QString translated = QString::fromUtf16(pattern);
        auto box =
            makeBox([&](const QString& text) { return text == u"About %s" ? translated : text; });
        EXPECT_EQ(box->windowTitle(), QString::fromUtf16(caption)) << translated.toStdString();
    }
}

TEST_F(AboutBoxTest, TheWindowHasItsDesignLayoutAndOnlyACloseButton) {
    auto box = makeBox();
    // Equal minimum and maximum sizes fix the box at 446 by 374, so it cannot be resized.
    EXPECT_EQ(box->size(), QSize(446, 374));
    EXPECT_EQ(box->minimumSize(), box->maximumSize());
    const Qt::WindowFlags flags = box->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(box->infoPanel->geometry(), QRect(48, 42, 350, 291));
    // The hidden picture lies centred beneath the information panel.
    EXPECT_FALSE(box->hiddenPicturePanel->isVisibleTo(box.get()));
    EXPECT_EQ(box->hiddenPicturePanel->geometry(), QRect(61, 77, 324, 220));
    EXPECT_EQ(box->logo->pixmap().deviceIndependentSize(), QSizeF(344, 105));
    EXPECT_EQ(box->hiddenPicture->pixmap().deviceIndependentSize(), QSizeF(320, 214));
    EXPECT_FALSE(box->appIcon->pixmap().isNull());
    EXPECT_TRUE(box->siteLink->font().underline());
    EXPECT_EQ(box->siteLink->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(box->siteLink->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutBoxTest, TheRainStartsWithTheBoxAndFallsAroundThePanel) {
    auto box = makeBox();
    EXPECT_EQ(rain.rainAlphabet, u"qeq");
    // 55 columns of 8 pixels and 31 rows of 12, the cell size brightestGreen scans, cover 440 by
    // 372 of the 446 by 374 window.
    EXPECT_EQ(box->rain().matrixWidth, 55);
    EXPECT_EQ(box->rain().matrixHeight, 31);
    EXPECT_EQ(rain.rainDropCount, 110);
    EXPECT_TRUE(box->rainTimer.isActive());
    EXPECT_EQ(box->rainTimer.interval(), 50);

    box->tickRain();
    EXPECT_EQ(rain.rainTicks, 1);
    // Every drop drew its head on row 30 and the dimmed copy on row 29; row 0 stayed black.
    const QImage shot = box->grab().toImage();
    // Returns the greenest pixel in the 8 by 12 cell at column and row; cell (54, 30) spans x 432
    // to 439 and y 360 to 371.
    const auto brightestGreen = [&](int column, int row) {
        QColor best(Qt::black);
        for (int y = row * 12; y < row * 12 + 12; ++y)
            for (int x = column * 8; x < column * 8 + 8; ++x)
                if (shot.pixelColor(x, y).green() > best.green())
                    best = shot.pixelColor(x, y);
        return best;
    };
    // The first, an inner and the last column, to show that the drops span the whole grid.
    for (const int column : {0, 3, 54}) {
        SCOPED_TRACE(column);
        const QColor head = brightestGreen(column, 30);
        EXPECT_GE(head.green(), 200);
        EXPECT_GT(head.green(), head.red());
        EXPECT_GT(head.red(), head.blue());
        const QColor trail = brightestGreen(column, 29);
        EXPECT_GT(trail.green(), 20);
        EXPECT_LE(trail.green(), 84);
        EXPECT_EQ(brightestGreen(column, 0), QColor(Qt::black));
    }
}

// Without an X display (here Qt's offscreen platform) nothing draws past Qt: the cells a tick
// changed reach the window through a repaint.
TEST_F(AboutBoxTest, WithoutAnXDisplayTheRainIsRepaintedThroughQt) {
    auto box = makeBox();
    show(*box);
    // The filter is installed after the box is shown and removed right after the events are
    // processed, so the count covers what the tick queued.
    int paints = 0;
    EventCounter counter(QEvent::Paint, paints);
    box->installEventFilter(&counter);
    box->tickRain();
    QCoreApplication::processEvents();
    box->removeEventFilter(&counter);
    EXPECT_FALSE(box->drawsRainDirectly());
    EXPECT_GT(paints, 0);
}

TEST_F(AboutBoxTest, ASecondBoxStartsTheSharedRainAfresh) {
    auto first = makeBox();
    for (int i = 0; i < 4; ++i)
        first->tickRain();
    ASSERT_EQ(rain.rainTicks, 4);
    // The rain state lives in the fixture, so the second box finds the first box's four ticks and
    // must reset them, the drop count and the drops' rows.
    auto second = makeBox();
    EXPECT_EQ(rain.rainTicks, 0);
    EXPECT_EQ(rain.rainDropCount, 110);
    EXPECT_EQ(rain.rainDrops[0].row, 30);
}

TEST_F(AboutBoxTest, TheLinksOpenTheirPagesOnTheMakersSite) {
    auto box = makeBox();
    show(*box);
    QTest::mouseClick(box->siteLink, Qt::RightButton);
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(box->siteLink, Qt::LeftButton);
    box->acknowledgementsAction->trigger();
    box->uninstallAction->trigger();
    // Addresses come in the order they were opened: the site, then acknowledgements, then
    // uninstall, all built on the site address given to makeBox.
    EXPECT_EQ(
        opened,
        (QList<QUrl>{
            QUrl(QStringLiteral("http://quelima.example:8080/")),
            QUrl(QStringLiteral("https://quelima.example:8080/blog/credits-and-acknowledgements/")),
            QUrl(QStringLiteral(
                "http://quelima.example:8080/blog/how-to-uninstall-quelima-software/")),
        }));
}

TEST_F(AboutBoxTest, WithoutALicenseFileTheBoxSaysSo) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A folder by the licence's name is no licence either.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    // A missing file and a folder in the file's place both give the same error message, and
    // nothing is opened.
    for (const QString& path : {folder.filePath(QStringLiteral("license.txt")),
                                folder.filePath(QStringLiteral("folder"))}) {
        SCOPED_TRACE(path.toStdString());
        licenseFile = path;
        auto box = makeBox(bracketed);
        const SeenMessage message = closeMessageOpenedBy([&] { box->licenseAction->trigger(); });
        EXPECT_TRUE(message.seen);
        EXPECT_EQ(message.title, u"[License]");
        EXPECT_EQ(message.text, u"[File not found!]");
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(AboutBoxTest, ALicenseFileOpensInTheDefaultViewerAlsoUnderAFolderWithSpaces) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Spaces in the folder names check that the path reaches the opener whole, as a local file URL
    // that turns back into the same path.
    const QString programFolder = folder.filePath(QStringLiteral("Program Files/Tessaro 1.8"));
    ASSERT_TRUE(QDir().mkpath(programFolder));
    licenseFile = programFolder + QStringLiteral("/license.txt");
    QFile file(licenseFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    auto box = makeBox();
    const SeenMessage message = closeMessageOpenedBy([&] { box->licenseAction->trigger(); });
    EXPECT_FALSE(message.seen);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_EQ(opened[0].toLocalFile(), licenseFile);
}

TEST_F(AboutBoxTest, InfoOpensTheMenuBelowItselfButNotRightAfterItClosed) {
    auto box = makeBox();
    show(*box);
    const QPoint below = box->infoButton->mapToGlobal(QPoint(0, box->infoButton->height()));
    // The first press opens and closes the menu at 10000 with the clock unchanged; 50 later a
    // press is ignored and 60 later it opens again, so the quiet time after a close is more than
    // 50 but at most 60.
    const struct {
        std::uint32_t at;
        bool opens;
    } presses[] = {{10'000, true}, {10'050, false}, {10'060, true}, {10'500, true}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.at);
        now = press.at;
        const std::optional<QPoint> menu =
            closeMenuOpenedBy([&] { QTest::mouseClick(box->infoButton, Qt::LeftButton); });
        EXPECT_EQ(menu.has_value(), press.opens);
        // When no menu opened, value_or makes this check pass, so it only tests the position of a
        // menu that did open.
        EXPECT_EQ(menu.value_or(below), below);
    }
}

TEST_F(AboutBoxTest, OkAndEscapeOnEitherButtonCloseTheBox) {
    const struct {
        const char* name;
        std::function<void(AboutBox&)> act;
    } cases[] = {
        {"OK clicked", [](AboutBox& box) { QTest::mouseClick(box.okButton, Qt::LeftButton); }},
        {"Escape on OK", [](AboutBox& box) { QTest::keyClick(box.okButton, Qt::Key_Escape); }},
        {"Escape on Info", [](AboutBox& box) { QTest::keyClick(box.infoButton, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = makeBox();
        show(*box);
        c.act(*box);
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(AboutBoxTest, TheEggSlidesThePanelAwayAndBackAgain) {
    auto box = makeBox();
    show(*box);

    QTest::mouseDClick(box->appIcon, Qt::LeftButton);
    EXPECT_TRUE(box->hiddenPicturePanel->isVisible());
    ASSERT_TRUE(box->slideTimer.isActive());
    EXPECT_EQ(box->slideTimer.interval(), 5);
    // Ten steps move the panel from x 48 to 98, five pixels a step; the timer then carries it on
    // to 448, eighty steps from the start.
    for (int step = 1; step <= 10; ++step)
        box->slideInfoPanel();
    EXPECT_EQ(box->infoPanel->pos(), QPoint(98, 42));

    // While the panel slides, neither picture answers a double-click.
    QTest::mouseDClick(box->appIcon, Qt::LeftButton);
    QTest::mouseDClick(box->hiddenPicture, Qt::LeftButton);
    EXPECT_TRUE(box->hiddenPicturePanel->isVisible());
    EXPECT_EQ(box->infoPanel->pos(), QPoint(98, 42));
    EXPECT_TRUE(box->slideTimer.isActive());

    // It stops at the first step that takes it past the window's right edge: 448 > 446.
    ASSERT_TRUE(tessaro::testing::waitUntil([&] { return !box->slideTimer.isActive(); }));
    EXPECT_EQ(box->infoPanel->pos(), QPoint(448, 42));

    // Once the slide has stopped, a double-click on the hidden picture hides it and puts the panel
    // back at its design position at once.
    QTest::mouseDClick(box->hiddenPicture, Qt::LeftButton);
    EXPECT_FALSE(box->hiddenPicturePanel->isVisible());
    EXPECT_EQ(box->infoPanel->pos(), QPoint(48, 42));

    // And the surprise can be had again.
    QTest::mouseDClick(box->appIcon, Qt::LeftButton);
    EXPECT_TRUE(box->hiddenPicturePanel->isVisible());
    EXPECT_TRUE(box->slideTimer.isActive());
}

TEST_F(AboutBoxTest, AnyButtonButTheRightDragsTheBoxByItsBackgroundAndPictures) {
    auto box = makeBox();
    box->move(100, 100);
    show(*box);
    box->hiddenPicturePanel->show();
    // Every drag ends 45 right and 25 up from the press; a case that grips must move the box by
    // exactly that, the others not at all.
    const struct {
        const char* name;
        QWidget* grip;
        Qt::MouseButton button;
        bool moves;
    } cases[] = {
        {"window, left", box.get(), Qt::LeftButton, true},
        {"hidden picture, left", box->hiddenPicture, Qt::LeftButton, true},
        {"panel, middle", box->infoPanel, Qt::MiddleButton, true},
        {"icon, left", box->appIcon, Qt::LeftButton, true},
        {"logo, left", box->logo, Qt::LeftButton, true},
        {"version, back button", box->productCaption, Qt::BackButton, true},
        {"version, right", box->productCaption, Qt::RightButton, false},
        {"web address", box->siteLink, Qt::LeftButton, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint start = box->pos();
        const QPoint grip = c.grip->mapToGlobal(QPoint(2, 2));
        sendMouse(c.grip, QEvent::MouseButtonPress, c.button, grip);
        sendMouse(c.grip, QEvent::MouseMove, c.button, grip + QPoint(30, 20));
        sendMouse(c.grip, QEvent::MouseMove, c.button, grip + QPoint(45, -25));
        sendMouse(c.grip, QEvent::MouseButtonRelease, c.button, grip + QPoint(45, -25));
        // A move after the release, with no button held, shows that the drag ended on release: the
        // box must not follow it.
        sendMouse(box.get(), QEvent::MouseMove, Qt::NoButton, grip + QPoint(80, 80));
        EXPECT_EQ(box->pos(), c.moves ? start + QPoint(45, -25) : start);
        EXPECT_EQ(box->size(), QSize(446, 374));
    }
    // Let go away from the web address, the press opened nothing.
    EXPECT_TRUE(opened.isEmpty());
}

// Every shipped language, drawn in the design fonts: no caption of a label or button reaches
// the edge of the box it is drawn in.
TEST_F(AboutBoxTest, NoCaptionIsCutOffInAnyShippedLanguage) {
    // The design fonts are loaded before any box is made, so captions are measured in the fonts
    // they were laid out for.
    platform::loadDesignFonts();
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        auto box = makeBox(language.translate);
        show(*box);
        // An empty list means no caption was clipped; the language's name is printed on failure.
        EXPECT_EQ(testing::clippedCaptions(*box), std::vector<std::string>())
            << language.name.toStdString();
    }
}

} // namespace
} // namespace tessaro
