/*
 * Tests the settings dialog TForm3 by building a WorkIdleEngine over fakes and a temporary
 * settings file, then opening the dialog with services and choosers whose callbacks record what
 * they receive into fixture lists. Tests set widget values or call click handlers directly, then
 * check the settings file, the engine, the fake view, the fake player and the recorded calls. Two
 * parameterized suites cover how settings lines fill the fields and how text typed into the
 * minutes field is brought into range on Enter. Question boxes are answered by a zero-delay timer
 * queued before the click that opens them. Dialogs that close themselves are freed by deferred
 * deletes and watched through a QPointer.
 */
#include "windows/SettingsForm.h"

#include "app/WorkIdleEngine.h"
#include "fakes/FakeEngineOutputs.h"
#include "fakes/FakeInputProbe.h"
#include "fakes/FakeSoundPlayer.h"
#include "fakes/FakeTimeLeftView.h"
#include "support/QtPrinters.h"
#include "support/Wait.h"
#include "TimeLeftTestSupport.h"
#include "windows/CaptionFitting.h"
#include "windows/ScaleDimension.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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

// Sound the dialog falls back to when the file gives none; the tests rely on no file existing at
// this path, so the sound field starts red.
const QString kDefaultSound = QStringLiteral("/opt/tessaro/break.wav");

// Members are built in declaration order, so the probe, settings, log, timer and outputs exist
// before the engine that is given them.
class SettingsFormTest : public ::testing::Test {
protected:
    // These starting values (20 minutes, 3 idle, 600 seconds left) are what the Cancel and
    // failed-write tests check to show that nothing was applied.
    SettingsFormTest()
        : engine({probe, settings.ini(), log, timer, outputs}, QStringLiteral("Tessaro"),
                 [](const QString& text) { return text; }) {
        engine.setMinutes(20);
        engine.setIdleMinutes(3);
        engine.setRemainingWorkSeconds(600);
    }

    // dialog is a QPointer, so a dialog that already freed itself leaves it null and this delete
    // does nothing.
    ~SettingsFormTest() override { delete dialog.data(); }

    // Uses the fixture's own settings file unless a store is given. Each call replaces dialog, so
    // the pointer tracks only the newest dialog, and tests that change translate must do so before
    // calling this.
    TForm3& open(IniFile* store = nullptr) {
        // The choosers log their start values and return chosenFile or chosenColour; an empty
        // optional acts as a cancelled chooser.
        SettingsChoosers choosers{
            [this](QWidget*, const QString& filter,
                   const QString& start) -> std::optional<QString> {
                fileFilters << filter;
                fileStarts << start;
                return chosenFile;
            },
            [this](QWidget*, const QColor& initial) -> std::optional<QColor> {
                colourStarts << initial;
                return chosenColour;
            },
        };
        // The play callback forwards to the fake player; the reset and restart callbacks only
        // append their names to calls, so tests can check whether and in what order they ran.
        dialog = new TForm3(SettingsDialogServices{
                                store ? *store : settings.ini(),
                                engine,
                                &view,
                                translate,
                                [this](const QString& file) { player.play(file); },
                                player,
                                [this] { calls << QStringLiteral("SaatSifirla"); },
                                kDefaultSound,
                                [this] { calls << QStringLiteral("restart"); },
                            },
                            choosers);
        return *dialog;
    }

    // Runs the deferred deletes, so a dialog that closed itself is really gone.
    static void flushDeletes() {
        // Without this, deleteLater requests stay queued and dialog would not yet read as null.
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
    // Identity by default; tests that wrap the text in angle brackets can then tell translated
    // strings from fixed ones.
    std::function<QString(const QString&)> translate = [](const QString& text) { return text; };
    std::optional<QString> chosenFile;
    std::optional<QColor> chosenColour;
    QStringList fileFilters;
    QStringList fileStarts;
    QList<QColor> colourStarts;
    // Becomes null once the dialog is destroyed, which is how tests see that Save, Cancel or
    // Escape freed it.
    QPointer<TForm3> dialog;
};

// Answers the next question box with the button whose caption is `caption`.
void answerNextQuestion(const QString& caption, QString* seenText = nullptr,
                        QString* seenTitle = nullptr) {
    // Queued before the click because the box runs its own modal loop: the timer fires inside that
    // loop, when the box is the active modal widget. ASSERT_NE here returns only from the lambda.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (seenText)
            *seenText = box->text();
        if (seenTitle)
            *seenTitle = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        // Rejecting the box after the failure ends its modal loop, so a wrong caption fails the
        // test instead of hanging it.
        ADD_FAILURE() << "no button " << caption.toStdString();
        box->reject();
    });
}

