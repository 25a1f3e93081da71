/*
 * Tests drive the feedback window through its widgets against a LoopbackServer on this machine.
 * The server replies with a fixed text, stays silent or trickles bytes, and records each
 * connection's path and body. makeWindow injects every outside service: the translator, a message
 * hook that records into messages instead of showing a box, and a beep counter. Each test
 * therefore reads outcomes from these fields and from the server. The tests cover the encoded
 * form, success and failure, time-outs, program exit during a post, keyboard and accessibility
 * use, and captions and Alt keys in every shipped language.
 */
#include "online/FeedbackWindow.h"

#include "LoopbackServer.h"
#include "platform/desktop/Fonts.h"
#include "support/CaptionClipping.h"
#include "support/MnemonicFaults.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tessaro {
namespace {

using testing::LoopbackServer;

// The helper program given to every window through the second member of PostOptions.
const QString kHelper = QStringLiteral(TESSARO_HELPER);

struct Message {
    QString caption;
    QString text;
    bool error;
};

class FeedbackWindowTest : public ::testing::Test {
protected:
    // The proxy variables are cleared once for the whole suite, so posts reach the loopback server
    // directly rather than through a proxy set in the environment.
    static void SetUpTestSuite() {
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    // translate defaults to returning its input, so captions stay in English. The hooks capture
    // this, so the fixture must outlive the window. The window is shown before it is returned,
    // because several tests check that it is visible or hidden.
    std::unique_ptr<FeedbackWindow> makeWindow(
        const QString& host, std::function<QString(const QString&)> translate =
                                 [](const QString& text) { return text; }) {
        auto window = std::make_unique<FeedbackWindow>(FeedbackServices{
            u"Tessaro"_qs, u"QUELIMA - Tessaro"_qs, u"1.8"_qs, host, PostOptions{{}, kHelper},
            std::move(translate),
            [this](QWidget*, const QString& caption, const QString& text, bool error) {
                messages << Message{caption, text, error};
            },
            [this] { ++beeps; }});
        window->show();
        return window;
    }
    // The press goes straight to the widget at (5, 5) without a release or a mouse move, which is
    // enough for the choices to react.
    static void press(QWidget* target, Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Filled by the message hook in the order the window reports, and read by the tests after each
    // click.
    QList<Message> messages;
    int beeps = 0;
};

TEST_F(FeedbackWindowTest, SendsTheFormAndClosesWhenTheServerSaysOk) {
    LoopbackServer server(LoopbackServer::Mode::reply, u"OK\r\n"_qs);
    ASSERT_GT(server.port(), 0);
    const auto window = makeWindow(server.host(), [](const QString& text) {
        return text == u"I dislike it!" ? u"Gef\u00e4llt mir nicht!"_qs : text;
    });
    // Pressing the image of a choice selects it just as pressing its panel does.
    press(window->dislikeImage, Qt::LeftButton);
    window->feedbackField->setPlainText(u"  Too loud & too early\nat 9 \u20ac  \n"_qs);
    window->emailField->setText(u" user+x@mail.example.org "_qs);

    // click() returns only after the post has ended, so everything below can be checked at once.
    window->sendButton->click();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, u"Success"_qs);
    EXPECT_EQ(messages[0].text, u"Your feedback is received.\n\nThank you!"_qs);
    EXPECT_FALSE(messages[0].error);
    EXPECT_FALSE(window->isVisible());
    const auto connections = server.connections();
    ASSERT_EQ(connections.size(), 2); // the secure attempt fails on the plain server
    // The second, plain connection carries the post. The translator gives a German wording, so the
    // body holds the English choice, the wording in brackets and a lone CR (%0D). The text is then
    // trimmed, and its line feed is sent as %0D%0A. Blanks become +, the euro sign goes as
    // percent-encoded UTF-8, and the address is trimmed, with + and @ encoded.
    EXPECT_EQ(connections[1][u"path"].toString(), u"/php/feedback.php"_qs);
    EXPECT_EQ(connections[1][u"body"].toString(),
              u"cmd=feedback&appname=QUELIMA+-+Tessaro&version=1.8&feedback=I+dislike+it%21+%28"
              "Gef%C3%A4llt+mir+nicht%21%29%0DToo+loud+%26+too+early%0D%0Aat+9+%E2%82%AC&"
              "email=user%2Bx%40mail.example.org"_qs);
}

// A lower-case "ok" counts as failure. The text, the choice and the window are left as they were,
// so the user can send again. With no address typed, the body carries no email field.
TEST_F(FeedbackWindowTest, AnyOtherReplyIsAFailureThatKeepsTheWindowAsItWas) {
    LoopbackServer server(LoopbackServer::Mode::reply, u"ok"_qs);
    ASSERT_GT(server.port(), 0);
    const auto window = makeWindow(server.host());
    press(window->likePanel, Qt::LeftButton);
    window->feedbackField->setPlainText(u"Nice"_qs);

    window->sendButton->click();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, u"Failure"_qs);
    EXPECT_EQ(messages[0].text,
              u"Something went wrong. Your feedback could not be delivered.\n\nPlease try again "
              "later."_qs);
    EXPECT_TRUE(messages[0].error);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->feedbackField->toPlainText(), u"Nice"_qs);
    EXPECT_TRUE(window->likeSelected());
    EXPECT_FALSE(server.connections().last()[u"body"].toString().contains(u"email="_qs));
}

