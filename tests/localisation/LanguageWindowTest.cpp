#include "localisation/LanguageWindow.h"

#include "fakes/FakeShell.h"
#include "localisation/LanguageImages.h"
#include "platform/desktop/Fonts.h"
#include "support/CaptionClipping.h"
#include "support/MnemonicFaults.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace tessaro {
namespace {

struct Question {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QStringList captions;
};

// Answers each question box that opens while it lives by clicking the button with `caption`,
// and keeps what it was asked. A box it cannot answer, or one left open too long, is closed and
// counted as a failure, so a fault cannot hang the run.
class Answerer {
public:
    explicit Answerer(QString caption) : caption_(std::move(caption)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start(10);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a question box stayed open";
                modal->close();
            }
        });
        watchdog_.start(10000);
    }

    QList<Question> questions;

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        Question asked{box->windowTitle(), box->text(), box->icon(), {}};
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            asked.captions << button->text();
            if (button->text() == caption_)
                chosen = button;
        }
        questions << asked;
        if (chosen != nullptr) {
            chosen->click();
        } else {
            ADD_FAILURE() << "no button " << caption_.toStdString();
            box->reject();
        }
    }

    QString caption_;
    QTimer poll_;
    QTimer watchdog_;
};

const QString kExecutable = u"/opt/Tessaro App/tessaro"_qs;
const QString kWebHost = u"www.example.test:8080"_qs;
const QByteArray kScript = "#!/bin/sh\n"
                           "# This file was created automatically to restart the program.\n"
                           "# It is safe to delete this file.\n"
                           "sleep 1\n"
                           "exec '/opt/Tessaro App/tessaro'\n";

// A German file that translates every text of the window.
const QString kGermanFile = u"\uFEFF{Language}Sprache\r\n"
                            "{User Interface Language:}Sprache der Oberfl\u00e4che:\r\n"
                            "{Translated by:}\u00dcbersetzt von:\r\n"
                            "{OK}Gut\r\n"
                            "{Contribute to Translation}Beim \u00dcbersetzen helfen\r\n"
                            "{Copy}Kopieren\r\n"
                            "{Select All}Alles ausw\u00e4hlen\r\n"
                            "{Restart Application?}Anwendung neu starten?\r\n"
                            "{Confirmation}Best\u00e4tigung\r\n"
                            "{Yes}Ja\r\n"
                            "{No}Nein\r\n"
                            "{INFO:Translated By}one , two,three\r\n"_qs;

class LanguageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkdir(u"Languages"_qs));
        ASSERT_TRUE(QDir(root_.path()).mkdir(u"data"_qs));
        dataFolder_ = root_.filePath(u"data"_qs) + u'/';
    }

    QString languages() const { return root_.filePath(u"Languages"_qs); }
    QString scriptPath() const { return dataFolder_ + u"start.sh"_qs; }

    void writeLanguage(const QString& name, const QString& text = u"{Language}?\n"_qs) const {
        QFile file(languages() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(text.toUtf8());
    }
    // German, Klingon, dutch, and a German file whose ending has another letter case.
    void writeLanguages() const {
        writeLanguage(u"German.lang.txt"_qs, kGermanFile);
        writeLanguage(u"Klingon.lang.txt"_qs, u"{Language}Hol\n"_qs);
        writeLanguage(u"German.LANG.TXT"_qs);
        writeLanguage(u"dutch.lang.txt"_qs, u"{INFO:Translated By}Jan\n"_qs);
    }

    std::unique_ptr<LanguageWindow> makeWindow(const QString& setting = {},
                                               const QString& languagesFolder = {}) {
        catalogue_.loadLanguage(languagesFolder.isEmpty() ? languages() : languagesFolder, setting,
                                0);
        auto window = std::make_unique<LanguageWindow>(LanguageWindowServices{
            catalogue_, [this](const QString& file) { stored_ << file; }, dataFolder_, kExecutable,
            kWebHost, [this](const QUrl& url) { shell_.openUrl(url); },
            [this](const QString& program, const QStringList& arguments, const QString& folder) {
                return shell_.startDetached(program, arguments, folder);
            },
            [this] { ++quits_; }});
        window->show();
        return window;
    }

    static QStringList items(const LanguageWindow& window) {
        QStringList texts;
        for (int i = 0; i < window.languageList->count(); ++i)
            texts << window.languageList->itemText(i);
        return texts;
    }
    static void select(LanguageWindow& window, const QString& item) {
        const int index = window.languageList->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        window.languageList->setCurrentIndex(index);
    }
    // Nothing stored, started, quit or written.
    void expectNoChange() const {
        EXPECT_TRUE(stored_.isEmpty());
        EXPECT_TRUE(shell_.started.isEmpty());
        EXPECT_EQ(quits_, 0);
        EXPECT_FALSE(QFile::exists(scriptPath()));
    }

    QTemporaryDir root_;
    QString dataFolder_;
    TranslationCatalogue catalogue_;
    QStringList stored_;
    testing::FakeShell shell_;
    int quits_ = 0;
};