TEST_F(SettingsFormTest, CaptionsTitleAndHintsAreTranslated) {
    // The brackets show which texts pass through translate: in the filter only the label is
    // wrapped and the patterns stay as they are, and the default alert text is translated too.
    translate = [](const QString& text) { return QStringLiteral("<") + text + u'>'; };
    TForm3& form = open();
    EXPECT_EQ(form.windowTitle(), u"<Settings>");
    EXPECT_EQ(form.Label1->text(), u"<Work Time:>");
    EXPECT_EQ(form.Label2->text(), u"<minutes>");
    EXPECT_EQ(form.Label4->text(), u"<minutes>");
    EXPECT_EQ(form.Label5->text(),
              u"<If no keyboard or mouse events occur for \"Idle Time\", \"Work Time\" resets.>");
    EXPECT_EQ(form.Label10->text(), u"<Tray Notifications:>");
    EXPECT_EQ(form.Label12->text(), u"<LED Color (OFF):>");
    EXPECT_EQ(form.CheckBox2->text(), u"<Enabled>");
    EXPECT_EQ(form.BitBtn3->text(), u"<Browse...>");
    EXPECT_EQ(form.BitBtn1->text(), u"<Save>");
    EXPECT_EQ(form.BitBtn2->text(), u"<Cancel>");
    EXPECT_EQ(form.BitBtn4->text(), u"<Reset to Defaults>");
    EXPECT_EQ(form.SpeedButton6->toolTip(), u"<Play>");
    EXPECT_EQ(form.SpeedButton1->toolTip(), u"<No Sound>");
    EXPECT_EQ(form.OpenDialog1Filter, u"<Audio File> (*.wav *.mp3)");
    EXPECT_EQ(form.Edit2->text(), u"<BREAK TIME!>");
    EXPECT_TRUE(form.BitBtn1->isDefault());
    // The dialog is sized through ScaleDimension, offers no minimize or maximize button, and is
    // not modal.
    EXPECT_EQ(form.size(), QSize(ScaleDimension(552), ScaleDimension(416)));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form.isModal());
}

// lines is the raw settings-file content; the other fields are the values the form is expected to
// show for it.
struct FillingCase {
    const char* name;
    QByteArray lines;
    QString sound;
    QString alert;
    bool showIdle;
    bool snap;
    bool trayNotifications;
};

class SettingsFillingTest : public SettingsFormTest,
                            public ::testing::WithParamInterface<FillingCase> {};

TEST_P(SettingsFillingTest, FieldsComeFromTheSettings) {
    const FillingCase& c = GetParam();
    settings.write(c.lines);
    TForm3& form = open();
    EXPECT_EQ(form.Edit1->text(), c.sound);
    EXPECT_EQ(form.Edit2->text(), c.alert);
    EXPECT_EQ(form.CheckBox1->isChecked(), c.showIdle);
    EXPECT_EQ(form.CheckBox2->isChecked(), c.snap);
    EXPECT_EQ(form.CheckBox3->isChecked(), c.trayNotifications);
}

// The cases pin the parsing rules: a blank Sound or empty Alert falls back to the default, while
// quoted blanks are kept as they are; any ShowIdleTime value checks its box, even OFF; ScreenSnap
// checks only on exactly ON; tray notifications turn off only on exactly OFF. The last argument
// names each case after its name field.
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
                    u"BREAK TIME!"_s, false, false, false}),
    [](const ::testing::TestParamInfo<FillingCase>& param) { return param.param.name; });

