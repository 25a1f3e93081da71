/*
 * Exercises SettingsDialog, the two-page settings window (General and Breaks), against a real
 * WorkIdleEngine fed by fake input, timer and outputs, a fake time-left view and sound player, and
 * a settings file the fixture writes. open() builds the dialog with every service it needs: file
 * and colour choosers that log where they start and hand back chosenFile or chosenColour,
 * callbacks that append to calls, and the current translate function. Tests set the file, the
 * engine or translate first, open the dialog, act on its widgets, then read back the file, the
 * engine and the view. The dialog is held in a QPointer, so after flushDeletes a dialog that
 * closed itself reads as null.
 */
#include "windows/SettingsDialog.h"

#include "core/BreakSettings.h"
#include "core/WorkIdleEngine.h"
#include "fakes/FakeEngineOutputs.h"
#include "fakes/FakeInputProbe.h"
#include "fakes/FakeSoundPlayer.h"
#include "fakes/FakeTimeLeftView.h"
#include "localisation/TranslationCatalogue.h"
#include "platform/desktop/Fonts.h"
#include "support/CaptionClipping.h"
#include "support/MnemonicFaults.h"
#include "support/QtPrinters.h"
#include "support/Wait.h"
#include "TimeLeftTestSupport.h"
#include "windows/BreaksSettingsPage.h"
#include "windows/CaptionFitting.h"
#include "windows/ScaleDimension.h"
#include "windows/SettingsRules.h"
#include "windows/TimeLeftSettings.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace tessaro {
namespace {

using testing::FakeEngineOutputs;
using testing::FakeInputProbe;
using testing::FakeSoundPlayer;
using testing::FakeTickTimer;
using testing::FakeTimeLeftView;
using testing::MemoryLog;
using testing::SettingsFile;

// Given to the dialog as its default sound; the path does not exist during the tests, which the
// red sound field test relies on.
const QString kDefaultSound = QStringLiteral("/opt/tessaro/break.wav");

class SettingsDialogTest : public ::testing::Test {
protected:
    // The engine reads the fixture's settings file and gets an identity translator.
    SettingsDialogTest()
        : engine({probe, settings.ini(), log, timer, outputs}, QStringLiteral("Tessaro"),
                 [](const QString& text) { return text; }) {
        // Known starting values: 20 work minutes, 3 idle minutes and 600 seconds left, which tests
        // compare against after Cancel or a failed Save.
        engine.setWorkMinutes(20);
        engine.setIdleMinutes(3);
        engine.setRemainingWorkSeconds(600);
    }

    // Deletes a dialog still open; when the dialog already freed itself the pointer is null and
    // the delete does nothing.
    ~SettingsDialogTest() override { delete dialog.data(); }

    // Opens on the fixture's settings file unless another store is given; each call replaces
    // dialog with a new window.
    SettingsDialog& open(IniFile* store = nullptr) {
        SettingsChoosers choosers{
            [this](QWidget*, const QString& filter,
                   const QString& start) -> std::optional<QString> {
                // Records the filter and start path and answers with chosenFile; an empty optional
                // stands for a cancelled chooser.
                fileFilters << filter;
                fileStarts << start;
                return chosenFile;
            },
            [this](QWidget*, const QColor& initial) -> std::optional<QColor> {
                // The colour chooser likewise logs its starting colour and returns chosenColour,
                // empty meaning cancelled.
                colourStarts << initial;
                return chosenColour;
            },
        };
        dialog = new SettingsDialog(SettingsDialogServices{
                                        store ? *store : settings.ini(),
                                        engine,
                                        &view,
                                        translate,
                                        [this](const QString& file) { player.play(file); },
                                        player,
                                        [this] { calls << QStringLiteral("resetTimeLeftDisplay"); },
                                        kDefaultSound,
                                        [this] { calls << QStringLiteral("restart"); },
                                        isDefaultAlertText,
                                        holdSourcesReadable,
                                        breakSettingsChanged,
                                    },
                                    choosers);
        // The reference stays usable only until the dialog deletes itself after Save or Cancel and
        // the deferred deletes run.
        return *dialog;
    }

    // Runs the deferred deletes, so a dialog that closed itself is really gone.
    static void flushDeletes() {
        // Objects whose deletion was only posted are deleted now, so a QPointer to them turns
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SettingsFile settings;
    FakeInputProbe probe;
    MemoryLog log;
    FakeTickTimer timer;
    FakeEngineOutputs outputs;
    WorkIdleEngine engine;
    FakeTimeLeftView view;
    FakeSoundPlayer player;
    QStringList calls;
    // Identity by default; tests replace it before open() to mark or swap the captions.
    std::function<QString(const QString&)> translate = [](const QString& text) { return text; };
    // The defaults of two languages.
    std::function<bool(const QString&)> isDefaultAlertText = [](const QString& text) {
        return text == u"BREAK TIME!" || text == u"ZEIT FÜR EINE PAUSE!";
    };
    // Which hold signals the desktop can read, handed to the Breaks page; tests change it before
    // open().
    SettingsDialogServices::HoldSourcesReadable holdSourcesReadable;
    int breakSettingsChanges = 0;
    // Counts calls of the break settings callback; a test can set it to nullptr so the dialog has
    // nobody to tell.
    std::function<void()> breakSettingsChanged = [this] { ++breakSettingsChanges; };
    std::optional<QString> chosenFile;
    std::optional<QColor> chosenColour;
    QStringList fileFilters;
    QStringList fileStarts;
    QList<QColor> colourStarts;
    // Turns null once the dialog is deleted, whether by the destructor, by a test or by the dialog
    // itself.
    QPointer<SettingsDialog> dialog;
};

// Answers the next question box with the button whose caption is `caption`.
void answerNextQuestion(const QString& caption, QString* seenText = nullptr,
                        QString* seenTitle = nullptr) {
    // The box is shown from inside the call under test, which returns only once the box is
    // answered, so the answer must be queued beforehand; the zero-time timer then fires from
    // within the box's own event loop.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // An ASSERT in the lambda only leaves the lambda: with no box the test fails and the
        // queued call ends.
        ASSERT_NE(box, nullptr);
        if (seenText)
            *seenText = box->text();
        if (seenTitle)
            *seenTitle = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) {
            // Buttons are matched by exact caption, so a translated box needs the translated
            // caption, e.g. "<No>".
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
        // With no matching button the box is rejected, so the call under test returns instead of
        // waiting for an answer.
        box->reject();
    });
}