TEST_F(LanguageWindowTest, ListsTheLanguageFilesSortedBesideEnglish) {
    writeLanguages();
    const auto window = makeWindow();

    // The file with ".LANG.TXT" gives an empty name; letter case does not decide the order.
    EXPECT_EQ(items(*window),
              (QStringList{u""_qs, u"dutch"_qs, u"English"_qs, u"German"_qs, u"Klingon"_qs}));
    EXPECT_EQ(window->languageList->currentText(), u"English"_qs);
    EXPECT_EQ(window->initialLanguage(), u"English"_qs);
    EXPECT_EQ(window->translatorsField->toPlainText(), u"Quelima"_qs);
    EXPECT_EQ(window->windowTitle(), u"Language"_qs);
    // The closed box shows the flag of the chosen item on its face.
    for (int i = 0; i < window->languageList->count(); ++i) {
        const QString name = flagImageName(window->languageList->itemText(i));
        EXPECT_EQ(window->languageList->itemIcon(i).pixmap(16, 16).toImage().convertToFormat(
                      QImage::Format_ARGB32_Premultiplied),
                  drawLanguageImage(name))
            << name.toStdString();
    }
}

TEST_F(LanguageWindowTest, SelectsTheActiveLanguageAndShowsTheWindowInIt) {
    writeLanguages();
    const auto window = makeWindow(u"German.lang.txt"_qs);

    EXPECT_EQ(window->languageList->currentText(), u"German"_qs);
    EXPECT_EQ(window->initialLanguage(), u"German"_qs);
    EXPECT_EQ(window->translatorsField->toPlainText(), u"one\ntwo\nthree"_qs);
    const std::pair<QString, QString> texts[] = {
        {window->windowTitle(), u"Sprache"_qs},
        {window->languageCaption->text(), u"&Sprache der Oberfl\u00e4che:"_qs},
        {window->translatorsCaption->text(), u"&\u00dcbersetzt von:"_qs},
        {window->okButton->text(), u"&Gut"_qs},
        {window->contributeLink->text(), u"Beim \u00dcbersetzen helfen"_qs},
        {window->copyItem->text(), u"Kopieren"_qs},
        {window->selectAllItem->text(), u"Alles ausw\u00e4hlen"_qs},
    };
    for (const auto& [shown, expected] : texts)
        EXPECT_EQ(shown, expected);
}

TEST_F(LanguageWindowTest, SelectsTheItemNamedLikeTheActiveLanguage) {
    writeLanguages();
    const std::pair<QString, QString> cases[] = {
        {u"Klingon.lang.txt"_qs, u"Klingon"_qs},
        // Its language name is empty, like its item.
        {u"German.LANG.TXT"_qs, u""_qs},
        // Nothing active.
        {u"Missing.lang.txt"_qs, u"English"_qs},
    };
    for (const auto& [setting, selected] : cases) {
        const auto window = makeWindow(setting);
        EXPECT_EQ(window->languageList->currentText(), selected) << setting.toStdString();
        EXPECT_EQ(window->initialLanguage(), selected) << setting.toStdString();
    }
}