// The engine's values win over the file's 45: 1500 is clamped to the field maximum 999 and idle 0
// to the minimum 1. Swatch colours come from the view.
TEST_F(SettingsFormTest, MinutesAndColoursComeFromTheRunningProgram) {
    settings.write("Minutes=45\n");
    engine.setMinutes(1500); // in memory beats the file; the field keeps to its range
    engine.setIdleMinutes(0);
    view.colourOn = QColor(1, 2, 3);
    view.colourOff = QColor(4, 5, 6);
    TForm3& form = open();
    EXPECT_EQ(form.SpinEdit1->value(), 999);
    EXPECT_EQ(form.SpinEdit2->value(), 1);
    EXPECT_EQ(form.Panel3->colour(), QColor(1, 2, 3));
    EXPECT_EQ(form.Panel4->colour(), QColor(4, 5, 6));
}

// ScreenSnap=on loads unchecked and so is saved as empty; ShowIdleTime=OFF loads checked and is
// saved as ON; the empty Alert is saved as the default text.
TEST_F(SettingsFormTest, SaveWritesEveryKeyAndAppliesThemAtOnce) {
    settings.write("ShowIdleTime=OFF\nScreenSnap=on\nAlert=\nStayOnTop=ON\n");
    TForm3& form = open();
    form.SpinEdit1->setValue(5);
    form.SpinEdit2->setValue(2);
    chosenColour = QColor(255, 0, 0);
    form.Panel3Click();
    chosenColour = QColor(0x12, 0x34, 0x56);
    form.Panel4Click();
    // The view still has its starting colour, so picking a colour only changes the swatch until
    // Save.
    EXPECT_EQ(view.colourOn, QColor(213, 229, 229)) << "nothing applies before Save";
    view.calls.clear();

    form.BitBtn1Click();

    EXPECT_EQ(settings.read(u"7SegmentOn"), u"clRed");
    // A colour with no name is written as $00 followed by its bytes in blue, green, red order:
    // (0x12, 0x34, 0x56) becomes 563412.
    EXPECT_EQ(settings.read(u"7SegmentOff"), u"$00563412");
    EXPECT_EQ(settings.read(u"Minutes"), u"5");
    EXPECT_EQ(settings.read(u"IdleMinutes"), u"2");
    EXPECT_EQ(settings.read(u"Sound"), kDefaultSound);
    EXPECT_EQ(settings.read(u"Alert"), u"BREAK TIME!");
    EXPECT_EQ(settings.read(u"ShowIdleTime"), u"ON");
    EXPECT_EQ(settings.read(u"ScreenSnap"), u"");
    EXPECT_EQ(settings.read(u"TrayNotifications"), u"ON");
    EXPECT_EQ(settings.read(u"StayOnTop"), u"ON") << "keys the dialog does not edit stay";

    EXPECT_EQ(engine.Minutes(), 5);
    EXPECT_EQ(engine.IdleMinutes(), 2);
    // 5 minutes gives 5 * 60 + 1 = 301 seconds left after Save.
    EXPECT_EQ(engine.RemainingWorkSeconds(), 5 * 60 + 1);
    EXPECT_EQ(view.colourOn, QColor(255, 0, 0));
    EXPECT_EQ(view.colourOff, QColor(0x12, 0x34, 0x56));
    // With the idle row shown, the view is made at least ScaleDimension(100) tall; the view calls
    // must come in exactly this order.
    EXPECT_EQ(view.height, ScaleDimension(100));
    EXPECT_FALSE(view.snap);
    EXPECT_EQ(view.calls, (QStringList{u"setSegmentColours"_s, u"ensureHeightAtLeast"_s,
                                       u"setScreenSnap"_s, u"showWindow"_s}));
    EXPECT_EQ(calls, QStringList{u"SaatSifirla"_s});
    EXPECT_TRUE(view.shown);

    flushDeletes();
    EXPECT_TRUE(dialog.isNull()) << "a saved dialog frees itself";
}