TEST_F(FeedbackWindowTest, EmptyTextOrABadAddressSendsNothing) {
    LoopbackServer server(LoopbackServer::Mode::reply, u"OK"_qs);
    ASSERT_GT(server.port(), 0);
    const auto window = makeWindow(server.host());

    // Text made only of blanks and breaks counts as empty: the window beeps, shows no message and
    // sends nothing.
    window->feedbackField->setPlainText(u" \r\n \t\n"_qs);
    window->sendButton->click();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(messages.isEmpty());

    window->feedbackField->setPlainText(u"Hello"_qs);
    // An address the rules refuse brings a failure message instead of a post, so neither attempt
    // reaches the server.
    window->emailField->setText(u"a@bc"_qs);
    window->sendButton->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, u"Failure"_qs);
    EXPECT_EQ(messages[0].text, u"Invalid e-mail address!"_qs);
    EXPECT_TRUE(server.connections().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FeedbackWindowTest, TheProgramKeepsRunningWithTheBusyCursorWhileTheServerIsSilent) {
    LoopbackServer server(LoopbackServer::Mode::silent);
    ASSERT_GT(server.port(), 0);
    const auto window = makeWindow(server.host());
    window->feedbackField->setPlainText(u"Hello"_qs);
    // The ticker checks every 100 ms whether the busy cursor is on. Because click() blocks until
    // the post ends, the ticks can only count if an event loop keeps running during the post. More
    // than 5 ticks means at least half a second of a running loop.
    int busyTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::BusyCursor)
            ++busyTicks;
    });
    ticker.start(100);

    window->sendButton->click();

    EXPECT_GT(busyTicks, 5);
    // After the failure the override cursor is removed, exactly one error is shown, both attempts
    // were made, and the window stays open.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].error);
    EXPECT_EQ(server.connections().size(), 2);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FeedbackWindowTest, LineBreaksOfTheTextAreSentAsCrLf) {
    LoopbackServer server(LoopbackServer::Mode::reply, u"OK"_qs);
    ASSERT_GT(server.port(), 0);
    const auto window = makeWindow(server.host());
    window->feedbackField->setPlainText(u"one\ntwo\n\nthree"_qs);
    window->sendButton->click();
    const auto connections = server.connections();
    ASSERT_EQ(connections.size(), 2);
    // Only the line feeds of the edit are sent, each as %0D%0A; the body's field order puts the
    // text after "&feedback=".
    EXPECT_TRUE(
        connections[1][u"body"].toString().contains(u"&feedback=one%0D%0Atwo%0D%0A%0D%0Athree"_qs));
}