TEST_F(SettingsDialogTest, CaptionsTitleAndHintsAreTranslated) {
    // Every string that goes through translate comes back in angle brackets, so a caption without
    // them was not translated.
    translate = [](const QString& text) { return QStringLiteral("<") + text + u'>'; };
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settingsDialog));
    EXPECT_EQ(settingsDialog.windowTitle(), u"<Settings>");
    // withoutMnemonic drops the Alt+letter mark before comparing.
    EXPECT_EQ(withoutMnemonic(settingsDialog.workTimeCaption->text()), u"<Work Time:>");
    EXPECT_EQ(settingsDialog.workMinutesUnit->text(), u"<minutes>");
    EXPECT_EQ(settingsDialog.idleMinutesUnit->text(), u"<minutes>");
    EXPECT_EQ(settingsDialog.idleTimeExplanation->text(),
              u"<If no keyboard or mouse events occur for \"Idle Time\", \"Work Time\" resets.>");
    EXPECT_EQ(withoutMnemonic(settingsDialog.trayNotificationsCaption->text()),
              u"<Tray Notifications:>");
    EXPECT_EQ(withoutMnemonic(settingsDialog.unlitColourCaption->text()), u"<LED Color (OFF):>");
    EXPECT_EQ(settingsDialog.screenSnapBox->text(), u"<Enabled>");
    EXPECT_EQ(withoutMnemonic(settingsDialog.browseButton->text()), u"<Browse...>");
    EXPECT_EQ(withoutMnemonic(settingsDialog.saveButton->text()), u"<Save>");
    EXPECT_EQ(withoutMnemonic(settingsDialog.cancelButton->text()), u"<Cancel>");
    EXPECT_EQ(withoutMnemonic(settingsDialog.resetButton->text()), u"<Reset to Defaults>");
    EXPECT_EQ(settingsDialog.playButton->toolTip(), u"<Play>");
    EXPECT_EQ(settingsDialog.noSoundButton->toolTip(), u"<No Sound>");
    // Only the description of the file filter is translated; the patterns in brackets are not.
    EXPECT_EQ(settingsDialog.soundFileFilter, u"<Audio File> (*.wav *.mp3)");
    EXPECT_EQ(settingsDialog.alertTextField->text(), u"<BREAK TIME!>");
    EXPECT_TRUE(settingsDialog.saveButton->isDefault());
    // The & mark of a tab caption is part of the text being translated, so the brackets enclose
    // it.
    EXPECT_EQ(settingsDialog.pageTabs->tabText(0), u"<&General>");
    EXPECT_EQ(settingsDialog.pageTabs->tabText(1), u"<&Breaks>");
    // The general page measures what the whole dialog did before it had pages, button bar
    // aside; the dialog grows by the tabs above it and nothing else.
    EXPECT_EQ(settingsDialog.pages->currentWidget(), settingsDialog.generalPage);
    // Sizes go through scaleDimension, so the expectations hold at any scaling.
    EXPECT_EQ(settingsDialog.generalPage->size(),
              QSize(scaleDimension(552), scaleDimension(416 - 41 - 1)));
    EXPECT_EQ(settingsDialog.pages->y(), settingsDialog.pageTabs->height());
    // The dialog is the scaled 552 wide, and as high as the tab bar plus the scaled 416.
    EXPECT_EQ(settingsDialog.size(),
              QSize(scaleDimension(552), settingsDialog.pageTabs->height() + scaleDimension(416)));
    // The button bar ends on the dialog's last pixel row.
    EXPECT_EQ(settingsDialog.buttonBar->geometry().bottom(), settingsDialog.height() - 1);
    EXPECT_FALSE(settingsDialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(settingsDialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Not modal, so the rest of the program stays usable while it is open.
    EXPECT_FALSE(settingsDialog.isModal());
}

// One file content and what the General page should show for it.
struct FillingCase {
    const char* name;
    QByteArray lines;
    QString sound;
    QString alert;
    bool showIdle;
    bool snap;
    bool trayNotifications;
};

class SettingsFillingTest : public SettingsDialogTest,
                            public ::testing::WithParamInterface<FillingCase> {};

TEST_P(SettingsFillingTest, FieldsComeFromTheSettings) {
    const FillingCase& c = GetParam();
    // Written before open(), since the fields are filled when the dialog is built.
    settings.write(c.lines);
    SettingsDialog& settingsDialog = open();
    EXPECT_EQ(settingsDialog.soundField->text(), c.sound);
    EXPECT_EQ(settingsDialog.alertTextField->text(), c.alert);
    EXPECT_EQ(settingsDialog.showIdleTimeBox->isChecked(), c.showIdle);
    EXPECT_EQ(settingsDialog.screenSnapBox->isChecked(), c.snap);
    EXPECT_EQ(settingsDialog.trayNotificationsBox->isChecked(), c.trayNotifications);
}

// Blank or missing Sound shows the default, while a quoted value keeps its spaces; an empty Alert
// shows the default text but a quoted blank one is kept. Any ShowIdleTime text that is not blank
// turns the box on, even OFF; ScreenSnap needs exactly ON, and only exactly OFF turns
// TrayNotifications off. The last lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFillingTest,
    ::testing::Values(
        FillingCase{"NoFile", "", kDefaultSound, u"BREAK TIME!"_s, false, false, true},
        FillingCase{"BlankSoundAndEmptyAlert", "Sound=   \nAlert=\n", kDefaultSound,
                    u"BREAK TIME!"_s, false, false, true},
        FillingCase{"SoundKeptUntrimmedAlertBlanksKept", "Sound=\" /my/bell.mp3 \"\nAlert=\"  \"\n",
                    u" /my/bell.mp3 "_s, u"  "_s, false, false, true},
        FillingCase{"OffStillShowsTheIdleTime", "ShowIdleTime=OFF\n", kDefaultSound,
                    u"BREAK TIME!"_s, true, false, true},
        FillingCase{"LowerCaseSnapIsOff", "ScreenSnap=on\n", kDefaultSound, u"BREAK TIME!"_s, false,
                    false, true},
        FillingCase{"ExactOnSnaps", "ScreenSnap=ON\nShowIdleTime=ON\n", kDefaultSound,
                    u"BREAK TIME!"_s, true, true, true},
        FillingCase{"OnlyExactOffSilencesTheTray", "TrayNotifications=off\n", kDefaultSound,
                    u"BREAK TIME!"_s, false, false, true},
        FillingCase{"ExactOff", "TrayNotifications=OFF\nSound=[No Sound]\n", u"[No Sound]"_s,
                    u"BREAK TIME!"_s, false, false, false},
        // Saved in German, shown in the language of now; the user's own text stays as written.
        FillingCase{"AnotherLanguagesDefaultAlert", "Alert=ZEIT FÜR EINE PAUSE!\n", kDefaultSound,
                    u"BREAK TIME!"_s, false, false, true},
        FillingCase{"OwnAlertText", "Alert=Zeit zum Dehnen\n", kDefaultSound, u"Zeit zum Dehnen"_s,
                    false, false, true}),
    [](const ::testing::TestParamInfo<FillingCase>& param) { return param.param.name; });

