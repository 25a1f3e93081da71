/*
 * Tests TranslationCatalogue, which loads one language file from a languages folder and translates
 * keys through lines of the form {key}text. CatalogueTest gives each test a fresh temporary root
 * with a Languages subfolder inside it, so files can also be placed outside that folder. Its
 * helpers write files and call loadLanguage(folder, setting, interface language id). The tests
 * cover how entries are parsed, both for translate over the active file and for the static
 * translateFrom over given lines. They also cover which file an explicit setting activates,
 * rejection of names that are not plain file names, unreadable files, and the automatic choice
 * from the language codes file. Many tests load repeatedly into one catalogue, relying on each
 * load replacing the earlier state.
 */
#include "localisation/TranslationCatalogue.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro {
namespace {

// Converts a UTF-16 literal, keeping characters such as "ü" and "„" intact.
QString str(const char16_t* text) {
    return QString::fromUtf16(text);
}

const QString kGerman = QStringLiteral("German.lang.txt");

// A languages folder inside a temporary folder, so files outside it can exist as well.
class CatalogueTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, so no test runs without its folder.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("Languages")));
    }

    QString folder() const { return root_.filePath(QStringLiteral("Languages")); }
    // Joins with '/', which Qt accepts as a separator on every platform.
    QString inFolder(const QString& name) const { return folder() + QLatin1Char('/') + name; }

    // A fatal ASSERT in this helper returns only from the helper, not from the calling test.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        // Comparing the byte count makes a short write fail as well as a failed one.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Writes UTF-8 with no byte order mark. Tests that need a mark call writeFile directly.
    void writeLanguage(const QString& name, const QString& text) const {
        writeFile(inFolder(name), text.toUtf8());
    }
    // Takes raw bytes so cases can include a byte order mark and CR LF endings exactly as given.
    void writeCodes(const QByteArray& bytes) const {
        writeFile(inFolder(TranslationCatalogue::languageCodesFileName()), bytes);
    }

    // The default id 0 matches no codes line, as AutomaticChoiceByInterfaceLanguage shows, so
    // tests that pass an empty setting get no automatic language.
    void load(const QString& setting, int uiLanguageId = 0) {
        catalogue_.loadLanguage(folder(), setting, uiLanguageId);
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir root_;
    TranslationCatalogue catalogue_;
};

// --- Entry rules --------------------------------------------------------------------------

struct EntryCase {
    const char* what;
    QStringList lines;
    QString key;
    QString translated;     // what translate() gives with these lines active
    QString translatedFrom; // what translateFrom gives over these lines
};