// One byte every 0.4 s never lets the reply time-out fire; the two time-outs together end it.
TEST_F(FeedbackWindowTest, AReplyThatNeverEndsFailsAfterTheConnectionAndReplyTimeOuts) {
    LoopbackServer server(LoopbackServer::Mode::trickle);
    ASSERT_GT(server.port(), 0);
    const auto window = makeWindow(server.host());
    window->feedbackField->setPlainText(u"Hello"_qs);
    QElapsedTimer clock;
    clock.start();
    window->sendButton->click();
    // The secure attempt fails at once against a plain server; the plain one is cut at 2 x 3 s.
    EXPECT_LT(clock.elapsed(), 6000 + 4000);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].error);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Exit leaves every event loop; the post must not keep the program alive.
TEST_F(FeedbackWindowTest, EndingTheProgramAbandonsThePostAtOnceAndSilently) {
    LoopbackServer server(LoopbackServer::Mode::trickle);
    ASSERT_GT(server.port(), 0);
    const auto window = makeWindow(server.host());
    window->feedbackField->setPlainText(u"Hello"_qs);
    QElapsedTimer clock;
    // A zero-time single shot can fire only from an event loop, and click() blocks, so it runs
    // inside the post's own loop. It waits until both connections exist, then starts the clock and
    // calls exit.
    QTimer::singleShot(0, [&] {
        testing::waitUntil([&] { return server.connections().size() >= 2; }, 10000);
        clock.start();
        QCoreApplication::exit(0);
    });
    window->sendButton->click();
    // The time from exit to the return of click(); it must stay under 1 s.
    const qint64 afterExit = clock.elapsed();
    // Every event loop started after exit() returns at once until the main loop has run again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    // No third connection, no message and no busy cursor are left behind by the abandoned post.
    EXPECT_EQ(server.connections().size(), 2);
    EXPECT_LT(afterExit, 1000);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FeedbackWindowTest, EscapeInTheTextTheAddressOrOnTheButtonClosesTheWindow) {
    const std::pair<const char*, std::function<QWidget*(FeedbackWindow&)>> places[] = {
        {"text", [](FeedbackWindow& window) { return window.feedbackField; }},
        {"address", [](FeedbackWindow& window) { return window.emailField; }},
        {"button", [](FeedbackWindow& window) { return window.sendButton; }},
    };
    // Each place gets a fresh window, because the previous one has closed. Escape is sent straight
    // to the focused widget. The address is never contacted, since nothing is sent.
    for (const auto& [where, place] : places) {
        const auto window = makeWindow(u"127.0.0.1:9"_qs);
        QWidget* target = place(*window);
        target->setFocus();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &escape);
        EXPECT_FALSE(window->isVisible()) << where;
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Pressing one choice selects it and clears the other, and the right button changes nothing. A
// second left press on the selected choice clears it. An unselected panel takes the window's
// Button colour, and a selected one takes Highlight.
TEST_F(FeedbackWindowTest, ChoicesExcludeEachOtherAndASecondPressClears) {
    const auto window = makeWindow(u"127.0.0.1:9"_qs);
    press(window->dislikePanel, Qt::LeftButton);
    EXPECT_TRUE(window->dislikeSelected());
    press(window->likeImage, Qt::LeftButton);
    EXPECT_TRUE(window->likeSelected());
    EXPECT_FALSE(window->dislikeSelected());
    press(window->likePanel, Qt::RightButton);
    EXPECT_TRUE(window->likeSelected());
    press(window->likePanel, Qt::LeftButton);
    EXPECT_FALSE(window->likeSelected());
    EXPECT_FALSE(window->dislikeSelected());
    EXPECT_EQ(window->likePanel->palette().color(QPalette::Window),
              window->palette().color(QPalette::Button));
    press(window->likePanel, Qt::LeftButton);
    EXPECT_EQ(window->likePanel->palette().color(QPalette::Window),
              window->palette().color(QPalette::Highlight));
}

// Every shipped language, drawn in the design fonts: no caption of a label or button reaches
// the edge of the box it is drawn in.
TEST_F(FeedbackWindowTest, NoCaptionIsCutOffInAnyShippedLanguage) {
    // The design fonts are loaded first, so the measured text widths match what users see.
    platform::loadDesignFonts();
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        const auto window = makeWindow(u"127.0.0.1:9"_qs, language.translate);
        // The test waits until the window is visible and processes pending events, so the layout
        // is settled before the captions are measured.
        ASSERT_TRUE(testing::waitUntil([&] { return window->isVisible(); }));
        QApplication::processEvents();
        EXPECT_EQ(testing::clippedCaptions(*window), std::vector<std::string>())
            << language.name.toStdString();
    }
}