// ShowIdleTime is on when anything is left after trimming spaces and control characters
// (U+0000 to U+0020) from both ends. The dialog's check box, the window's idle row and the
// engine's idle read-out must all read a value the same way.
TEST_F(SettingsDialogTest, DialogWindowAndEngineAgreeOnWhatShowIdleTimeMeans) {
    // The first three are blank under that rule; a no-break space, an ideographic space and a next
    // line lie above U+0020 and so count as on.
    const struct {
        const char* name;
        QByteArray value;
        bool on;
    } cases[] = {
        {"empty", "", false},
        {"blanks and tabs", "  \t ", false},
        {"control characters", "\x01\x1f\x02", false},
        {"ON", "ON", true},
        {"no-break space", "\xc2\xa0", true},
        {"ideographic space", "\xe3\x80\x80", true},
        {"next line", "\xc2\x85", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the file before all three readers look at it.
        settings.write("ShowIdleTime=" + c.value + "\n");
        // Reset before the tick, so a count above zero means this tick wrote the idle read-out,
        // which the engine is expected to do only when the setting is on.
        outputs.idleWrites = 0;
        engine.tick();
        EXPECT_EQ(outputs.idleWrites > 0, c.on) << "engine";
        // The time-left window's settings are read from the same file.
        EXPECT_EQ(TimeLeftSettings(settings.ini()).idleRowShown(), c.on) << "time-left window";
        EXPECT_EQ(open().showIdleTimeBox->isChecked(), c.on) << "settings dialog";
        // Deleted inside the loop so each case opens a fresh dialog on the rewritten file.
        delete dialog.data();
    }
}

TEST_F(SettingsDialogTest, MinutesAndColoursComeFromTheRunningProgram) {
    // The file says 45, but the fields are expected to show the engine's values, not the file's.
    settings.write("Minutes=45\n");
    engine.setWorkMinutes(1500); // in memory beats the file; the field keeps to its range
    engine.setIdleMinutes(0);
    view.colourOn = QColor(1, 2, 3);
    view.colourOff = QColor(4, 5, 6);
    SettingsDialog& settingsDialog = open();
    // The fields run from 1 to 999, so 1500 shows as 999 and 0 as 1.
    EXPECT_EQ(settingsDialog.workMinutesField->value(), 999);
    EXPECT_EQ(settingsDialog.idleMinutesField->value(), 1);
    // The swatches start from the colours the view shows now.
    EXPECT_EQ(settingsDialog.litColourSwatch->colour(), QColor(1, 2, 3));
    EXPECT_EQ(settingsDialog.unlitColourSwatch->colour(), QColor(4, 5, 6));
}

TEST_F(SettingsDialogTest, SaveWritesEveryKeyAndAppliesThemAtOnce) {
    // Values read in odd ways, plus a key the dialog does not show at all.
    settings.write("ShowIdleTime=OFF\nScreenSnap=on\nAlert=\nStayOnTop=ON\n");
    SettingsDialog& settingsDialog = open();
    settingsDialog.workMinutesField->setValue(5);
    settingsDialog.idleMinutesField->setValue(2);
    chosenColour = QColor(255, 0, 0);
    // chooseColour asks the stubbed chooser and puts its answer into the swatch.
    settingsDialog.chooseColour(*settingsDialog.litColourSwatch);
    chosenColour = QColor(0x12, 0x34, 0x56);
    settingsDialog.chooseColour(*settingsDialog.unlitColourSwatch);
    // The view still has its starting colour: only Save hands colours on.
    EXPECT_EQ(view.colourOn, QColor(213, 229, 229)) << "nothing applies before Save";
    view.calls.clear();

    settingsDialog.save();

    EXPECT_EQ(settings.read(u"7SegmentOn"), u"clRed");
    // Pure red is written by name; other colours as $00 followed by the blue, green and red bytes,
    // so (0x12, 0x34, 0x56) becomes $00563412.
    EXPECT_EQ(settings.read(u"7SegmentOff"), u"$00563412");
    EXPECT_EQ(settings.read(u"Minutes"), u"5");
    EXPECT_EQ(settings.read(u"IdleMinutes"), u"2");
    EXPECT_EQ(settings.read(u"Sound"), kDefaultSound);
    // The empty Alert showed the default text, and that text is what gets saved.
    EXPECT_EQ(settings.read(u"Alert"), u"BREAK TIME!");
    // OFF in the file counted as on, so Save writes ON; the lower-case on of ScreenSnap counted as
    // off, and off is written as an empty value.
    EXPECT_EQ(settings.read(u"ShowIdleTime"), u"ON");
    EXPECT_EQ(settings.read(u"ScreenSnap"), u"");
    EXPECT_EQ(settings.read(u"TrayNotifications"), u"ON");
    EXPECT_EQ(settings.read(u"StayOnTop"), u"ON") << "keys the dialog does not edit stay";

    EXPECT_EQ(engine.workMinutes(), 5);
    EXPECT_EQ(engine.idleMinutes(), 2);
    // Save restarts the count at the new work time: 5 minutes is 300 seconds, plus one.
    EXPECT_EQ(engine.remainingWorkSeconds(), 5 * 60 + 1);
    EXPECT_EQ(view.colourOn, QColor(255, 0, 0));
    EXPECT_EQ(view.colourOff, QColor(0x12, 0x34, 0x56));
    // With the idle row on, Save makes the view at least the scaled 100 pixels high.
    EXPECT_EQ(view.height, scaleDimension(100));
    EXPECT_FALSE(view.snap);
    // The view gets its changes in this order, then is shown.
    EXPECT_EQ(view.calls, (QStringList{u"setSegmentColours"_s, u"ensureHeightAtLeast"_s,
                                       u"setScreenSnap"_s, u"showWindow"_s}));
    // resetTimeLeftDisplay runs once per Save.
    EXPECT_EQ(calls, QStringList{u"resetTimeLeftDisplay"_s});
    EXPECT_TRUE(view.shown);

    flushDeletes();
    EXPECT_TRUE(dialog.isNull()) << "a saved dialog frees itself";
}

TEST_F(SettingsDialogTest, SaveWithTheIdleRowOffLeavesTheHeightAndSnapsWhenAsked) {
    settings.write("ShowIdleTime=ON\nScreenSnap=ON\nTrayNotifications=OFF\n");
    SettingsDialog& settingsDialog = open();
    settingsDialog.showIdleTimeBox->setChecked(false);
    // An emptied sound field is saved as [No Sound].
    settingsDialog.soundField->clear();
    settingsDialog.save();
    // Off is written as an empty value, on as ON.
    EXPECT_EQ(settings.read(u"ShowIdleTime"), u"");
    EXPECT_EQ(settings.read(u"ScreenSnap"), u"ON");
    EXPECT_EQ(settings.read(u"TrayNotifications"), u"OFF");
    EXPECT_EQ(settings.read(u"Sound"), u"[No Sound]");
    // With the idle row off Save does not touch the height, which stays at the fake view's 85.
    EXPECT_EQ(view.height, 85);
    EXPECT_FALSE(view.calls.contains(u"ensureHeightAtLeast"_s));
    EXPECT_TRUE(view.snap);
}

TEST_F(SettingsDialogTest, ATallerWindowKeepsItsHeight) {
    // The height is only ever raised: 300 is above the scaled 100, so it stays.
    view.height = 300;
    SettingsDialog& settingsDialog = open();
    settingsDialog.showIdleTimeBox->setChecked(true);
    settingsDialog.save();
    EXPECT_EQ(view.height, 300);
}

// What is typed into the field's editor, and the number Save should store for it.
struct FieldText {
    const char* typed;
    int saved;
};

class EnterSavesTest : public SettingsDialogTest,
                       public ::testing::WithParamInterface<FieldText> {};

// Enter while the field still holds what was typed: the value saved keeps to 1..999 and is
// the same in the file and in the engine.
TEST_P(EnterSavesTest, TheFieldsTextIsBroughtIntoRange) {
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    settingsDialog.activateWindow();
    settingsDialog.workMinutesField->setFocus();
    // The spin box's own line editor, so the raw text can be set without the spin box correcting
    // it first.
    auto* editor = settingsDialog.workMinutesField->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromUtf8(GetParam().typed));
    // Return reaches the dialog while the editor still holds the raw text.
    QTest::keyClick(settingsDialog.workMinutesField, Qt::Key_Return);
    EXPECT_EQ(settings.read(u"Minutes"), QString::number(GetParam().saved));
    EXPECT_EQ(engine.workMinutes(), GetParam().saved);
}

// Empty text, zero, letters and negatives become 1; 1500 and a number too big for an int become
// 999.
INSTANTIATE_TEST_SUITE_P(Texts, EnterSavesTest,
                         ::testing::Values(FieldText{"", 1}, FieldText{"0", 1}, FieldText{"abc", 1},
                                           FieldText{"7", 7}, FieldText{"1500", 999},
                                           FieldText{"-3", 1},
                                           FieldText{"99999999999999999999", 999}));

// Typing goes into the field keystroke by keystroke, even past the range; leaving the field
// brings the number into 1..999, and Save stores what the field then shows.
TEST_F(SettingsDialogTest, ATypedNumberOutOfRangeIsBroughtIntoRangeWhenTheFieldIsLeft) {
    // What is typed and the value it settles on: digits and a sign go in as typed, the x of 12x is
    // refused, and the number is clamped to 1..999 only once focus leaves.
    const std::pair<const char*, int> cases[] = {
        {"1000", 999}, {"-5", 1}, {"0", 1}, {"42", 42}, {"12x", 12}, {"+7", 7},
    };
    // Each case opens its own dialog; the previous one was saved and freed at the end of the loop.
    for (const auto& [typed, kept] : cases) {
        SettingsDialog& settingsDialog = open();
        settingsDialog.show();
        settingsDialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&settingsDialog));
        for (MinutesSpinBox* field :
             {settingsDialog.workMinutesField, settingsDialog.idleMinutesField}) {
            field->setFocus();
            // Everything selected, so typing replaces the current value.
            field->selectAll();
            QTest::keyClicks(field, QString::fromUtf8(typed));
            EXPECT_EQ(field->text(), QString::fromUtf8(typed).remove(u'x'))
                << typed << ": every digit and the sign are taken";
            // Moving focus away is what brings the value into range.
            settingsDialog.alertTextField->setFocus();
            EXPECT_EQ(field->value(), kept) << typed;
            EXPECT_EQ(field->text(), QString::number(kept)) << typed;
        }
        // Both fields hold the same value, so Minutes and IdleMinutes must both be written with
        // it.
        settingsDialog.save();
        EXPECT_EQ(settings.read(u"Minutes"), QString::number(kept)) << typed;
        EXPECT_EQ(settings.read(u"IdleMinutes"), QString::number(kept)) << typed;
        // Frees the saved dialog before the next case opens one.
        flushDeletes();
    }
}

// Enter presses the button that has the keyboard focus; only elsewhere does it save.
TEST_F(SettingsDialogTest, EnterOnAFocusedButtonPressesThatButton) {
    // The file starts at 20, so a 20 read back later shows nothing was saved.
    settings.write("Minutes=20\n");
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    settingsDialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&settingsDialog));
    // Changed but never saved in this part, so the file must keep 20.
    settingsDialog.workMinutesField->setValue(9);
    settingsDialog.soundField->setText(QStringLiteral("/good.wav"));
    const auto enterOn = [&](QWidget* widget) {
        widget->window()->activateWindow(); // a question box may have taken the activation
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
        widget->setFocus();
        ASSERT_TRUE(widget->hasFocus());
        QTest::keyClick(widget, Qt::Key_Return);
    };

    // Browse opens the stubbed file chooser, which answers with nothing, so the field stays.
    enterOn(settingsDialog.browseButton);
    EXPECT_EQ(fileStarts.size(), 1) << "Browse... opened the file chooser";
    // Play previews the file named in the sound field.
    enterOn(settingsDialog.playButton);
    EXPECT_EQ(player.calls, QStringList{u"play /good.wav"_s});
    player.calls.clear();
    // No Sound puts kNoSound in the field.
    enterOn(settingsDialog.noSoundButton);
    EXPECT_EQ(settingsDialog.soundField->text(), kNoSound);
    QString question;
    // Queued before the press, since Reset to Defaults first asks whether to restart; No keeps
    // everything.
    answerNextQuestion(QStringLiteral("No"), &question);
    enterOn(settingsDialog.resetButton);
    EXPECT_EQ(question, u"Restart Application?");
    // No restart was asked for.
    EXPECT_TRUE(calls.isEmpty());
    flushDeletes();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(settingsDialog.isVisible());
    EXPECT_EQ(settings.read(u"Minutes"), u"20") << "none of these saved";

    // Cancel closes the dialog without writing.
    enterOn(settingsDialog.cancelButton);
    flushDeletes();
    EXPECT_TRUE(dialog.isNull()) << "Cancel closed the dialog";
    EXPECT_EQ(settings.read(u"Minutes"), u"20");
    EXPECT_EQ(engine.workMinutes(), 20);

    // Once the focus has left the buttons, Enter saves again, from a field or from Save.
    for (const bool onSave : {false, true}) {
        // A fresh dialog each time: the Cancel button takes focus first, then focus moves to the
        // alert field or to Save before Enter.
        SettingsDialog& again = open();
        again.show();
        again.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
        again.cancelButton->setFocus();
        again.workMinutesField->setValue(onSave ? 11 : 12);
        enterOn(onSave ? static_cast<QWidget*>(again.saveButton) : again.alertTextField);
        // 12 is saved from the text field, 11 from the Save button.
        EXPECT_EQ(settings.read(u"Minutes"), onSave ? u"11" : u"12");
        flushDeletes();
        EXPECT_TRUE(dialog.isNull());
    }
}