// Each case is written to the active file and also handed to translateFrom. The two differ only
// when the first matching entry is empty: translate falls back to the key, while translateFrom
// returns an empty string. For example, "{Save}" gives "Save" and "" respectively. A key matches
// only when it equals the text between "{" and the first "}", case included, so "Settings" and
// "Settings..." never match each other.
TEST_F(CatalogueTest, EntryRulesOfTranslateAndTranslateFrom) {
    const QString save = QStringLiteral("Save");
    const QString idleExplanation = QStringLiteral(
        R"(If no keyboard or mouse events occur for "Idle Time", "Work Time" resets.)");
    // In "other lines are ignored", a comment line, an indented entry and a blank line are all
    // skipped, so the fourth line gives the translation.
    const EntryCase cases[] = {
        {"plain entry",
         {QStringLiteral("{Save}Speichern")},
         save,
         str(u"Speichern"),
         str(u"Speichern")},
        {"leading space belongs to the translation",
         {QStringLiteral("{Save} Speichern")},
         save,
         str(u" Speichern"),
         str(u" Speichern")},
        {"trailing spaces belong to the translation",
         {QStringLiteral("{Save}Speichern  ")},
         save,
         str(u"Speichern  "),
         str(u"Speichern  ")},
        {"empty entry", {QStringLiteral("{Save}")}, save, save, QString()},
        {"keys are case-sensitive", {QStringLiteral("{save}Speichern")}, save, save, save},
        {"the brace ends the key: shorter key",
         {QStringLiteral("{Settings}Einstellungen")},
         QStringLiteral("Settings..."),
         QStringLiteral("Settings..."),
         QStringLiteral("Settings...")},
        {"the brace ends the key: longer key",
         {QStringLiteral("{Settings...}Einstellungen...")},
         QStringLiteral("Settings"),
         QStringLiteral("Settings"),
         QStringLiteral("Settings")},
        {"first entry wins",
         {QStringLiteral("{Save}Speichern"), QStringLiteral("{Save}Sichern")},
         save,
         str(u"Speichern"),
         str(u"Speichern")},
        {"an empty first entry still wins",
         {QStringLiteral("{Save}"), QStringLiteral("{Save}Speichern")},
         save,
         save,
         QString()},
        {"other lines are ignored",
         {QStringLiteral("; {Save}Kommentar"), QStringLiteral(" {Save}Eingerückt"), QString(),
          QStringLiteral("{Save}Speichern")},
         save,
         str(u"Speichern"),
         str(u"Speichern")},
        {"translation runs to the end of the line, braces included",
         {QStringLiteral("{Save}a}b{c")},
         save,
         QStringLiteral("a}b{c"),
         QStringLiteral("a}b{c")},
        {"inner quotes are part of the key",
         {str(u"{If no keyboard or mouse events occur for \"Idle Time\", \"Work Time\" "
              u"resets.}Ohne Eingaben während der „Leerlaufzeit“ …")},
         idleExplanation,
         str(u"Ohne Eingaben während der „Leerlaufzeit“ …"),
         str(u"Ohne Eingaben während der „Leerlaufzeit“ …")},
        {"no entry", {QStringLiteral("{Cancel}Abbrechen")}, save, save, save},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewrites the same file on each pass. writeFile truncates, so no lines from an earlier
        // case remain.
        writeLanguage(kGerman, c.lines.join(QLatin1Char('\n')));
        load(kGerman);
        // ASSERT ends the test at the first case whose file did not load, since the checks below
        // would be meaningless.
        ASSERT_TRUE(catalogue_.isActive());
        EXPECT_EQ(catalogue_.translate(c.key), c.translated);
        EXPECT_EQ(TranslationCatalogue::translateFrom(c.key, c.lines), c.translatedFrom);
    }
}

// A catalogue that has never loaded anything has no active language, and an empty line list gives
// nothing to match.
TEST_F(CatalogueTest, WithoutActiveLanguageOrLinesTheKeyComesBack) {
    EXPECT_EQ(catalogue_.translate(QStringLiteral("Save")), QStringLiteral("Save"));
    EXPECT_EQ(TranslationCatalogue::translateFrom(QStringLiteral("INFO:Translated By"), {}),
              QStringLiteral("INFO:Translated By"));
}

// The UTF-8 mark must be dropped from the first key. CR LF, a lone CR and LF must each end a line,
// and the last line needs no ending. That gives exactly 4 lines: "\r\n" must not produce an empty
// extra line.
TEST_F(CatalogueTest, ReadsMarkAndEveryLineEnding) {
    writeFile(inFolder(kGerman),
              QByteArray("\xEF\xBB\xBF") +
                  str(u"{Save}Speichern\r\n{Cancel}Abbrechen\r{Exit}Beenden\n{Yes}Ja").toUtf8());
    load(kGerman);
    EXPECT_EQ(catalogue_.translate(QStringLiteral("Save")), str(u"Speichern"));
    EXPECT_EQ(catalogue_.translate(QStringLiteral("Cancel")), str(u"Abbrechen"));
    EXPECT_EQ(catalogue_.translate(QStringLiteral("Exit")), str(u"Beenden"));
    EXPECT_EQ(catalogue_.translate(QStringLiteral("Yes")), str(u"Ja"));
    EXPECT_EQ(catalogue_.activeLines().size(), 4);
}

// --- Which file becomes active ------------------------------------------------------------

TEST_F(CatalogueTest, ExplicitSettingLoadsThatFile) {
    writeLanguage(kGerman, QStringLiteral("{Save}Speichern"));
    load(kGerman);
    // The folder is kept as passed, whether or not a file loads from it.
    EXPECT_EQ(catalogue_.languagesFolder(), folder());
    EXPECT_EQ(catalogue_.activeLanguageName(), QStringLiteral("German"));
    EXPECT_EQ(catalogue_.activePath(), inFolder(kGerman));
    EXPECT_EQ(catalogue_.activeLines(), QStringList{QStringLiteral("{Save}Speichern")});
}