TEST_F(LanguageWindowTest, ShowsTheTranslatorsOfEachSelectedLanguage) {
    writeLanguages();
    // A name in the folder that cannot be read as a file.
    ASSERT_TRUE(QFile::link(root_.filePath(u"nowhere"_qs), languages() + u"/Gone.lang.txt"_qs));
    const auto window = makeWindow();
    const std::pair<QString, QString> cases[] = {
        {u"German"_qs, u"one\ntwo\nthree"_qs},
        // A file without the entry shows the key itself.
        {u"Klingon"_qs, u"INFO:Translated By"_qs},
        {u"Gone"_qs, u""_qs},
        {u""_qs, u""_qs},
        {u"English"_qs, u"Quelima"_qs},
        {u"dutch"_qs, u"Jan"_qs},
    };
    for (const auto& [item, names] : cases) {
        select(*window, item);
        EXPECT_EQ(window->translatorsField->toPlainText(), names) << item.toStdString();
    }
}

TEST(TranslatorLines, SplitAtEveryCommaAndTrimEachPiece) {
    const std::pair<QString, QStringList> cases[] = {
        {u"one , two,three"_qs, {u"one"_qs, u"two"_qs, u"three"_qs}},
        {u"  Ay\u015fe Y\u0131lmaz\t"_qs, {u"Ay\u015fe Y\u0131lmaz"_qs}},
        {u"a,,b,"_qs, {u"a"_qs, u""_qs, u"b"_qs, u""_qs}},
        {u""_qs, {u""_qs}},
    };
    for (const auto& [names, lines] : cases)
        EXPECT_EQ(translatorLines(names), lines) << names.toStdString();
}

// Each row of the open list: its flag at the top left, its text 16 pixels to the right.
TEST_F(LanguageWindowTest, DrawsEachRowWithItsFlagAndItsText) {
    writeLanguages();
    const auto window = makeWindow();
    EXPECT_EQ(window->languageList->view()->sizeHintForRow(0), 18);

    struct Case {
        QString item;
        QString flag;
        qreal ratio;
        bool selected;
    };
    const Case cases[] = {
        {u"German"_qs, u"de"_qs, 1, false}, {u"Klingon"_qs, u"xx"_qs, 1, false},
        {u""_qs, u"xx"_qs, 1, false},       {u"English"_qs, u"english"_qs, 2, false},
        {u"German"_qs, u"de"_qs, 1, true},
    };
    const QColor highlight = window->languageList->view()->palette().color(QPalette::Highlight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString() + (c.selected ? " selected" : ""));
        const QRect row(0, 0, 200, 18);
        QImage canvas(row.size() * c.ratio, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(c.ratio);
        canvas.fill(Qt::white);
        QImage expected(QSize(16, 16) * c.ratio, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(c.ratio);
        expected.fill(Qt::white);
        {
            QPainter painter(&canvas);
            window->drawLanguageRow(painter, window->languageList->findText(c.item), row,
                                    c.selected ? QStyle::State_Selected : QStyle::State_None);
            QPainter(&expected).drawImage(0, 0, drawLanguageImage(c.flag, c.ratio));
        }
        int flagMismatches = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x)
                flagMismatches += canvas.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(flagMismatches, 0);

        int inked = 0;
        int highlighted = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = qRound(16 * c.ratio); x < canvas.width(); ++x) {
                inked += canvas.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
                highlighted += canvas.pixel(x, y) == highlight.rgb() ? 1 : 0;
            }
        }
        EXPECT_EQ(inked > 0, !c.item.isEmpty()) << "text beside the flag";
        EXPECT_EQ(highlighted > 0, c.selected);
        // The rest of the row is left as the list painted it.
        EXPECT_EQ(canvas.pixel(canvas.width() - 1, canvas.height() / 2), qRgb(255, 255, 255));
    }
}