// A settings file that cannot be written stops Save with the write's own error (the
// application shows it); the dialog stays open with everything the user entered.
TEST_F(SettingsDialogTest, AFailedWriteStopsSaveAndKeepsTheDialogOpen) {
    // A plain file stands where the settings folder should be, so the settings file beneath it
    // cannot be created.
    QTemporaryDir folder;
    const QString notAFolder = folder.filePath(QStringLiteral("file"));
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniFile unwritable(notAFolder + QStringLiteral("/settings.ini"));
    SettingsDialog& settingsDialog = open(&unwritable);
    settingsDialog.show();
    settingsDialog.workMinutesField->setValue(9);
    // The write's error leaves save() as an IniWriteError.
    EXPECT_THROW(settingsDialog.save(), IniWriteError);
    flushDeletes();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(settingsDialog.isVisible());
    // The typed value is still in the field.
    EXPECT_EQ(settingsDialog.workMinutesField->value(), 9);
    EXPECT_EQ(engine.workMinutes(), 20) << "nothing is applied after a failed write";
}

TEST_F(SettingsDialogTest, CancelAndEscapeWriteNothingAndStopThePreview) {
    settings.write("Minutes=20\n");
    // The file's bytes before the dialog opens, compared byte for byte at the end.
    QFile file(settings.ini().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    SettingsDialog& first = open();
    first.workMinutesField->setValue(9);
    // Cancel stops the sound preview, the player's one close call.
    first.cancel();
    EXPECT_EQ(player.calls, QStringList{u"close"_s});
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());

    SettingsDialog& second = open();
    second.show();
    second.alertTextField->setFocus();
    // Escape in a text field closes the dialog as Cancel does.
    QTest::keyClick(second.alertTextField, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(engine.workMinutes(), 20);
    // The countdown was not restarted either.
    EXPECT_EQ(engine.remainingWorkSeconds(), 600);
}

TEST_F(SettingsDialogTest, TheSoundFieldNeverStaysEmpty) {
    SettingsDialog& settingsDialog = open();
    // Whitespace alone is replaced at once by [No Sound].
    settingsDialog.soundField->setText(QStringLiteral("   "));
    EXPECT_EQ(settingsDialog.soundField->text(), u"[No Sound]");

    settingsDialog.soundField->setText(QStringLiteral("/some.wav"));
    player.calls.clear();
    // Choosing No Sound also stops any preview.
    settingsDialog.chooseNoSound();
    EXPECT_EQ(settingsDialog.soundField->text(), u"[No Sound]");
    EXPECT_EQ(player.calls, QStringList{u"close"_s});

    player.calls.clear();
    // With [No Sound] in the field, Play does nothing.
    settingsDialog.previewSound();
    EXPECT_TRUE(player.calls.isEmpty()) << "silence is not played";
}

TEST_F(SettingsDialogTest, PlayPreviewsTheFileAndBeepsWhenItCannot) {
    SettingsDialog& settingsDialog = open();
    settingsDialog.soundField->setText(QStringLiteral("/good.wav"));
    settingsDialog.previewSound();
    // The fake player cannot open this file, so the preview falls back to a beep.
    player.unopenable.insert(QStringLiteral("/bad.mp3"));
    settingsDialog.soundField->setText(QStringLiteral("/bad.mp3"));
    settingsDialog.previewSound();
    EXPECT_EQ(player.calls, (QStringList{u"play /good.wav"_s, u"beep"_s}));
}

TEST_F(SettingsDialogTest, TheSoundFieldTurnsRedWhileNoFileIsThere) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chime.wav"));
    const QString link = folder.filePath(QStringLiteral("link.wav"));
    SettingsDialog& settingsDialog = open();
    const QColor normal = settingsDialog.alertTextField->palette().color(QPalette::Base);
    ASSERT_NE(normal, QColor(255, 0, 0));
    EXPECT_EQ(settingsDialog.soundField->palette().color(QPalette::Base), QColor(255, 0, 0))
        << "the default sound of this test is not there";
    // A 250 ms timer rechecks the file, so the colour follows files that appear or vanish while
    // the dialog is open.
    EXPECT_TRUE(settingsDialog.soundCheckTimer.isActive());
    EXPECT_EQ(settingsDialog.soundCheckTimer.interval(), 250);

    settingsDialog.soundField->setText(path);
    // Called directly instead of waiting for the timer; the file does not exist yet.
    settingsDialog.checkSoundExists();
    EXPECT_EQ(settingsDialog.soundField->palette().color(QPalette::Base), QColor(255, 0, 0));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A link to the now existing file.
    ASSERT_TRUE(QFile::link(path, link));
    settingsDialog.soundField->setText(link);
    settingsDialog.checkSoundExists();
    EXPECT_EQ(settingsDialog.soundField->palette().color(QPalette::Base), normal)
        << "links are followed";

    // Removing the target leaves the link dangling.
    ASSERT_TRUE(QFile::remove(path));
    settingsDialog.checkSoundExists();
    EXPECT_EQ(settingsDialog.soundField->palette().color(QPalette::Base), QColor(255, 0, 0))
        << "a dangling link is no file";

    // [No Sound] is no file either, so the field stays red.
    settingsDialog.chooseNoSound();
    settingsDialog.checkSoundExists();
    EXPECT_EQ(settingsDialog.soundField->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(SettingsDialogTest, BrowseOffersAudioFilesAndTakesTheChosenPath) {
    SettingsDialog& settingsDialog = open();
    // chosenFile is empty, so this is a cancelled chooser.
    settingsDialog.browseForSound();
    EXPECT_EQ(settingsDialog.soundField->text(), kDefaultSound) << "cancelled: unchanged";
    chosenFile = QStringLiteral("/home/u/Music/gong.mp3");
    settingsDialog.browseForSound();
    EXPECT_EQ(settingsDialog.soundField->text(), u"/home/u/Music/gong.mp3");
    // The filter shows untranslated because translate is the identity here.
    EXPECT_EQ(fileFilters.constFirst(), u"Audio File (*.wav *.mp3)");
    // Both choosers started from the field's text at the time, the default sound: the first was
    // cancelled, and the second changed the field only after it returned.
    EXPECT_EQ(fileStarts, (QStringList{kDefaultSound, kDefaultSound}));
}

TEST_F(SettingsDialogTest, ASwatchOpensOnItsColourAndKeepsItWhenCancelled) {
    view.colourOn = QColor(10, 20, 30);
    SettingsDialog& settingsDialog = open();
    // chosenColour is empty, a cancelled chooser, so the swatch keeps its colour.
    settingsDialog.chooseColour(*settingsDialog.litColourSwatch);
    EXPECT_EQ(colourStarts, QList<QColor>{QColor(10, 20, 30)});
    EXPECT_EQ(settingsDialog.litColourSwatch->colour(), QColor(10, 20, 30));
    EXPECT_EQ(settingsDialog.litColourSwatch->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SettingsDialogTest, AWorkTimeShorterThanTheIdleTimeIsOnlyAWarning) {
    SettingsDialog& settingsDialog = open();
    const QColor normal = settingsDialog.idleMinutesField->palette().color(QPalette::Base);
    settingsDialog.workMinutesField->setValue(5);
    // Idle time above work time greys the idle field's background.
    settingsDialog.idleMinutesField->setValue(10);
    EXPECT_EQ(settingsDialog.idleMinutesField->palette().color(QPalette::Base),
              QColor(128, 128, 128));
    // Equal times are no warning.
    settingsDialog.workMinutesField->setValue(10);
    EXPECT_EQ(settingsDialog.idleMinutesField->palette().color(QPalette::Base), normal);
    settingsDialog.workMinutesField->setValue(5);
    // The warning does not block Save: 5 and 10 are written as they are.
    settingsDialog.save();
    EXPECT_EQ(settings.read(u"Minutes"), u"5");
    EXPECT_EQ(settings.read(u"IdleMinutes"), u"10");
}

TEST_F(SettingsDialogTest, ResetToDefaultsAsksThenDeletesTheFileAndRestarts) {
    // Brackets on every string, so the box's text, title and buttons can be checked as translated.
    translate = [](const QString& text) { return QStringLiteral("<") + text + u'>'; };
    // The file holds settings of its own, a language file among them, to show the whole file goes.
    settings.write("Minutes=7\nLanguageFile=German.lang.txt\n");
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();

    QString text;
    QString title;
    // No: the file stays and nothing restarts.
    answerNextQuestion(QStringLiteral("<No>"), &text, &title);
    settingsDialog.resetToDefaults();
    EXPECT_EQ(text, u"<Restart Application?>");
    EXPECT_EQ(title, u"<Confirmation>");
    EXPECT_TRUE(QFile::exists(settings.ini().fileName()));
    EXPECT_TRUE(calls.isEmpty());
    // view.savingSize is still on after No.
    EXPECT_TRUE(view.savingSize);

    answerNextQuestion(QStringLiteral("<Yes>"));
    settingsDialog.resetToDefaults();
    // Yes deletes the settings file, turns savingSize off and asks for the restart.
    EXPECT_FALSE(QFile::exists(settings.ini().fileName()));
    EXPECT_FALSE(view.savingSize);
    EXPECT_EQ(calls, QStringList{u"restart"_s});
}

TEST_F(SettingsDialogTest, ResetWithoutASettingsFileStillRestarts) {
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    ASSERT_FALSE(QFile::exists(settings.ini().fileName()));
    answerNextQuestion(QStringLiteral("Yes"));
    // The restart is asked for even with no file to delete.
    settingsDialog.resetToDefaults();
    EXPECT_EQ(calls, QStringList{u"restart"_s});
}

// A caption in its box: its font never makes it wider or taller than the box, unless even
// the smallest size does not fit.
TEST_F(SettingsDialogTest, CaptionsAreFittedToTheirBoxes) {
    // One translation long enough to need a smaller font, one too long for any size.
    translate = [](const QString& text) {
        if (text == u"Tray Notifications:")
            return QStringLiteral("Benachrichtigungen im Infobereich:");
        if (text == u"Sound:")
            return QString(300, u'W');
        return text;
    };
    SettingsDialog& settingsDialog = open();
    for (QLabel* label : {settingsDialog.workTimeCaption, settingsDialog.workMinutesUnit,
                          settingsDialog.idleTimeCaption, settingsDialog.idleMinutesUnit,
                          settingsDialog.alertTextCaption, settingsDialog.showIdleTimeCaption,
                          settingsDialog.screenSnapCaption, settingsDialog.trayNotificationsCaption,
                          settingsDialog.litColourCaption, settingsDialog.unlitColourCaption}) {
        // What shows: the Alt+letter's mark is an underline, not a character.
        const QString shown = withoutMnemonic(label->text());
        // Measured with the label's own font, as left after fitting.
        FontCaptionMeasure metrics(label->font());
        EXPECT_LE(metrics.textWidth(shown), label->width()) << shown.toStdString();
        EXPECT_LE(metrics.textHeight(shown), label->height()) << shown.toStdString();
    }
    // The long caption got a smaller pixel size than one that fit as it was.
    EXPECT_LT(settingsDialog.trayNotificationsCaption->font().pixelSize(),
              settingsDialog.workTimeCaption->font().pixelSize());
    // 300 Ws fit at no size, so the font stops at the smallest caption size.
    EXPECT_EQ(settingsDialog.soundCaption->font().pixelSize(), kSmallestCaptionSize);
    EXPECT_EQ(settingsDialog.idleTimeExplanation->font().pixelSize(), scaleDimension(13))
        << "the explanation is not fitted";
}

// Every shipped language, drawn in the design fonts: no caption of a label, check box or
// button reaches the edge of the box it is drawn in (an accent cut off at the top, a first
// letter lost at the left).
TEST_F(SettingsDialogTest, NoCaptionIsCutOffInAnyShippedLanguage) {
    // Loads the fonts of the design, so the measures match what users see.
    platform::loadDesignFonts();
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        translate = language.translate;
        SettingsDialog& settingsDialog = open();
        settingsDialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settingsDialog));
        // clippedCaptions lists every caption that reaches its box's edge; an empty list passes.
        EXPECT_EQ(testing::clippedCaptions(settingsDialog), std::vector<std::string>())
            << language.name.toStdString();
        // Freed each round so every language gets a new dialog.
        delete dialog.data();
    }
}