// A text the program wrote as a default in one language is told from a text the user wrote,
// whichever language is active now.
TEST_F(CatalogueTest, TranslationsOfAKeyInAnyAvailableLanguageAreKnownAsSuch) {
    // The Klingon file has an empty entry for the key, so an empty text must still not count.
    writeLanguage(kGerman, str(u"{BREAK TIME!}ZEIT FÜR EINE PAUSE!\n{Save}Speichern"));
    writeLanguage(QStringLiteral("French.lang.txt"),
                  str(u"{BREAK TIME!}C'EST L'HEURE DE LA PAUSE !"));
    // An entry with nothing after the key must not make an empty text a default.
    writeLanguage(QStringLiteral("Klingon.lang.txt"), QStringLiteral("{BREAK TIME!}"));
    const QString key = QStringLiteral("BREAK TIME!");
    // The key itself and each non-empty translation from any file in the folder count. Another
    // key's translation, unrelated text, a case change and the empty text do not.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"BREAK TIME!", true},
        {u"ZEIT FÜR EINE PAUSE!", true},
        {u"C'EST L'HEURE DE LA PAUSE !", true},
        {u"Speichern", false},
        {u"Time to stretch", false},
        {u"break time!", false},
        {u"", false},
    };
    // The answers must be the same with German active, with French active and with no language
    // active.
    for (const QString& active : {kGerman, QStringLiteral("French.lang.txt"), QString()}) {
        load(active);
        for (const auto& [text, expected] : cases) {
            EXPECT_EQ(catalogue_.isTranslationOf(key, str(text)), expected)
                << "active: " << active.toStdString() << ", text: " << str(text).toStdString();
        }
    }
}

