/*
 * Tests askTranslated, which shows a modal question box with a title, message, icon and
 * caller-given button captions and returns the button that closed it. Each test goes through ask.
 * A 10 ms polling timer waits for the box to be the visible active modal widget and hands it to a
 * callback once. A 5 s watchdog closes any modal still open. The callback either posts key events
 * through press, or reads the box and clicks a button. The test then compares the returned button
 * with what that key or click should give. Both timers are locals, so they can only fire while
 * askTranslated blocks inside ask.
 */
#include "localisation/TranslatedQuestion.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <vector>

namespace tessaro {
namespace {

// Builds the QString from a UTF-16 literal, so non-ASCII text such as "Bestätigung" needs no
// assumption about the source file's narrow encoding.
QString str(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Shows the question box and lets `act` handle it once it is on screen. A box that is still
// open after a few seconds is closed and counted as a failure, so a fault cannot hang the run.
QMessageBox::StandardButton ask(QMessageBox::StandardButtons buttons, const QStringList& captions,
                                const std::function<void(QMessageBox&)>& act) {
    // Stops act from running again on later ticks while the same box is still open, for example
    // after keys are posted but before the box has closed.
    bool acted = false;
    QTimer poll;
    poll.setInterval(10);
    // Capturing acted and act by reference holds only because poll, a local, is destroyed before
    // ask returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks that come before the box exists or is shown do nothing.
        if (box == nullptr || !box->isVisible() || acted)
            return;
        acted = true;
        act(*box);
    });
    poll.start();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Closing the stuck box lets askTranslated return, so the remaining cases still run.
    // ADD_FAILURE marks the test failed without aborting it.
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the question box did not close";
            modal->close();
        }
    });
    watchdog.start(5000);
    // Arguments run parent (none), message, icon, button set, window title, captions.
    return askTranslated(nullptr, str(u"Anwendung neu starten?"), QMessageBox::Question, buttons,
                         str(u"Bestätigung"), captions);
}

void press(QMessageBox& box, Qt::Key key) {
    // Where the user's key would go: the widget with the focus, else the box itself.
    QWidget* target = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    // The events are posted, not sent, so they arrive from the event loop after act has returned,
    // as a real keystroke would. Both press and release are posted.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// Return and the keypad Enter key must both pick Yes, and Escape must pick No.
TEST(TranslatedQuestion, EnterAnswersYesAndEscapeAnswersNo) {
    struct Case {
        const char* what;
        Qt::Key key;
        QMessageBox::StandardButton result;
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, QMessageBox::Yes},
        {"Enter", Qt::Key_Enter, QMessageBox::Yes},
        {"Escape", Qt::Key_Escape, QMessageBox::No},
    };
    for (const Case& c : cases) {
        // Tags any failure in this iteration with the case name.
        SCOPED_TRACE(c.what);
        const auto result = ask(QMessageBox::Yes | QMessageBox::No, {str(u"Ja"), str(u"Nein")},
                                [&](QMessageBox& box) { press(box, c.key); });
        EXPECT_EQ(result, c.result);
    }
}

TEST(TranslatedQuestion, ShowsTitleMessageIconAndCaptionsInButtonOrder) {
    struct Case {
        const char* what;
        QMessageBox::StandardButtons buttons;
        QStringList captions;
        // Each button of the set with the caption it must carry.
        std::vector<std::pair<QMessageBox::StandardButton, QString>> expected;
    };
    // Qt's own captions for buttons that get none of ours.
    const QString qtNo = QMessageBox().addButton(QMessageBox::No)->text();
    // Qt's captions are read from throwaway boxes rather than written out, so the expectations
    // follow whatever locale Qt uses for its own texts.
    const QString qtCancel = QMessageBox().addButton(QMessageBox::Cancel)->text();
    // Captions go to the buttons in a fixed order, Yes before No and OK before Cancel, whatever
    // order the flags are written in. Extra captions are dropped, and buttons without one keep
    // Qt's text.
    const Case cases[] = {
        {"Yes before No",
         QMessageBox::No | QMessageBox::Yes,
         {str(u"Ja"), str(u"Nein")},
         {{QMessageBox::Yes, str(u"Ja")}, {QMessageBox::No, str(u"Nein")}}},
        {"fewer captions than buttons",
         QMessageBox::Yes | QMessageBox::No,
         {str(u"Evet")},
         {{QMessageBox::Yes, str(u"Evet")}, {QMessageBox::No, qtNo}}},
        {"more captions than buttons",
         QMessageBox::Ok,
         {str(u"Tamam"), str(u"unused")},
         {{QMessageBox::Ok, str(u"Tamam")}}},
        {"OK before Cancel",
         QMessageBox::Ok | QMessageBox::Cancel,
         {str(u"D'accord")},
         {{QMessageBox::Ok, str(u"D'accord")}, {QMessageBox::Cancel, qtCancel}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString title;
        QString message;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        std::vector<std::pair<QMessageBox::StandardButton, QString>> seen;
        // The button clicked is the last expected one. For "OK before Cancel" that is Cancel, so
        // the result must be Cancel.
        const QMessageBox::StandardButton last = c.expected.back().first;
        const auto result = ask(c.buttons, c.captions, [&](QMessageBox& box) {
            title = box.windowTitle();
            message = box.text();
            icon = box.icon();
            for (const auto& [which, caption] : c.expected) {
                QAbstractButton* button = box.button(which);
                // A missing button is recorded as "?", so the comparison below fails with a
                // readable value instead of dereferencing null.
                seen.emplace_back(which, button != nullptr ? button->text() : QStringLiteral("?"));
            }
            // Clicking closes the box, and askTranslated must return that button.
            if (QAbstractButton* button = box.button(last))
                button->click();
        });
        EXPECT_EQ(title, str(u"Bestätigung"));
        EXPECT_EQ(message, str(u"Anwendung neu starten?"));
        EXPECT_EQ(icon, QMessageBox::Question);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(result, last) << "the clicked button is the result";
    }
}

} // namespace
} // namespace tessaro