// Every shipped language: on each page, every button, tab and labelled field has an Alt+letter
// of its own, and the keys reach what they name.
TEST_F(SettingsDialogTest, EveryControlHasItsOwnAltKeyInEveryShippedLanguage) {
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        SCOPED_TRACE(language.name.toStdString());
        translate = language.translate;
        SettingsDialog& settingsDialog = open();
        // Checked page by page, each together with the tabs and the button bar that both pages
        // share, so a letter used on one page may come back on the other.
        for (QWidget* page :
             {settingsDialog.generalPage, static_cast<QWidget*>(settingsDialog.breaksPage)}) {
            EXPECT_EQ(testing::mnemonicFaults(testing::mnemonicCaptions(
                          {settingsDialog.pageTabs, settingsDialog.buttonBar, page})),
                      std::vector<std::string>());
        }
        delete dialog.data();
    }
}

TEST_F(SettingsDialogTest, AltKeysReachTheFieldsTheCaptionsName) {
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    settingsDialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&settingsDialog));
    // The key the caption's mark stands for; a caption without one gives a key nothing takes.
    const auto altKeyOf = [](const QString& caption) {
        // QKeySequence::mnemonic finds the key after the & mark.
        const QKeySequence keys = QKeySequence::mnemonic(caption);
        return keys.isEmpty() ? Qt::Key_unknown : Qt::Key(keys[0].key());
    };
    // The caption names the field: its key puts the keyboard there.
    QTest::keyClick(&settingsDialog, altKeyOf(settingsDialog.alertTextCaption->text()),
                    Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), settingsDialog.alertTextField);
    // A check box's caption ticks the box.
    const bool snap = settingsDialog.screenSnapBox->isChecked();
    QTest::keyClick(&settingsDialog, altKeyOf(settingsDialog.screenSnapCaption->text()),
                    Qt::AltModifier);
    QTest::qWait(300);
    // Compared with the earlier state, so the key toggled the box whichever way it started.
    EXPECT_NE(settingsDialog.screenSnapBox->isChecked(), snap);
    // A tab's key turns to its page.
    QTest::keyClick(&settingsDialog, altKeyOf(settingsDialog.pageTabs->tabText(1)),
                    Qt::AltModifier);
    // Alt plus the Breaks tab's letter turns to that page.
    EXPECT_EQ(settingsDialog.pages->currentWidget(), settingsDialog.breaksPage);
}

TEST_F(SettingsDialogTest, TheColourSwatchesWorkFromTheKeyboardAndTellScreenReadersWhatTheyAre) {
    // Every chooser call answers green.
    chosenColour = QColor(Qt::green);
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    settingsDialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&settingsDialog));
    // Tab goes from the alert text to the lit colour, then to the unlit one.
    settingsDialog.alertTextField->setFocus();
    // Tab from the alert text field lands on the lit swatch.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), settingsDialog.litColourSwatch);
    // Space opens the chooser, which answers green.
    QTest::keyClick(settingsDialog.litColourSwatch, Qt::Key_Space);
    EXPECT_EQ(settingsDialog.litColourSwatch->colour(), QColor(Qt::green));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), settingsDialog.unlitColourSwatch);
    // Return on a swatch opens its chooser too, and must not press the default Save button.
    QTest::keyClick(settingsDialog.unlitColourSwatch, Qt::Key_Return);
    EXPECT_EQ(settingsDialog.unlitColourSwatch->colour(), QColor(Qt::green));
    // One chooser per key press.
    EXPECT_EQ(colourStarts.size(), 2);
    EXPECT_TRUE(settingsDialog.isVisible()) << "Enter on a swatch must not save";

    QAccessibleInterface* swatch =
        QAccessible::queryAccessibleInterface(settingsDialog.litColourSwatch);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->role(), QAccessible::Button);
    EXPECT_EQ(swatch->text(QAccessible::Name), u"LED Color (ON)"_s);
    // The description is the colour as QColor::name gives it.
    EXPECT_EQ(swatch->text(QAccessible::Description), u"#00ff00"_s);
    ASSERT_NE(swatch->actionInterface(), nullptr);
    chosenColour = QColor(Qt::blue);
    // The accessible press action opens the chooser as a key press does; it now answers blue.
    swatch->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(settingsDialog.litColourSwatch->colour(), QColor(Qt::blue));
}