TEST(ReadableLanguageName, ShowsALanguageAndItsVariantApart) {
    const std::pair<QString, QString> cases[] = {
        {u"PortugueseBrazil"_qs, u"Portuguese (Brazil)"_qs},
        {u"ChineseTraditional"_qs, u"Chinese (Traditional)"_qs},
        {u"SerbianLatinMontenegro"_qs, u"Serbian (Latin Montenegro)"_qs},
        // File names keep to ASCII; the list spells the variant as its speakers do.
        {u"NorwegianBokmal"_qs, u"Norwegian (Bokm\u00e5l)"_qs},
        {u"German"_qs, u"German"_qs},
        {u"dutch"_qs, u"dutch"_qs},
        {u"UK"_qs, u"UK"_qs},
        {u""_qs, u""_qs},
    };
    for (const auto& [fileName, shown] : cases)
        EXPECT_EQ(readableLanguageName(fileName), shown) << fileName.toStdString();
}

TEST_F(LanguageWindowTest, AVariantShowsItsReadableNameAndStoresItsFileName) {
    writeLanguage(u"PortugueseBrazil.lang.txt"_qs, u"{INFO:Translated By}Ana\n"_qs);
    writeLanguage(u"PortuguesePortugal.lang.txt"_qs);
    writeLanguage(u"Polish.lang.txt"_qs);
    const auto window = makeWindow(u"PortugueseBrazil.lang.txt"_qs);

    EXPECT_EQ(items(*window), (QStringList{u"English"_qs, u"Polish"_qs, u"Portuguese (Brazil)"_qs,
                                           u"Portuguese (Portugal)"_qs}));
    EXPECT_EQ(window->languageList->currentText(), u"Portuguese (Brazil)"_qs);
    EXPECT_EQ(window->initialLanguage(), u"PortugueseBrazil"_qs);
    EXPECT_EQ(window->translatorsField->toPlainText(), u"Ana"_qs);
    // The flag goes by the file's name.
    const int brazil = window->languageList->currentIndex();
    EXPECT_EQ(window->languageList->itemIcon(brazil).pixmap(16, 16).toImage().convertToFormat(
                  QImage::Format_ARGB32_Premultiplied),
              drawLanguageImage(u"br"_qs));

    select(*window, u"Portuguese (Portugal)"_qs);
    Answerer answerer(u"Yes"_qs);
    window->okButton->click();
    EXPECT_EQ(stored_, QStringList{u"PortuguesePortugal.lang.txt"_qs});
}

TEST_F(LanguageWindowTest, WithOnlyEnglishOkJustCloses) {
    const auto window = makeWindow({}, root_.filePath(u"no such folder"_qs));
    EXPECT_EQ(items(*window), QStringList{u"English"_qs});
    Answerer answerer(u"Yes"_qs);

    window->okButton->click();

    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(answerer.questions.isEmpty());
    expectNoChange();
}

TEST_F(LanguageWindowTest, OkWithTheFirstChoiceAgainClosesWithoutAsking) {
    writeLanguages();
    const auto window = makeWindow(u"German.lang.txt"_qs);
    select(*window, u"Klingon"_qs);
    select(*window, u"German"_qs);
    Answerer answerer(u"Ja"_qs);

    window->okButton->click();

    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(answerer.questions.isEmpty());
    expectNoChange();
}

TEST_F(LanguageWindowTest, AnsweringNoKeepsTheWindowAndOkAsksAgain) {
    writeLanguages();
    const auto window = makeWindow(u"German.lang.txt"_qs);
    select(*window, u"Klingon"_qs);
    Answerer answerer(u"Nein"_qs);

    window->okButton->click();

    ASSERT_EQ(answerer.questions.size(), 1);
    const Question& asked = answerer.questions[0];
    EXPECT_EQ(asked.title, u"Best\u00e4tigung"_qs);
    EXPECT_EQ(asked.text, u"Anwendung neu starten?"_qs);
    EXPECT_EQ(asked.icon, QMessageBox::Question);
    EXPECT_EQ(asked.captions.size(), 2);
    EXPECT_TRUE(asked.captions.contains(u"Ja"_qs));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->languageList->currentText(), u"Klingon"_qs);
    expectNoChange();

    window->okButton->click();
    EXPECT_EQ(answerer.questions.size(), 2);
    EXPECT_TRUE(window->isVisible());
    expectNoChange();
}