// The name is the part before the first ".lang.txt", matched case-sensitively. "German.LANG.TXT"
// and "Plain.txt" therefore have an empty name, yet they still load and translate.
// "Odd.lang.txt.lang.txt" gives "Odd".
TEST_F(CatalogueTest, LanguageNameIsTheFileNameUpToTheFirstEnding) {
    struct Case {
        QString fileName;
        QString languageName;
    };
    const Case cases[] = {
        {QStringLiteral("French.lang.txt"), QStringLiteral("French")},
        {QStringLiteral("German.LANG.TXT"), QString()},
        {QStringLiteral("Odd.lang.txt.lang.txt"), QStringLiteral("Odd")},
        {QStringLiteral("Plain.txt"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        writeLanguage(c.fileName, QStringLiteral("{Save}X"));
        load(c.fileName);
        EXPECT_TRUE(catalogue_.isActive());
        EXPECT_EQ(catalogue_.activeLanguageName(), c.languageName);
        EXPECT_EQ(catalogue_.translate(QStringLiteral("Save")), QStringLiteral("X"));
    }
}

// Listed files are regular files whose names end in "lang.txt", ignoring case. So "xlang.txt",
// "A.LANG.TXT" and the hidden file are listed, while the ".bak" file and the folder are not.
// Sorting ignores case: ".hidden" < "A" < "b" < "Klingon" < "xlang".
TEST_F(CatalogueTest, AvailableFilesAreLanguageFilesSortedByName) {
    for (const char* name : {"b.lang.txt", "A.LANG.TXT", "Klingon.lang.txt", "xlang.txt",
                             "notes.txt", "German.lang.txt.bak", ".hidden.lang.txt"})
        writeLanguage(QString::fromLatin1(name), QString());
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Folder.lang.txt")));
    load(QString());
    EXPECT_EQ(catalogue_.availableFiles(),
              (QStringList{QStringLiteral(".hidden.lang.txt"), QStringLiteral("A.LANG.TXT"),
                           QStringLiteral("b.lang.txt"), QStringLiteral("Klingon.lang.txt"),
                           QStringLiteral("xlang.txt")}));
    EXPECT_FALSE(catalogue_.isActive());
}

// A missing folder gives no files and no language, even with a real interface id, but the folder
// path is still recorded.
TEST_F(CatalogueTest, MissingFolderOrFileLeavesEnglish) {
    catalogue_.loadLanguage(root_.filePath(QStringLiteral("nowhere")), kGerman, 1031);
    EXPECT_FALSE(catalogue_.isActive());
    EXPECT_TRUE(catalogue_.availableFiles().isEmpty());
    EXPECT_EQ(catalogue_.languagesFolder(), root_.filePath(QStringLiteral("nowhere")));

    writeLanguage(kGerman, QStringLiteral("{Save}Speichern"));
    // Naming a file that does not exist leaves English active, even though German is available. An
    // explicit setting is never replaced by another file.
    load(QStringLiteral("English.lang.txt"));
    EXPECT_FALSE(catalogue_.isActive());
    EXPECT_TRUE(catalogue_.activePath().isEmpty());
    EXPECT_TRUE(catalogue_.activeLanguageName().isEmpty());
    EXPECT_EQ(catalogue_.translate(QStringLiteral("Save")), QStringLiteral("Save"));
    EXPECT_EQ(catalogue_.availableFiles(), QStringList{kGerman});
}

// The second load names a missing file, so German must not linger from the first load.
TEST_F(CatalogueTest, ALaterLoadForgetsTheEarlierLanguage) {
    writeLanguage(kGerman, QStringLiteral("{Save}Speichern"));
    load(kGerman);
    ASSERT_TRUE(catalogue_.isActive());
    load(QStringLiteral("Missing.lang.txt"));
    EXPECT_FALSE(catalogue_.isActive());
    EXPECT_EQ(catalogue_.translate(QStringLiteral("Save")), QStringLiteral("Save"));
}

// The stored choice comes from a hand-editable file; it must not reach outside the folder.
TEST_F(CatalogueTest, ChoiceThatIsNotAPlainFileNameLeavesEnglish) {
    // This file has the German name but lies outside the folder. It would be picked up only by a
    // setting that escapes the folder.
    const QString outside = root_.filePath(kGerman);
    writeFile(outside, QByteArrayLiteral("{Save}Draussen"));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("sub")));
    writeFile(inFolder(QStringLiteral("sub/") + kGerman), QByteArrayLiteral("{Save}Unten"));
    // On this system a backslash is an ordinary character, so this file really exists.
    writeFile(inFolder(QStringLiteral("sub\\") + kGerman), QByteArrayLiteral("{Save}Schraeg"));

    // The first four settings each name a file that exists, so they can only fail by being
    // rejected. "./" is rejected too, although its target is missing.
    const QString settings[] = {
        QStringLiteral("../") + kGerman,  outside,
        QStringLiteral("sub/") + kGerman, QStringLiteral("sub\\") + kGerman,
        QStringLiteral("./") + kGerman,
    };
    for (const QString& setting : settings) {
        SCOPED_TRACE(setting.toStdString());
        load(setting);
        EXPECT_FALSE(catalogue_.isActive());
        EXPECT_EQ(catalogue_.translate(QStringLiteral("Save")), QStringLiteral("Save"));
    }
}