// What a screen reader hears for each control of the General page: the caption that names it.
TEST_F(SettingsDialogTest, ScreenReadersHearWhatEachControlIs) {
    // Bracketed translation shows that the names are the translated captions.
    translate = [](const QString& text) { return u'<' + text + u'>'; };
    SettingsDialog& settingsDialog = open();
    const std::pair<QWidget*, const char16_t*> cases[] = {
        {settingsDialog.workMinutesField, u"<Work Time:>"},
        {settingsDialog.idleMinutesField, u"<Idle Time:>"},
        {settingsDialog.showIdleTimeBox, u"<Show Idle Time:>"},
        {settingsDialog.screenSnapBox, u"<ScreenSnap:>"},
        {settingsDialog.trayNotificationsBox, u"<Tray Notifications:>"},
        {settingsDialog.soundField, u"<Sound:>"},
        {settingsDialog.alertTextField, u"<Alert Text:>"},
        {settingsDialog.playButton, u"<Play>"},
        {settingsDialog.noSoundButton, u"<No Sound>"},
        {settingsDialog.litColourSwatch, u"<LED Color (ON):>"},
        {settingsDialog.unlitColourSwatch, u"<LED Color (OFF):>"},
        {settingsDialog.saveButton, u"<Save>"},
        {settingsDialog.cancelButton, u"<Cancel>"},
        {settingsDialog.resetButton, u"<Reset to Defaults>"},
    };
    for (const auto& [control, name] : cases) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        // The class name in the message tells which control failed.
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf16(name))
            << control->metaObject()->className();
    }
}

// The Breaks page.

// A [Breaks] section with every setting away from what it is when absent.
const QByteArray kChangedBreaks = "[Breaks]\n"
                                  "WarningSeconds=60\n"
                                  "Postpone=ON\n"
                                  "PostponeMinutes=10\n"
                                  "PostponeLimit=3\n"
                                  "WorkingHours=ON\n"
                                  "HoursMon=09:00-12:30, 13:30-18:00\n"
                                  "HoursWed=08:00-24:00\n"
                                  "WaitForTypingPause=ON\n"
                                  "HoldBreaks=ON\n"
                                  "HoldForDoNotDisturb=OFF\n"
                                  "HoldForFullScreen=ON\n"
                                  "HoldForMediaCapture=OFF\n"
                                  "MaximumHoldMinutes=90\n"
                                  "CountClicksAndWheel=ON\n";

// The same settings as kChangedBreaks, built in code: days are numbered from 1 for Monday and
// times are minutes since midnight, so 12 * 60 + 30 is 12:30 and 24 * 60 the end of the day.
BreakSettings changedBreaks() {
    BreakSettings breaks;
    breaks.warningSeconds = 60;
    breaks.offerPostpone = true;
    breaks.postponeMinutes = 10;
    breaks.postponeLimit = 3;
    breaks.workingHoursOn = true;
    breaks.workingHours.setDay(1, {{9 * 60, 12 * 60 + 30}, {13 * 60 + 30, 18 * 60}});
    breaks.workingHours.setDay(3, {{8 * 60, 24 * 60}});
    breaks.waitForTypingPause = true;
    breaks.holdBreaks = true;
    breaks.holdForDoNotDisturb = false;
    breaks.holdForFullScreen = true;
    breaks.holdForMediaCapture = false;
    breaks.maximumHoldMinutes = 90;
    breaks.countClicksAndWheel = true;
    return breaks;
}

// A missing or unreadable file reads as empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(SettingsDialogTest, TheBreaksPageShowsWhatTheFileHolds) {
    settings.write("Minutes=20\n" + kChangedBreaks);
    SettingsDialog& settingsDialog = open();
    const BreaksSettingsPage& page = *settingsDialog.breaksPage;
    // 60 seconds shows as 1 minute in the warning choice.
    EXPECT_EQ(page.warningChoice->currentText(), u"1 minute");
    EXPECT_TRUE(page.offerPostponeBox->isChecked());
    EXPECT_EQ(page.postponeMinutesField->value(), 10);
    EXPECT_EQ(page.postponeLimitField->value(), 3);
    EXPECT_TRUE(page.workingHoursBox->isChecked());
    const QStringList days = {
        u"09:00-12:30, 13:30-18:00"_s, u""_s, u"08:00-24:00"_s, u""_s, u""_s, u""_s, u""_s};
    // Day fields are indexed from 0 for Monday, one below the setDay numbers.
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(page.dayFields[std::size_t(day)]->text(), days[day]) << day;
    EXPECT_TRUE(page.waitForTypingPauseBox->isChecked());
    EXPECT_TRUE(page.holdBreaksBox->isChecked());
    EXPECT_FALSE(page.holdForDoNotDisturbBox->isChecked());
    EXPECT_TRUE(page.holdForFullScreenBox->isChecked());
    EXPECT_FALSE(page.holdForMediaCaptureBox->isChecked());
    EXPECT_EQ(page.maximumHoldField->value(), 90);
    EXPECT_TRUE(page.countClicksAndWheelBox->isChecked());
    // What the page would save equals what the file holds.
    EXPECT_EQ(page.settings(), changedBreaks());
    EXPECT_EQ(settingsDialog.pages->currentWidget(), settingsDialog.generalPage)
        << "the dialog opens on the general page";
}

// What the page shows is what the program goes by: a file without the section, and values the
// program cannot use (which it takes as their defaults, a day it cannot read as a day off).
TEST_F(SettingsDialogTest, TheBreaksPageShowsWhatTheProgramGoesBy) {
    BreakSettings unusable;
    unusable.holdBreaks = true;
    // With no [Breaks] section the page shows every default. In the second file WarningSeconds 45,
    // PostponeMinutes 0, PostponeLimit 11, the unreadable Tuesday and MaximumHoldMinutes 481 all
    // fall back, working hours end up off, and only HoldBreaks=ON survives.
    const std::pair<QByteArray, BreakSettings> cases[] = {
        {"Minutes=20\n", BreakSettings{}},
        {"[Breaks]\nWarningSeconds=45\nPostponeMinutes=0\nPostponeLimit=11\nWorkingHours=ON\n"
         "HoursTue=9-5\nHoldBreaks=ON\nMaximumHoldMinutes=481\n",
         unusable},
    };
    for (const auto& [lines, shown] : cases) {
        SCOPED_TRACE(lines.constData());
        settings.write(lines);
        SettingsDialog& settingsDialog = open();
        const BreaksSettingsPage& page = *settingsDialog.breaksPage;
        EXPECT_EQ(page.settings(), shown);
        // The fallbacks as shown: warning Off, 5 postpone minutes, working hours off, Tuesday
        // empty, 60 hold minutes.
        EXPECT_EQ(page.warningChoice->currentText(), u"Off");
        EXPECT_EQ(page.postponeMinutesField->value(), 5);
        EXPECT_FALSE(page.workingHoursBox->isChecked());
        EXPECT_EQ(page.dayFields[1]->text(), u"");
        EXPECT_EQ(page.maximumHoldField->value(), 60);
        delete dialog.data();
    }
}