// Clearing the sound field turns it into [No Sound], which is what gets saved; with the idle row
// unchecked the height is left alone.
TEST_F(SettingsFormTest, SaveWithTheIdleRowOffLeavesTheHeightAndSnapsWhenAsked) {
    settings.write("ShowIdleTime=ON\nScreenSnap=ON\nTrayNotifications=OFF\n");
    TForm3& form = open();
    form.CheckBox1->setChecked(false);
    form.Edit1->clear();
    form.BitBtn1Click();
    EXPECT_EQ(settings.read(u"ShowIdleTime"), u"");
    EXPECT_EQ(settings.read(u"ScreenSnap"), u"ON");
    EXPECT_EQ(settings.read(u"TrayNotifications"), u"OFF");
    EXPECT_EQ(settings.read(u"Sound"), u"[No Sound]");
    EXPECT_EQ(view.height, 85);
    EXPECT_FALSE(view.calls.contains(u"ensureHeightAtLeast"_s));
    EXPECT_TRUE(view.snap);
}

// ensureHeightAtLeast only grows the view, so 300 is kept.
TEST_F(SettingsFormTest, ATallerWindowKeepsItsHeight) {
    view.height = 300;
    TForm3& form = open();
    form.CheckBox1->setChecked(true);
    form.BitBtn1Click();
    EXPECT_EQ(view.height, 300);
}

struct FieldText {
    const char* typed;
    int saved;
};

class EnterSavesTest : public SettingsFormTest, public ::testing::WithParamInterface<FieldText> {};

// Enter while the field still holds what was typed: the value saved keeps to 1..999 and is
// the same in the file and in the engine.
TEST_P(EnterSavesTest, TheFieldsTextIsBroughtIntoRange) {
    // The window is shown and activated so that the key press reaches the focused spin box.
    TForm3& form = open();
    form.show();
    form.activateWindow();
    form.SpinEdit1->setFocus();
    auto* editor = form.SpinEdit1->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Writing the line edit directly gets past the spin box's own validation, so Enter sees raw
    // text: empty, 0, letters and -3 all save as 1, while 1500 and a 20-digit overflow save as
    // 999.
    editor->setText(QString::fromUtf8(GetParam().typed));
    QTest::keyClick(form.SpinEdit1, Qt::Key_Return);
    EXPECT_EQ(settings.read(u"Minutes"), QString::number(GetParam().saved));
    EXPECT_EQ(engine.Minutes(), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Texts, EnterSavesTest,
                         ::testing::Values(FieldText{"", 1}, FieldText{"0", 1}, FieldText{"abc", 1},
                                           FieldText{"7", 7}, FieldText{"1500", 999},
                                           FieldText{"-3", 1},
                                           FieldText{"99999999999999999999", 999}));

// A settings file that cannot be written stops Save with the write's own error (the
// application shows it); the dialog stays open with everything the user entered.
TEST_F(SettingsFormTest, AFailedWriteStopsSaveAndKeepsTheDialogOpen) {
    // A plain file named file makes file/settings.ini unwritable, since its parent is not a
    // folder.
    QTemporaryDir folder;
    const QString notAFolder = folder.filePath(QStringLiteral("file"));
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniFile unwritable(notAFolder + QStringLiteral("/settings.ini"));
    TForm3& form = open(&unwritable);
    form.show();
    form.SpinEdit1->setValue(9);
    // The write error propagates out of the click handler rather than being caught by the dialog.
    EXPECT_THROW(form.BitBtn1Click(), IniWriteError);
    flushDeletes();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.SpinEdit1->value(), 9);
    EXPECT_EQ(engine.Minutes(), 20) << "nothing is applied after a failed write";
}