TEST_F(LanguageWindowTest, YesStoresTheChoiceWritesTheScriptAndRestarts) {
    writeLanguages();
    struct Case {
        const char* what;
        QString setting;
        QString choice;
        bool folderWithSeparator;
        bool startSucceeds;
        QString stored;
    };
    const Case cases[] = {
        {"German chosen in English", {}, u"German"_qs, true, true, u"German.lang.txt"_qs},
        {"back to English", u"German.lang.txt"_qs, u"English"_qs, false, true,
         u"English.lang.txt"_qs},
        {"the script cannot be started", {}, u"Klingon"_qs, true, false, u"Klingon.lang.txt"_qs},
    };
    const QString folder = root_.filePath(u"data"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stored_.clear();
        shell_.started.clear();
        quits_ = 0;
        shell_.startSucceeds = c.startSucceeds;
        dataFolder_ = c.folderWithSeparator ? folder + u'/' : folder;
        {
            // An old script is replaced whole.
            QFile old(folder + u"/start.sh"_qs);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(1000, '#'));
        }
        const auto window = makeWindow(c.setting);
        select(*window, c.choice);
        Answerer answerer(c.setting.isEmpty() ? u"Yes"_qs : u"Ja"_qs);

        window->okButton->click();

        EXPECT_EQ(answerer.questions.size(), 1);
        EXPECT_EQ(stored_, QStringList{c.stored});
        QFile script(folder + u"/start.sh"_qs);
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        EXPECT_EQ(script.readAll(), kScript);
        ASSERT_EQ(shell_.started.size(), 1);
        EXPECT_EQ(shell_.started[0].program, u"/bin/sh"_qs);
        // Found from its working folder, the script's own.
        EXPECT_EQ(shell_.started[0].arguments, QStringList{u"./start.sh"_qs});
        EXPECT_EQ(shell_.started[0].workingFolder, dataFolder_);
        EXPECT_EQ(quits_, 1);
    }
}

TEST_F(LanguageWindowTest, AScriptThatCannotBeWrittenIsReportedAndTheProgramRunsOn) {
    writeLanguages();
    const QString notAFolder = root_.filePath(u"file"_qs);
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::pair<const char*, QString> folders[] = {
        {"the data folder is a file", notAFolder + u'/'},
        {"the data folder is gone", root_.filePath(u"gone"_qs) + u'/'},
    };
    for (const auto& [what, folder] : folders) {
        SCOPED_TRACE(what);
        stored_.clear();
        dataFolder_ = folder;
        const auto window = makeWindow();
        select(*window, u"German"_qs);
        Answerer answerer(u"Yes"_qs);

        QString error;
        try {
            window->applyChoice();
        } catch (const std::runtime_error& failure) {
            error = QString::fromUtf8(failure.what());
        }

        EXPECT_TRUE(error.contains(folder + u"start.sh"_qs)) << error.toStdString();
        EXPECT_EQ(stored_, QStringList{u"German.lang.txt"_qs}) << "the choice is kept";
        EXPECT_TRUE(shell_.started.isEmpty());
        EXPECT_EQ(quits_, 0);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(LanguageWindowTest, EscapeOnTheButtonTheListOrTheNamesClosesWithoutAChange) {
    writeLanguages();
    const std::pair<const char*, std::function<QWidget*(LanguageWindow&)>> places[] = {
        {"button", [](LanguageWindow& window) { return window.okButton; }},
        {"list", [](LanguageWindow& window) { return window.languageList; }},
        {"names", [](LanguageWindow& window) { return window.translatorsField; }},
    };
    Answerer answerer(u"Yes"_qs);
    for (const auto& [where, place] : places) {
        SCOPED_TRACE(where);
        const auto window = makeWindow();
        select(*window, u"German"_qs);
        QWidget* target = place(*window);
        target->setFocus();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, u"\x1b"_qs);
        QApplication::sendEvent(target, &escape);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Rejected);
    }
    EXPECT_TRUE(answerer.questions.isEmpty());
    expectNoChange();
}