// Surrounding spaces and leading dots are allowed. An empty name, "." or "..", and any name
// containing '/' or '\\' are not.
TEST(TranslationCatalogue, PlainFileNames) {
    struct Case {
        QString name;
        bool plain;
    };
    const Case cases[] = {
        {QStringLiteral("German.lang.txt"), true},
        {QStringLiteral(" German.lang.txt "), true},
        {QStringLiteral("..German.lang.txt"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("a/b.lang.txt"), false},
        {QStringLiteral("a\\b.lang.txt"), false},
        {QStringLiteral("..\\German.lang.txt"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(TranslationCatalogue::isPlainFileName(c.name), c.plain);
    }
}

// Such a file must not stop the program: it runs on in English.
TEST_F(CatalogueTest, LanguageFileThatCannotBeReadLeavesEnglish) {
    // A folder carrying a language file name must not load.
    ASSERT_TRUE(QDir(folder()).mkdir(kGerman));
    load(kGerman);
    EXPECT_FALSE(catalogue_.isActive()) << "a folder named like a language file";

    // A regular file whose every read fails, even for the superuser.
    const QString french = QStringLiteral("French.lang.txt");
    // Links to a regular file in /proc. Opening it succeeds, but reading from its start fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), inFolder(french)));
    load(french);
    EXPECT_FALSE(catalogue_.isActive()) << "a file whose read fails";
    EXPECT_EQ(catalogue_.translate(QStringLiteral("Save")), QStringLiteral("Save"));
    // The unreadable file is still listed, because the link target is a regular file.
    EXPECT_TRUE(catalogue_.availableFiles().contains(french));

    // A device reads without error, but is no language file; a pipe would block start-up.
    const QString russian = QStringLiteral("Russian.lang.txt");
    // Links to a character device, which reads as empty without error.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), inFolder(russian)));
    load(russian);
    EXPECT_FALSE(catalogue_.isActive()) << "a device";

    // readLanguageLines signals both the failed read and the folder with std::nullopt rather than
    // with an empty list.
    EXPECT_EQ(readLanguageLines(inFolder(french)), std::nullopt);
    EXPECT_EQ(readLanguageLines(inFolder(kGerman)), std::nullopt);
}

// --- Automatic choice by the interface language -------------------------------------------

struct AutomaticCase {
    const char* what;
    QByteArray codes;
    int uiLanguageId;
    QString setting;
    QString activeName; // empty: no language active
};

// The codes file holds "id,name" lines. The id and name are trimmed and split at the first comma
// only. The id is compared as text with the decimal interface id, so "01031" does not match. The
// name is matched against available files ignoring case. The first line with the id decides, even
// when its file is missing. Any non-blank setting turns the choice off.
TEST_F(CatalogueTest, AutomaticChoiceByInterfaceLanguage) {
    writeLanguage(kGerman, QStringLiteral("{Save}Speichern"));
    writeLanguage(QStringLiteral("French.lang.txt"), QStringLiteral("{Save}Enregistrer"));
    // Puts a German file outside the folder, so "../German.lang.txt" would activate German if a
    // name could escape the folder.
    writeFile(root_.filePath(kGerman), QByteArrayLiteral("{Save}Draussen"));
    const QString german = QStringLiteral("German");
    const QString french = QStringLiteral("French");
    const AutomaticCase cases[] = {
        {"id and name trimmed, name matched ignoring case", "1031 , german.lang.txt\n", 1031,
         QString(), german},
        {"a blank setting counts as empty", "1031,German.lang.txt\n", 1031, QStringLiteral("  "),
         german},
        {"a setting suppresses the choice, even for a missing file", "1031,German.lang.txt\n", 1031,
         QStringLiteral("English.lang.txt"), QString()},
        {"no line for the language", "1036,French.lang.txt\n", 1031, QString(), QString()},
        {"first matching line wins", "1031,French.lang.txt\n1031,German.lang.txt\n", 1031,
         QString(), french},
        {"first matching line wins even when its file is missing",
         "1031,Missing.lang.txt\n1031,German.lang.txt\n", 1031, QString(), QString()},
        {"lines without a comma are ignored", "1031 German.lang.txt\n1031,French.lang.txt\n", 1031,
         QString(), french},
        {"the id is compared as text", "01031,German.lang.txt\n", 1031, QString(), QString()},
        {"split at the first comma only", "1031,German.lang.txt,x\n", 1031, QString(), QString()},
        {"an unknown interface language matches nothing", "0,German.lang.txt\n", 0, QString(),
         QString()},
        {"byte order mark and CR LF",
         "\xEF\xBB\xBF"
         "1036,French.lang.txt\r\n1031,German.lang.txt\r\n",
         1031, QString(), german},
        {"a name outside the folder is no available file", "1031,../German.lang.txt\n", 1031,
         QString(), QString()},
    };
    for (const AutomaticCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeCodes(c.codes);
        load(c.setting, c.uiLanguageId);
        // Being active must agree with having a non-empty language name.
        EXPECT_EQ(catalogue_.isActive(), !c.activeName.isEmpty());
        EXPECT_EQ(catalogue_.activeLanguageName(), c.activeName);
    }
}

// The codes file names the file in upper case. The active path must use the folder's spelling,
// "German.lang.txt", and the language name must come from that spelling.
TEST_F(CatalogueTest, AutomaticChoiceUsesTheFolderSpellingOfTheName) {
    writeLanguage(kGerman, QStringLiteral("{Save}Speichern"));
    writeCodes("1031,GERMAN.LANG.TXT\n");
    load(QString(), 1031);
    EXPECT_EQ(catalogue_.activePath(), inFolder(kGerman));
    EXPECT_EQ(catalogue_.activeLanguageName(), QStringLiteral("German"));
}

} // namespace
} // namespace tessaro