TEST_F(SettingsDialogTest, SaveWritesTheBreaksSectionWithTheRestAndCallsBack) {
    // A key the page does not edit, to check that Save leaves it alone.
    settings.write("Minutes=20\n[Breaks]\nPausedUntil=2099-01-01T10:00:00+01:00\n");
    SettingsDialog& settingsDialog = open();
    BreaksSettingsPage& page = *settingsDialog.breaksPage;
    // Index 3 of the warning choice stands for 120 seconds, as the expected settings below say.
    page.warningChoice->setCurrentIndex(3);
    page.offerPostponeBox->setChecked(true);
    page.postponeMinutesField->setValue(15);
    page.postponeLimitField->setValue(0);
    page.workingHoursBox->setChecked(true);
    // Monday with a one-digit hour, written back with two digits.
    page.dayFields[0]->setText(QStringLiteral("9:00-17:00"));
    // Friday with two ranges out of order and blanks around them, read back sorted and joined by a
    // comma.
    page.dayFields[4]->setText(QStringLiteral(" 13:00-16:00 08:00-12:00 "));
    page.waitForTypingPauseBox->setChecked(true);
    page.holdBreaksBox->setChecked(true);
    page.holdForFullScreenBox->setChecked(false);
    page.maximumHoldField->setValue(30);
    page.countClicksAndWheelBox->setChecked(true);

    settingsDialog.save();

    BreakSettings expected;
    expected.warningSeconds = 120;
    expected.offerPostpone = true;
    expected.postponeMinutes = 15;
    expected.postponeLimit = 0;
    expected.workingHoursOn = true;
    expected.workingHours.setDay(1, {{9 * 60, 17 * 60}});
    expected.workingHours.setDay(5, {{8 * 60, 12 * 60}, {13 * 60, 16 * 60}});
    expected.waitForTypingPause = true;
    expected.holdBreaks = true;
    expected.holdForFullScreen = false;
    expected.maximumHoldMinutes = 30;
    expected.countClicksAndWheel = true;
    // The whole section reads back as the page's values; fields not set above keep their defaults.
    EXPECT_EQ(BreakSettings::read(settings.ini()), expected);
    const auto breaksValue = [this](const char* key) {
        return settings.ini().readString(QStringLiteral("Breaks"), QString::fromLatin1(key),
                                         QStringLiteral("<absent>"));
    };
    EXPECT_EQ(breaksValue("HoursMon"), u"09:00-17:00");
    EXPECT_EQ(breaksValue("HoursFri"), u"08:00-12:00, 13:00-16:00");
    EXPECT_EQ(breaksValue("PausedUntil"), u"2099-01-01T10:00:00+01:00")
        << "keys the page does not edit stay";
    EXPECT_EQ(settings.read(u"Minutes"), u"20");
    // The General keys are written by the same Save.
    EXPECT_EQ(settings.read(u"TrayNotifications"), u"ON");
    EXPECT_EQ(calls, QStringList{u"resetTimeLeftDisplay"_s});
    // The break settings callback runs once per Save.
    EXPECT_EQ(breakSettingsChanges, 1);
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());

    // Nobody to tell: Save still saves and closes.
    breakSettingsChanged = nullptr;
    // open() replaces dialog, so dialog-> reaches the new window.
    open().breaksPage->postponeMinutesField->setValue(7);
    dialog->save();
    EXPECT_EQ(BreakSettings::read(settings.ini()).postponeMinutes, 7);
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(SettingsDialogTest, CancelWritesNoBreakSettings) {
    settings.write("Minutes=20\n" + kChangedBreaks);
    const QByteArray before = fileBytes(settings.ini().fileName());
    SettingsDialog& settingsDialog = open();
    // The page is changed wholesale, with an unreadable Wednesday, yet Cancel must leave the
    // file's bytes as they were.
    settingsDialog.breaksPage->showSettings(BreakSettings{});
    settingsDialog.breaksPage->dayFields[2]->setText(QStringLiteral("not hours"));
    settingsDialog.cancel();
    EXPECT_EQ(fileBytes(settings.ini().fileName()), before);
    // Neither callback runs.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(breakSettingsChanges, 0);
}

// Saving from the general page alone, in a file from before the Breaks page, writes the
// section with values that keep every break as it always was.
TEST_F(SettingsDialogTest, SavingTheGeneralPageAloneKeepsBreaksAsBefore) {
    settings.write("Minutes=20\nIdleMinutes=3\n");
    SettingsDialog& settingsDialog = open();
    // Only the General page is touched.
    settingsDialog.workMinutesField->setValue(25);
    settingsDialog.save();
    EXPECT_EQ(settings.read(u"Minutes"), u"25");
    // Postpone is written though nobody changed it.
    EXPECT_TRUE(settings.ini().valueExists(QStringLiteral("Breaks"), QStringLiteral("Postpone")))
        << "the section is written whole";
    // The written section reads back as the defaults, the same as a file with no section.
    EXPECT_EQ(BreakSettings::read(settings.ini()), BreakSettings{});
}

// A day whose hours cannot be read turns red with a hint; Save then shows the page, says which
// day, puts the keyboard there and writes nothing until it is mended.
TEST_F(SettingsDialogTest, AnUnreadableDayRefusesSaveAndNamesTheDay) {
    settings.write("Minutes=20\n");
    const QByteArray before = fileBytes(settings.ini().fileName());
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    BreaksSettingsPage& page = *settingsDialog.breaksPage;
    QLineEdit* wednesday = page.dayFields[2];
    // The normal background, to tell a red field from a readable one.
    const QColor normal = wednesday->palette().color(QPalette::Base);
    const QString hint = u"Write hours like 09:00-12:30, 13:30-18:00, or nothing for a day off."_s;

    // Unreadable: hours without minutes, a range ending before it starts, overlapping ranges.
    // Readable: a plain range, an empty day off, the whole day up to 24:00, and a trailing comma.
    const std::pair<const char*, bool> texts[] = {
        {"9-5", false},
        {"17:00-09:00", false},
        {"09:00-12:00, 11:00-13:00", false},
        {"09:00-17:00", true},
        {"", true},
        {"00:00-24:00", true},
        {"09:00-12:00,", true},
    };
    for (const auto& [text, readable] : texts) {
        SCOPED_TRACE(text);
        wednesday->setText(QString::fromUtf8(text));
        // Colour and tooltip change as the text is set, before any Save.
        EXPECT_EQ(wednesday->palette().color(QPalette::Base) == normal, readable);
        EXPECT_EQ(wednesday->toolTip(), readable ? QString() : hint);
    }

    page.workingHoursBox->setChecked(true);
    page.dayFields[0]->setText(QStringLiteral("09:00-17:00"));
    wednesday->setText(QStringLiteral("9-5"));
    // Two bad days; Save is expected to name only the first, Wednesday, ahead of Friday.
    page.dayFields[4]->setText(QStringLiteral("also wrong"));
    QString message;
    QString title;
    answerNextQuestion(QStringLiteral("OK"), &message, &title);
    settingsDialog.save();
    // The message gives the day and its text as typed, then the hint.
    EXPECT_EQ(message, u"These working hours cannot be read:\n\nWednesday: 9-5\n\n"_s + hint)
        << "the first such day";
    EXPECT_EQ(title, u"Settings");
    // Save turned to the Breaks page and its tab and put focus on the bad field.
    EXPECT_EQ(settingsDialog.pages->currentWidget(), settingsDialog.breaksPage);
    EXPECT_EQ(settingsDialog.pageTabs->currentIndex(), 1);
    EXPECT_EQ(settingsDialog.focusWidget(), wednesday);
    // Nothing written, nobody told, and the dialog stays open.
    EXPECT_EQ(fileBytes(settings.ini().fileName()), before);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(breakSettingsChanges, 0);
    flushDeletes();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(settingsDialog.isVisible());

    // With both days mended Save goes through; day 3 is Wednesday, 9:00 to 13:00 in minutes.
    wednesday->setText(QStringLiteral("09:00-13:00"));
    page.dayFields[4]->clear();
    settingsDialog.save();
    EXPECT_EQ(BreakSettings::read(settings.ini()).workingHours.day(3),
              (QList<WorkingHours::Range>{{9 * 60, 13 * 60}}));
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());
}

// Working hours without a single range would stop the count for good.
TEST_F(SettingsDialogTest, WorkingHoursWithoutAnyDayRefuseSave) {
    settings.write("Minutes=20\n");
    const QByteArray before = fileBytes(settings.ini().fileName());
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    // Working hours on, but every day field empty.
    settingsDialog.breaksPage->workingHoursBox->setChecked(true);
    QString message;
    answerNextQuestion(QStringLiteral("OK"), &message);
    settingsDialog.save();
    EXPECT_EQ(message, u"Working hours are on, but no day has any hours.");
    // Focus goes to Monday's field, the first day.
    EXPECT_EQ(settingsDialog.focusWidget(), settingsDialog.breaksPage->dayFields[0]);
    EXPECT_EQ(fileBytes(settings.ini().fileName()), before);

    // With working hours off, the same empty days save.
    settingsDialog.breaksPage->workingHoursBox->setChecked(false);
    settingsDialog.save();
    EXPECT_FALSE(BreakSettings::read(settings.ini()).workingHoursOn);
}

TEST_F(SettingsDialogTest, ResetToDefaultsResetsTheBreaksPageToo) {
    settings.write("Minutes=7\n" + kChangedBreaks);
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    // No: the page keeps the values read from the file.
    answerNextQuestion(QStringLiteral("No"));
    settingsDialog.resetToDefaults();
    EXPECT_EQ(settingsDialog.breaksPage->settings(), changedBreaks());

    answerNextQuestion(QStringLiteral("Yes"));
    // Yes: the file is deleted, the page shows every default, and a restart is asked for.
    settingsDialog.resetToDefaults();
    EXPECT_FALSE(QFile::exists(settings.ini().fileName()));
    // With no file, the settings read back as defaults.
    EXPECT_EQ(BreakSettings::read(settings.ini()), BreakSettings{});
    EXPECT_EQ(settingsDialog.breaksPage->settings(), BreakSettings{});
    EXPECT_EQ(settingsDialog.breaksPage->warningChoice->currentText(), u"Off");
    EXPECT_FALSE(settingsDialog.breaksPage->holdBreaksBox->isChecked());
    EXPECT_EQ(calls, QStringList{u"restart"_s});
}