TEST_F(LanguageWindowTest, TheLinkOpensTheTranslationPageOnALeftClick) {
    const auto window = makeWindow();
    EXPECT_EQ(window->contributeLink->toolTip(), u"https://www.example.test:8080/translation/"_qs);
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window->contributeLink, &release);
    }
    EXPECT_EQ(shell_.opened, QList<QUrl>{QUrl(u"https://www.example.test:8080/translation/"_qs)});
    EXPECT_TRUE(window->isVisible());
}

TEST_F(LanguageWindowTest, TabReachesTheLinkAndEnterOrSpaceFollowsIt) {
    const auto window = makeWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->okButton->setFocus();
    QTest::keyClick(window->okButton, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->contributeLink);
    QTest::keyClick(window->contributeLink, Qt::Key_Return);
    QTest::keyClick(window->contributeLink, Qt::Key_Space);
    EXPECT_EQ(shell_.opened, (QList<QUrl>{QUrl(u"https://www.example.test:8080/translation/"_qs),
                                          QUrl(u"https://www.example.test:8080/translation/"_qs)}));
    QTest::keyClick(window->contributeLink, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    expectNoChange();
}

TEST_F(LanguageWindowTest, TheNamesMenuSelectsAllAndCopies) {
    writeLanguages();
    const auto window = makeWindow(u"German.lang.txt"_qs);

    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              window->translatorsField->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window->translatorsField->viewport(), &request);
    EXPECT_TRUE(window->translatorsMenu->isVisible());
    EXPECT_EQ(window->translatorsMenu->actions(),
              (QList<QAction*>{window->copyItem, window->selectAllItem}));
    window->translatorsMenu->hide();

    window->selectAllItem->trigger();
    EXPECT_EQ(window->translatorsField->textCursor().selectedText(), u"one\u2029two\u2029three"_qs);
    window->copyItem->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"one\ntwo\nthree"_qs);
}

// Every shipped language, drawn in the design fonts: no caption of a label or button reaches
// the edge of the box it is drawn in (the dots of "Übersetzung" cut off at the top).
TEST_F(LanguageWindowTest, NoCaptionIsCutOffInAnyShippedLanguage) {
    platform::loadDesignFonts();
    const QString shipped = QStringLiteral(TESSARO_LANGUAGES_DIR);
    const QStringList files = QDir(shipped).entryList({u"*.lang.txt"_qs}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& setting : QStringList{QString()} + files) {
        auto window = makeWindow(setting, shipped);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(catalogue_.isActive(), !setting.isEmpty()) << setting.toStdString();
        EXPECT_EQ(testing::clippedCaptions(*window), std::vector<std::string>())
            << setting.toStdString();
    }
}

// Every shipped language: the list, the names and the button each have an Alt+letter of their
// own, and a screen reader finds the list's caption tied to it.
TEST_F(LanguageWindowTest, EveryControlHasItsOwnAltKeyInEveryShippedLanguage) {
    const QString shipped = QStringLiteral(TESSARO_LANGUAGES_DIR);
    const QStringList files = QDir(shipped).entryList({u"*.lang.txt"_qs}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& setting : QStringList{QString()} + files) {
        SCOPED_TRACE(setting.toStdString());
        auto window = makeWindow(setting, shipped);
        const QStringList captions = testing::mnemonicCaptions({window.get()});
        EXPECT_EQ(captions.size(), 3);
        EXPECT_EQ(testing::mnemonicFaults(captions), std::vector<std::string>());
        // A drop-down list reads as its current item; its caption is tied to it as its label.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window->languageList);
        ASSERT_NE(list, nullptr);
        QList<QObject*> labels;
        for (const auto& [label, relation] : list->relations(QAccessible::Label))
            labels << label->object();
        EXPECT_EQ(labels, QList<QObject*>{window->languageCaption});
    }
}

} // namespace
} // namespace tessaro