// The window opens with the text focused. Space and Return each toggle the focused panel, and Tab
// moves from like to dislike. Accessibility must report the panels as ticked or not and let the
// press action tick them. Tab from dislike goes into the text, and Tab in the text moves focus to
// the address without inserting a tab, then on to Send.
TEST_F(FeedbackWindowTest, TheKeyboardAloneChoosesWritesAndSends) {
    const auto window = makeWindow(u"127.0.0.1:9"_qs);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), window->feedbackField) << "it opens ready for typing";
    window->likePanel->setFocus();
    QTest::keyClick(window->likePanel, Qt::Key_Space);
    EXPECT_TRUE(window->likeSelected());
    QTest::keyClick(window->likePanel, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->dislikePanel);
    QTest::keyClick(window->dislikePanel, Qt::Key_Return);
    EXPECT_TRUE(window->dislikeSelected());
    EXPECT_FALSE(window->likeSelected());
    // A screen reader sees two boxes to tick, and can tick them itself.
    QAccessibleInterface* like = QAccessible::queryAccessibleInterface(window->likePanel);
    QAccessibleInterface* dislike = QAccessible::queryAccessibleInterface(window->dislikePanel);
    ASSERT_TRUE(like && dislike);
    EXPECT_EQ(like->role(), QAccessible::CheckBox);
    EXPECT_EQ(like->text(QAccessible::Name), u"I like it!"_qs);
    EXPECT_FALSE(like->state().checked);
    EXPECT_TRUE(dislike->state().checked);
    like->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(window->likeSelected());
    EXPECT_TRUE(like->state().checked);
    EXPECT_FALSE(dislike->state().checked);
    // Tab leaves the text for the address, and then for Send, as in any other field.
    QTest::keyClick(window->dislikePanel, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->feedbackField);
    QTest::keyClicks(window->feedbackField, u"Fine"_qs);
    QTest::keyClick(window->feedbackField, Qt::Key_Tab);
    EXPECT_EQ(window->feedbackField->toPlainText(), u"Fine"_qs);
    ASSERT_EQ(QApplication::focusWidget(), window->emailField);
    QTest::keyClick(window->emailField, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->sendButton);
}

// Every shipped language: the text, the address and Send each have an Alt+letter of their own.
TEST_F(FeedbackWindowTest, EveryControlHasItsOwnAltKeyInEveryShippedLanguage) {
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        SCOPED_TRACE(language.name.toStdString());
        const auto window = makeWindow(u"127.0.0.1:9"_qs, language.translate);
        // Exactly three captions carry an Alt letter: the text, the address and Send. An empty
        // list from mnemonicFaults is the pass.
        const QStringList captions = testing::mnemonicCaptions({window.get()});
        EXPECT_EQ(captions.size(), 3);
        EXPECT_EQ(testing::mnemonicFaults(captions), std::vector<std::string>());
    }
}

} // namespace
} // namespace tessaro