// Beside each signal this desktop cannot read, a note says so; the signals and the longest
// hold can be changed only while breaks are held at all.
TEST_F(SettingsDialogTest, HoldSignalsThisDesktopCannotReadAreMarked) {
    // Each case says which of do-not-disturb, full screen and media capture the desktop can read.
    const SettingsDialogServices::HoldSourcesReadable cases[] = {
        {true, true, true},
        {false, true, false},
        {true, false, true},
        {false, false, false},
    };
    for (const auto& readable : cases) {
        SCOPED_TRACE(::testing::Message()
                     << readable.doNotDisturb << readable.fullScreen << readable.mediaCapture);
        holdSourcesReadable = readable;
        SettingsDialog& settingsDialog = open();
        const BreaksSettingsPage& page = *settingsDialog.breaksPage;
        const std::pair<QLabel*, bool> notes[] = {
            {page.doNotDisturbUnreadable, readable.doNotDisturb},
            {page.fullScreenUnreadable, readable.fullScreen},
            {page.mediaCaptureUnreadable, readable.mediaCapture},
        };
        for (const auto& [note, canRead] : notes) {
            // A note exists only for a signal that cannot be read; for the others the pointer is
            // null.
            EXPECT_EQ(note == nullptr, canRead);
            if (note) {
                EXPECT_EQ(note->text(), u"not readable on this desktop");
                // Visible within the page, whether or not the dialog is shown.
                EXPECT_TRUE(note->isVisibleTo(settingsDialog.breaksPage));
            }
        }
        delete dialog.data();
    }

    SettingsDialog& settingsDialog = open();
    const BreaksSettingsPage& page = *settingsDialog.breaksPage;
    // Off, on, off: the signal boxes and the longest hold follow the hold box both ways.
    for (const bool hold : {false, true, false}) {
        page.holdBreaksBox->setChecked(hold);
        EXPECT_EQ(page.holdForDoNotDisturbBox->isEnabledTo(settingsDialog.breaksPage), hold);
        EXPECT_EQ(page.holdForMediaCaptureBox->isEnabledTo(settingsDialog.breaksPage), hold);
        EXPECT_EQ(page.maximumHoldField->isEnabledTo(settingsDialog.breaksPage), hold);
        EXPECT_TRUE(page.postponeMinutesField->isEnabledTo(settingsDialog.breaksPage))
            << "Postpone's minutes and limit count for the command line too";
    }
}

// The check boxes' captions wrap, so they are labels of their own; a click on one toggles its
// box, unless the box is greyed.
TEST_F(SettingsDialogTest, ACheckBoxCaptionTogglesItsBox) {
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    // Turns to the Breaks page, where the captions are.
    settingsDialog.pageTabs->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settingsDialog));
    const BreaksSettingsPage& page = *settingsDialog.breaksPage;
    // Eight check boxes on the page have caption labels of their own.
    ASSERT_EQ(page.checkBoxCaptions.size(), 8);
    // A caption belongs to the box set as its buddy.
    const auto captionOf = [&](QCheckBox* box) -> QLabel* {
        for (QLabel* caption : page.checkBoxCaptions)
            if (caption->buddy() == box)
                return caption;
        return nullptr;
    };
    QLabel* hold = captionOf(page.holdBreaksBox);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(withoutMnemonic(hold->text()), u"Hold breaks while you cannot take them");
    // The box's accessible name is its caption's text without the mark.
    EXPECT_EQ(page.holdBreaksBox->accessibleName(), withoutMnemonic(hold->text()));
    QLabel* fullScreen = captionOf(page.holdForFullScreenBox);
    ASSERT_NE(fullScreen, nullptr);

    // Breaks are not held yet, so the full-screen box is greyed and a click on its caption leaves
    // it checked.
    QTest::mouseClick(fullScreen, Qt::LeftButton);
    EXPECT_TRUE(page.holdForFullScreenBox->isChecked()) << "greyed while breaks are not held";
    QTest::mouseClick(hold, Qt::LeftButton);
    EXPECT_TRUE(page.holdBreaksBox->isChecked());
    // Once breaks are held the same click unchecks it.
    QTest::mouseClick(fullScreen, Qt::LeftButton);
    EXPECT_FALSE(page.holdForFullScreenBox->isChecked());
    // A right click does not toggle.
    QTest::mouseClick(hold, Qt::RightButton);
    EXPECT_TRUE(page.holdBreaksBox->isChecked());
}

TEST_F(SettingsDialogTest, ControlTabGoesToTheOtherPage) {
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    settingsDialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&settingsDialog));
    // With two pages every key turns to the other one: Ctrl+Tab twice, Ctrl+PageUp, Ctrl+PageDown,
    // then Ctrl+Shift+Tab.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier},
        {Qt::Key_Tab, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::ControlModifier},
        {Qt::Key_PageDown, Qt::ControlModifier},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    const int pages[] = {1, 0, 1, 0, 1};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        QTest::keyClick(QApplication::focusWidget(), keys[i].first, keys[i].second);
        EXPECT_EQ(settingsDialog.pages->currentIndex(), pages[i]) << i;
    }
}

TEST_F(SettingsDialogTest, GermanCaptionsComeFromTheGermanFile) {
    // Shared with the lambda, so the catalogue lives as long as translate does.
    auto catalogue = std::make_shared<TranslationCatalogue>();
    catalogue->loadLanguage(QStringLiteral(TESSARO_LANGUAGES_DIR),
                            QStringLiteral("German.lang.txt"), 0);
    // Loading must have worked, or every caption below would stay in English.
    ASSERT_TRUE(catalogue->isActive());
    translate = [catalogue](const QString& text) { return catalogue->translate(text); };
    // Full screen unreadable, so its German note exists.
    holdSourcesReadable.fullScreen = false;
    SettingsDialog& settingsDialog = open();
    settingsDialog.show();
    const BreaksSettingsPage& page = *settingsDialog.breaksPage;
    EXPECT_EQ(settingsDialog.pageTabs->tabText(0), u"&Allgemein");
    EXPECT_EQ(settingsDialog.pageTabs->tabText(1), u"&Pausen");
    EXPECT_EQ(page.warningChoice->itemText(2), u"1 Minute");
    EXPECT_EQ(page.holdBreaksBox->accessibleName(),
              u"Pausen zurückhalten, solange Sie keine machen können");
    EXPECT_EQ(page.fullScreenUnreadable->text(), u"auf diesem Desktop nicht lesbar");
    const QStringList days = {u"Montag:"_s,  u"Dienstag:"_s, u"Mittwoch:"_s, u"Donnerstag:"_s,
                              u"Freitag:"_s, u"Samstag:"_s,  u"Sonntag:"_s};
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(withoutMnemonic(page.dayCaptions[std::size_t(day)]->text()), days[day]);
    // An empty day field's placeholder text.
    EXPECT_EQ(page.dayFields[0]->placeholderText(), u"frei");

    // An unreadable Wednesday, so Save shows the German message and title.
    page.dayFields[2]->setText(QStringLiteral("9-5"));
    QString message;
    QString title;
    answerNextQuestion(QStringLiteral("OK"), &message, &title);
    settingsDialog.save();
    EXPECT_TRUE(message.startsWith(u"Diese Arbeitsstunden sind nicht lesbar:\n\nMittwoch: 9-5"))
        << message.toStdString();
    EXPECT_EQ(title, u"Einstellungen");
}

// Every shipped language, with a note beside every hold signal (the most lines the page can
// have): the page's layout fits its height, nothing lies beyond its edges, and no caption is cut
// off.
TEST_F(SettingsDialogTest, TheBreaksPageFitsInAnyShippedLanguage) {
    platform::loadDesignFonts();
    // No hold signal readable, so every note shows: the page at its tallest.
    holdSourcesReadable = {false, false, false};
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        SCOPED_TRACE(language.name.toStdString());
        translate = language.translate;
        SettingsDialog& settingsDialog = open();
        settingsDialog.show();
        settingsDialog.pageTabs->setCurrentIndex(1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settingsDialog));
        QWidget* page = settingsDialog.breaksPage;
        // The height the layout wants for this width must fit the page.
        EXPECT_LE(page->layout()->totalHeightForWidth(page->width()), page->height());
        for (QWidget* part : page->findChildren<QWidget*>()) {
            // Hidden parts take no room.
            if (!part->isVisibleTo(page))
                continue;
            // Each part's rectangle in page coordinates must lie wholly inside the page.
            const QRect onPage(part->mapTo(page, QPoint(0, 0)), part->size());
            EXPECT_TRUE(page->rect().contains(onPage))
                << part->metaObject()->className() << " "
                << testing::detail::captionOf(*part).toStdString();
        }
        EXPECT_EQ(testing::clippedCaptions(settingsDialog), std::vector<std::string>());
        delete dialog.data();
    }
}

} // namespace
} // namespace tessaro