TEST_F(SettingsFormTest, CancelAndEscapeWriteNothingAndStopThePreview) {
    // The file's bytes are read before the dialog opens so they can be compared byte for byte
    // afterwards.
    settings.write("Minutes=20\n");
    QFile file(settings.ini().FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    TForm3& first = open();
    first.SpinEdit1->setValue(9);
    first.BitBtn2Click();
    // Cancel closes the sound preview as well as the dialog.
    EXPECT_EQ(player.calls, QStringList{u"close"_s});
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());

    TForm3& second = open();
    second.show();
    second.Edit2->setFocus();
    // Escape closes the dialog like Cancel, again with nothing written or applied.
    QTest::keyClick(second.Edit2, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(engine.Minutes(), 20);
    EXPECT_EQ(engine.RemainingWorkSeconds(), 600);
}

TEST_F(SettingsFormTest, TheSoundFieldNeverStaysEmpty) {
    TForm3& form = open();
    // Whitespace-only text is replaced by [No Sound] as soon as it is set.
    form.Edit1->setText(QStringLiteral("   "));
    EXPECT_EQ(form.Edit1->text(), u"[No Sound]");

    form.Edit1->setText(QStringLiteral("/some.wav"));
    player.calls.clear();
    form.SpeedButton1Click();
    EXPECT_EQ(form.Edit1->text(), u"[No Sound]");
    EXPECT_EQ(player.calls, QStringList{u"close"_s});

    player.calls.clear();
    form.SpeedButton6Click();
    // Play with [No Sound] neither plays nor beeps.
    EXPECT_TRUE(player.calls.isEmpty()) << "silence is not played";
}

TEST_F(SettingsFormTest, PlayPreviewsTheFileAndBeepsWhenItCannot) {
    TForm3& form = open();
    form.Edit1->setText(QStringLiteral("/good.wav"));
    form.SpeedButton6Click();
    // A file the player cannot open makes Play beep instead of play.
    player.unopenable.insert(QStringLiteral("/bad.mp3"));
    form.Edit1->setText(QStringLiteral("/bad.mp3"));
    form.SpeedButton6Click();
    EXPECT_EQ(player.calls, (QStringList{u"play /good.wav"_s, u"beep"_s}));
}

TEST_F(SettingsFormTest, TheSoundFieldTurnsRedWhileNoFileIsThere) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chime.wav"));
    const QString link = folder.filePath(QStringLiteral("link.wav"));
    TForm3& form = open();
    // Edit2 gives the normal base colour to compare against, since it is never tinted.
    const QColor normal = form.Edit2->palette().color(QPalette::Base);
    ASSERT_NE(normal, QColor(255, 0, 0));
    EXPECT_EQ(form.Edit1->palette().color(QPalette::Base), QColor(255, 0, 0))
        << "the default sound of this test is not there";
    // The existence check repeats every 250 ms; the tests call its handler directly instead of
    // waiting.
    EXPECT_TRUE(form.TimerSoundExists.isActive());
    EXPECT_EQ(form.TimerSoundExists.interval(), 250);

    form.Edit1->setText(path);
    form.TimerSoundExistsTimer();
    EXPECT_EQ(form.Edit1->palette().color(QPalette::Base), QColor(255, 0, 0));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(path, link));
    form.Edit1->setText(link);
    form.TimerSoundExistsTimer();
    // A link to an existing file counts as a file.
    EXPECT_EQ(form.Edit1->palette().color(QPalette::Base), normal) << "links are followed";

    ASSERT_TRUE(QFile::remove(path));
    form.TimerSoundExistsTimer();
    EXPECT_EQ(form.Edit1->palette().color(QPalette::Base), QColor(255, 0, 0))
        << "a dangling link is no file";

    // [No Sound] names no file, so the field stays red.
    form.SpeedButton1Click();
    form.TimerSoundExistsTimer();
    EXPECT_EQ(form.Edit1->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(SettingsFormTest, BrowseOffersAudioFilesAndTakesTheChosenPath) {
    TForm3& form = open();
    form.BitBtn3Click();
    // With chosenFile empty the chooser acts as cancelled and the field keeps its text.
    EXPECT_EQ(form.Edit1->text(), kDefaultSound) << "cancelled: unchanged";
    chosenFile = QStringLiteral("/home/u/Music/gong.mp3");
    form.BitBtn3Click();
    EXPECT_EQ(form.Edit1->text(), u"/home/u/Music/gong.mp3");
    EXPECT_EQ(fileFilters.constFirst(), u"Audio File (*.wav *.mp3)");
    // The chooser starts at the field's current text on both calls, the first having changed
    // nothing.
    EXPECT_EQ(fileStarts, (QStringList{kDefaultSound, kDefaultSound}));
}

// Cancelling the colour chooser leaves the swatch as it was, and the swatch shows a pointing-hand
// cursor.
TEST_F(SettingsFormTest, ASwatchOpensOnItsColourAndKeepsItWhenCancelled) {
    view.colourOn = QColor(10, 20, 30);
    TForm3& form = open();
    form.Panel3Click();
    EXPECT_EQ(colourStarts, QList<QColor>{QColor(10, 20, 30)});
    EXPECT_EQ(form.Panel3->colour(), QColor(10, 20, 30));
    EXPECT_EQ(form.Panel3->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SettingsFormTest, AWorkTimeShorterThanTheIdleTimeIsOnlyAWarning) {
    TForm3& form = open();
    const QColor normal = form.SpinEdit2->palette().color(QPalette::Base);
    form.SpinEdit1->setValue(5);
    form.SpinEdit2->setValue(10);
    // Idle time above work time greys the idle field, and equal times clear the grey; Save still
    // writes both values.
    EXPECT_EQ(form.SpinEdit2->palette().color(QPalette::Base), QColor(128, 128, 128));
    form.SpinEdit1->setValue(10);
    EXPECT_EQ(form.SpinEdit2->palette().color(QPalette::Base), normal);
    form.SpinEdit1->setValue(5);
    form.BitBtn1Click();
    EXPECT_EQ(settings.read(u"Minutes"), u"5");
    EXPECT_EQ(settings.read(u"IdleMinutes"), u"10");
}

TEST_F(SettingsFormTest, ResetToDefaultsAsksThenDeletesTheFileAndRestarts) {
    translate = [](const QString& text) { return QStringLiteral("<") + text + u'>'; };
    settings.write("Minutes=7\nLanguageFile=German.lang.txt\n");
    TForm3& form = open();
    form.show();

    QString text;
    QString title;
    // The button is found by its translated caption, so the match has to include the brackets.
    answerNextQuestion(QStringLiteral("<No>"), &text, &title);
    form.BitBtn4Click();
    EXPECT_EQ(text, u"<Restart Application?>");
    EXPECT_EQ(title, u"<Confirmation>");
    EXPECT_TRUE(QFile::exists(settings.ini().FileName()));
    EXPECT_TRUE(calls.isEmpty());
    // On No the file stays, nothing is restarted and the view still saves its size.
    EXPECT_TRUE(view.savingSize);

    answerNextQuestion(QStringLiteral("<Yes>"));
    // On Yes the file is deleted, the view stops saving its size, and only restart is called, not
    // the reset callback.
    form.BitBtn4Click();
    EXPECT_FALSE(QFile::exists(settings.ini().FileName()));
    EXPECT_FALSE(view.savingSize);
    EXPECT_EQ(calls, QStringList{u"restart"_s});
}

TEST_F(SettingsFormTest, ResetWithoutASettingsFileStillRestarts) {
    TForm3& form = open();
    form.show();
    ASSERT_FALSE(QFile::exists(settings.ini().FileName()));
    // translate is the identity here, so the caption is plain Yes.
    answerNextQuestion(QStringLiteral("Yes"));
    form.BitBtn4Click();
    EXPECT_EQ(calls, QStringList{u"restart"_s});
}

// A caption in its box: its font never makes it wider or taller than the box, unless even
// the smallest size does not fit.
TEST_F(SettingsFormTest, CaptionsAreFittedToTheirBoxes) {
    // The long caption must shrink below Label1's size to fit; the 300-character caption cannot
    // fit even at the smallest size.
    translate = [](const QString& text) {
        if (text == u"Tray Notifications:")
            return QStringLiteral("Benachrichtigungen im Infobereich:");
        if (text == u"Sound:")
            return QString(300, u'W');
        return text;
    };
    TForm3& form = open();
    // Label5 and Label6 are left out of the fit check: Label6 is expected at kSmallestCaptionSize
    // and Label5, the explanation, keeps its scaled size.
    for (QLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label7,
                          form.Label8, form.Label9, form.Label10, form.Label11, form.Label12}) {
        FontCaptionMeasure metrics(label->font());
        EXPECT_LE(metrics.textWidth(label->text()), label->width()) << label->text().toStdString();
        EXPECT_LE(metrics.textHeight(label->text()), label->height())
            << label->text().toStdString();
    }
    EXPECT_LT(form.Label10->font().pixelSize(), form.Label1->font().pixelSize());
    EXPECT_EQ(form.Label6->font().pixelSize(), kSmallestCaptionSize);
    EXPECT_EQ(form.Label5->font().pixelSize(), ScaleDimension(13))
        << "the explanation is not fitted";
}

} // namespace
} // namespace tessaro
