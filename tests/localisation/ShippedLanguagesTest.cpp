// The language files we ship: complete, spelt as the program spells its texts, and reachable
// through "LanguageCodes.csv".
#include "localisation/LanguageId.h"
#include "localisation/TranslationCatalogue.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace tessaro {
namespace {

// Folder the language files are read from, given to the build as the TESSARO_LANGUAGES_DIR macro;
// every test below reads from it.
const QString kFolder = QStringLiteral(TESSARO_LANGUAGES_DIR);
// The translator credit entry is not a text the program passes to translate(), so it is checked on
// its own and added to the known keys by hand.
const QString kTranslatorsKey = QStringLiteral("INFO:Translated By");

// Every English text the program passes to translate(), exactly as it passes it.
const QStringList& programTexts() {
    // Built once on first call and returned by reference. Spelling must match the program's calls
    // character for character: hasEntry and the known-key set compare whole keys, so a text added
    // to the program but not here goes unchecked, and one dropped here while files still carry it
    // fails the unknown-text check.
    static const QStringList texts = {
        // Tray menu and time-left window
        QStringLiteral("Enable"),
        QStringLiteral("Reset Work Time"),
        QStringLiteral("Show Window"),
        QStringLiteral("Stay on Top"),
        QStringLiteral("Test Alert"),
        QStringLiteral("Settings..."),
        QStringLiteral("Online Help"),
        QStringLiteral("Update Notifications"),
        QStringLiteral("Language..."),
        QStringLiteral("Send Feedback..."),
        QStringLiteral("About"),
        QStringLiteral("Exit"),
        QStringLiteral("Next Rest:"),
        QStringLiteral("Idle Time:"),
        QStringLiteral("Next rest in %s minutes"),
        QStringLiteral("Next rest in 1 minute"),
        QStringLiteral("Next rest in %s seconds"),
        // Break alert
        QStringLiteral("BREAK TIME!"),
        QStringLiteral("Ignore"),
        QStringLiteral("Start Working"),
        QStringLiteral("Postpone %s min"),
        QStringLiteral("Break so far:"),
        // Settings dialog
        QStringLiteral("Settings"),
        QStringLiteral("Work Time:"),
        QStringLiteral("minutes"),
        QStringLiteral("Show Idle Time:"),
        QStringLiteral("ScreenSnap:"),
        QStringLiteral("Tray Notifications:"),
        QStringLiteral("Enabled"),
        QStringLiteral("Sound:"),
        QStringLiteral("Play"),
        QStringLiteral("No Sound"),
        QStringLiteral("Browse..."),
        QStringLiteral("Audio File"),
        QStringLiteral("Alert Text:"),
        QStringLiteral("LED Color (ON):"),
        QStringLiteral("LED Color (OFF):"),
        QStringLiteral(
            R"(If no keyboard or mouse events occur for "Idle Time", "Work Time" resets.)"),
        QStringLiteral("Save"),
        QStringLiteral("Cancel"),
        QStringLiteral("Reset to Defaults"),
        QStringLiteral("Restart Application?"),
        QStringLiteral("Confirmation"),
        QStringLiteral("Yes"),
        QStringLiteral("No"),
        // Settings dialog: the Breaks page
        QStringLiteral("General"),
        QStringLiteral("Breaks"),
        QStringLiteral("Warning before a break:"),
        QStringLiteral("Off"),
        QStringLiteral("30 seconds"),
        QStringLiteral("1 minute"),
        QStringLiteral("2 minutes"),
        QStringLiteral("A notification comes before the break."),
        QStringLiteral("Offer Postpone on the alert"),
        QStringLiteral("Postpone by:"),
        QStringLiteral("Times in a row, at most:"),
        QStringLiteral("Past the limit, the break has to be taken."),
        QStringLiteral("Hold breaks while you cannot take them"),
        QStringLiteral("Do Not Disturb"),
        QStringLiteral("A full-screen window"),
        QStringLiteral("Microphone, camera or screen sharing"),
        QStringLiteral("not readable on this desktop"),
        QStringLiteral("Hold at most:"),
        QStringLiteral("The alert waits while one of these lasts."),
        QStringLiteral("Count only within working hours"),
        QStringLiteral("Outside them, the work time stands still."),
        QStringLiteral("Monday:"),
        QStringLiteral("Tuesday:"),
        QStringLiteral("Wednesday:"),
        QStringLiteral("Thursday:"),
        QStringLiteral("Friday:"),
        QStringLiteral("Saturday:"),
        QStringLiteral("Sunday:"),
        QStringLiteral("day off"),
        QStringLiteral("Write hours like 09:00-12:30, 13:30-18:00, or nothing for a day off."),
        QStringLiteral("These working hours cannot be read:"),
        QStringLiteral("Working hours are on, but no day has any hours."),
        QStringLiteral("Wait for a pause in typing"),
        QStringLiteral("When a break is due while you are typing, the alert waits until you pause "
                       "for 3 seconds (at most a minute)."),
        QStringLiteral("Count mouse clicks and wheel turns as activity"),
        QStringLiteral("Takes effect at the next start."),
        // Language window
        QStringLiteral("Language"),
        QStringLiteral("User Interface Language:"),
        QStringLiteral("Translated by:"),
        QStringLiteral("OK"),
        QStringLiteral("Contribute to Translation"),
        QStringLiteral("Copy"),
        QStringLiteral("Select All"),
        // Update notice
        QStringLiteral("UPDATE AVAILABLE"),
        QStringLiteral("Click to download"),
        // Feedback window
        QStringLiteral("feedback"),
        QStringLiteral("We would really appreciate your feedback."),
        QStringLiteral("What did you like or dislike?"),
        QStringLiteral("Include my e-mail:"),
        QStringLiteral("Send"),
        QStringLiteral("I like it!"),
        QStringLiteral("I dislike it!"),
        QStringLiteral("Success"),
        QStringLiteral("Your feedback is received."),
        QStringLiteral("Thank you!"),
        QStringLiteral("Failure"),
        QStringLiteral("Something went wrong. Your feedback could not be delivered."),
        QStringLiteral("Please try again later."),
        QStringLiteral("Invalid e-mail address!"),
        // About box
        QStringLiteral("About %s"),
        QStringLiteral("Info"),
        QStringLiteral("Acknowledgements..."),
        QStringLiteral("How to uninstall..."),
        QStringLiteral("License..."),
        QStringLiteral("License"),
        QStringLiteral("File not found!"),
        // Messages in windows of their own
        QStringLiteral("This desktop does not let the program see your keyboard and mouse, so "
                       "breaks cannot follow your activity: the work time counts down all the "
                       "time, as if you were always working."),
        QStringLiteral("No program on this desktop could open the file:"),
        QStringLiteral("No web browser could be opened. Copy this address into your browser:"),
        // Command line: mistakes, the running copy's answers, status, help
        QStringLiteral("--version takes no other arguments"),
        QStringLiteral("unknown option '%s'"),
        QStringLiteral("unexpected argument '%s'"),
        QStringLiteral("unknown command '%s'"),
        QStringLiteral("--json goes only with status or stats"),
        QStringLiteral("(see %s --help)"),
        QStringLiteral("Tessaro is not running in this session"),
        QStringLiteral("the running Tessaro did not answer"),
        QStringLiteral("no session bus, so no running Tessaro can be reached (%s)"),
        QStringLiteral("A break is open; choose Start Working first"),
        QStringLiteral("Break time, the alert is open"),
        QStringLiteral("Next rest in %s, idle for %s, %s"),
        QStringLiteral("counting"),
        QStringLiteral("paused"),
        QStringLiteral("break"),
        QStringLiteral("Usage: %s [COMMAND]"),
        QStringLiteral("Without a command, starts Tessaro, the break reminder. A command talks to "
                       "the copy that is already running in this session:"),
        QStringLiteral("print the time to the next rest, the idle time and whether counting is "
                       "on; --json prints it for panel widgets"),
        QStringLiteral("start the work period again from the full time"),
        QStringLiteral("stop counting"),
        QStringLiteral("count again"),
        QStringLiteral("take a break now"),
        QStringLiteral("show the time-left window"),
        QStringLiteral("end the running copy"),
        QStringLiteral("Options:"),
        QStringLiteral("print this help and exit"),
        QStringLiteral("print the version and exit"),
        QStringLiteral("Exit status: 0 on success, 1 when no copy is running or it refused the "
                       "command, 2 for a wrong command line."),
        // Break flow: menu, warning, status and command line
        QStringLiteral("Pause"),
        QStringLiteral("For 30 Minutes"),
        QStringLiteral("For 1 Hour"),
        QStringLiteral("For 2 Hours"),
        QStringLiteral("Until Tomorrow"),
        QStringLiteral("Hold Breaks for a Meeting"),
        QStringLiteral("End the Hold"),
        QStringLiteral("Paused until %s"),
        QStringLiteral("Outside working hours until %s"),
        QStringLiteral("Breaks held until %s"),
        QStringLiteral("Break due, waiting for a pause in typing"),
        QStringLiteral("Break due, held by %s"),
        QStringLiteral("Break in 30 seconds"),
        QStringLiteral("Break in 1 minute"),
        QStringLiteral("Break in 2 minutes"),
        QStringLiteral("Start Now"),
        QStringLiteral("Postponing is switched off in the settings."),
        QStringLiteral("Postponed %s times in a row: time for this break."),
        QStringLiteral("meeting"),
        QStringLiteral("full screen"),
        QStringLiteral("microphone"),
        QStringLiteral("camera"),
        QStringLiteral("screen sharing"),
        QStringLiteral("waiting"),
        QStringLiteral("paused until %s"),
        QStringLiteral("outside working hours until %s"),
        QStringLiteral("--for needs a duration, such as 30m or 1h"),
        QStringLiteral("'%s' is not a duration (use 30m, 1h or 1h30m)"),
        QStringLiteral("'%s' is not a time of day (use 13:00)"),
        QStringLiteral("%s does not go with this command"),
        QStringLiteral("give one of %s, not several"),
        QStringLiteral("hold needs --for DURATION or --end"),
        QStringLiteral("No break is near enough to postpone"),
        QStringLiteral("A pause needs a length"),
        QStringLiteral("The end of a pause must be a moment ahead"),
        QStringLiteral("A hold needs a length"),
        QStringLiteral("stop counting for a while, until a time of day, or until tomorrow's "
                       "start; counting comes back by itself (DURATION: 30m, 1h, 1h30m)"),
        QStringLiteral("put the coming break off by the minutes set in Settings, or by DURATION"),
        QStringLiteral("hold breaks for a meeting: a break that falls due waits until the hold "
                       "ends; --end ends it now"),
        // History: the Statistics window and the command line
        QStringLiteral("Statistics..."),
        QStringLiteral("Statistics"),
        QStringLiteral("Today"),
        QStringLiteral("Last 7 days"),
        QStringLiteral("Last 30 days"),
        QStringLiteral("The history cannot be read."),
        QStringLiteral("Table"),
        QStringLiteral("Breaks per day"),
        QStringLiteral("Today's timeline"),
        QStringLiteral("Privacy"),
        QStringLiteral("The history stays on this computer: Tessaro sends none of it anywhere."),
        QStringLiteral("Keep history for"),
        QStringLiteral("all"),
        QStringLiteral("days"),
        QStringLiteral("Clear History..."),
        QStringLiteral("Clear History"),
        QStringLiteral("Older days are removed when Tessaro starts."),
        QStringLiteral("Tessaro cannot save this change."),
        QStringLiteral("Close"),
        QStringLiteral("Taken at the alert"),
        QStringLiteral("Work"),
        QStringLiteral("Pauses"),
        QStringLiteral(
            "Remove the whole history of your breaks from this computer? This cannot be undone."),
        QStringLiteral("The Statistics window cannot be opened:"),
        QStringLiteral("Date"),
        QStringLiteral("Worked"),
        QStringLiteral("Due"),
        QStringLiteral("Taken"),
        QStringLiteral("Natural"),
        QStringLiteral("Ignored"),
        QStringLiteral("Postponed"),
        QStringLiteral("Longest stretch"),
        QStringLiteral("Total"),
        QStringLiteral("open the Statistics window"),
        QStringLiteral("This command reads the history of your breaks itself, also when Tessaro is "
                       "not running:"),
        QStringLiteral("print one line per day for the last N days (7 unless given): time worked, "
                       "breaks due, taken (natural ones among them), ignored and postponed, and "
                       "the longest stretch without a break"),
        QStringLiteral("--days needs a number of days from 1 to 3660"),
        QStringLiteral("the history in %s cannot be read"),
        QStringLiteral("The history of your breaks cannot be saved:"),
    };
    // Every call returns the same static list, which is what lets the QSet constructor below take
    // begin() and end() from two separate calls.
    return texts;
}

// The languages we promise; the folder may hold more.
const QStringList kRequiredFiles = {
    QStringLiteral("French.lang.txt"),
    QStringLiteral("German.lang.txt"),
    QStringLiteral("Italian.lang.txt"),
    QStringLiteral("Polish.lang.txt"),
    QStringLiteral("PortugueseBrazil.lang.txt"),
    QStringLiteral("PortuguesePortugal.lang.txt"),
    QStringLiteral("Russian.lang.txt"),
    QStringLiteral("Spanish.lang.txt"),
    QStringLiteral("Turkish.lang.txt"),
    QStringLiteral("Dutch.lang.txt"),
    QStringLiteral("Czech.lang.txt"),
    QStringLiteral("Slovak.lang.txt"),
    QStringLiteral("Ukrainian.lang.txt"),
    QStringLiteral("Swedish.lang.txt"),
    QStringLiteral("Danish.lang.txt"),
    QStringLiteral("NorwegianBokmal.lang.txt"),
    QStringLiteral("Finnish.lang.txt"),
    QStringLiteral("Hungarian.lang.txt"),
    QStringLiteral("Romanian.lang.txt"),
    QStringLiteral("Greek.lang.txt"),
    QStringLiteral("Catalan.lang.txt"),
    QStringLiteral("Indonesian.lang.txt"),
    QStringLiteral("Vietnamese.lang.txt"),
    QStringLiteral("Japanese.lang.txt"),
    QStringLiteral("ChineseSimplified.lang.txt"),
    QStringLiteral("ChineseTraditional.lang.txt"),
    QStringLiteral("Korean.lang.txt"),
};

// Gives an empty array when the file cannot be opened, so a caller's isEmpty check covers a
// missing file and an empty one alike.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// translateFrom cannot tell a missing entry from a translation that equals the English text
// ("OK" is "OK" in many languages), so presence is looked up separately.
bool hasEntry(const QStringList& lines, const QString& english) {
    // The closing brace is part of the prefix, so looking up "Settings" does not match the line
    // for "Settings...", and "{OK}" does not match an entry for "OK button".
    const QString prefix = QLatin1Char('{') + english + QLatin1Char('}');
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            return true;
    }
    return false;
}

// The catalogue is loaded with an empty file name and language id 0 only for the list of files it
// reports in the folder; the list holds bare file names such as "German.lang.txt".
QStringList shippedFiles() {
    TranslationCatalogue catalogue;
    catalogue.loadLanguage(kFolder, QString(), 0);
    return catalogue.availableFiles();
}

// Only presence is checked, so the folder may ship languages beyond the required list.
TEST(ShippedLanguages, TheRequiredLanguagesAreThere) {
    const QStringList files = shippedFiles();
    for (const QString& required : kRequiredFiles)
        EXPECT_TRUE(files.contains(required)) << required.toStdString();
}

// detectEncoding must classify the bytes as UTF-8, and a strict decode must report no invalid
// sequence; an empty file fails before either check.
TEST(ShippedLanguages, EveryFileIsUtf8WithoutMark) {
    for (const QString& name : shippedFiles()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = fileBytes(kFolder + QLatin1Char('/') + name);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(platform::detectEncoding(bytes), platform::TextEncoding::Utf8);
        // hasError is read after the conversion, since the decoder only records bad input while
        // converting it.
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString text = utf8(bytes);
        EXPECT_FALSE(utf8.hasError());
        EXPECT_FALSE(text.isEmpty());
    }
}

// ASSERT_ macros return from the whole test body, so a file that fails to load or lacks an entry
// stops the checks for every file after it, not just for that text.
TEST(ShippedLanguages, EveryFileAnswersEveryProgramText) {
    for (const QString& name : shippedFiles()) {
        SCOPED_TRACE(name.toStdString());
        TranslationCatalogue catalogue;
        catalogue.loadLanguage(kFolder, name, 0);
        ASSERT_TRUE(catalogue.isActive());
        const QStringList& lines = catalogue.activeLines();

        // The credit entry must exist and translate to something other than blank space.
        EXPECT_TRUE(hasEntry(lines, kTranslatorsKey));
        EXPECT_FALSE(
            TranslationCatalogue::translateFrom(kTranslatorsKey, lines).trimmed().isEmpty());

        for (const QString& english : programTexts()) {
            SCOPED_TRACE(english.toStdString());
            ASSERT_TRUE(hasEntry(lines, english)) << "missing or misspelt";
            const QString translated = TranslationCatalogue::translateFrom(english, lines);
            EXPECT_FALSE(translated.trimmed().isEmpty());
            // Leading or trailing whitespace makes the translation differ from its trimmed form.
            EXPECT_EQ(translated, translated.trimmed()) << "stray spaces show on screen";
            // A colon ends a caption that a field follows, in every language or in none.
            EXPECT_EQ(translated.endsWith(QLatin1Char(':')), english.endsWith(QLatin1Char(':')));
            // Only one direction is checked: an English "..." demands one in the translation, but
            // a translation may end in "..." where the English does not.
            if (english.endsWith(QLatin1String("..."))) {
                EXPECT_TRUE(translated.endsWith(QLatin1String("...")));
            }
            // The about box and the command line fill these in; a lost or extra %s would
            // break them.
            EXPECT_EQ(translated.count(QLatin1String("%s")), english.count(QLatin1String("%s")));
        }
    }
}

// An entry the program never asks for is dead weight at best and a misspelt key at worst;
// a second entry for a text would silently lose to the first.
TEST(ShippedLanguages, EveryEntryIsAProgramTextAndAppearsOnce) {
    // Set of every key a file may hold: all program texts plus the credit key.
    QSet<QString> known(programTexts().begin(), programTexts().end());
    known.insert(kTranslatorsKey);
    for (const QString& name : shippedFiles()) {
        SCOPED_TRACE(name.toStdString());
        QSet<QString> seen;
        // readLanguageLines reads the file's own lines rather than going through the catalogue, so
        // every entry is seen, including a second one for the same text; an empty optional means
        // the file could not be read.
        const auto lines = readLanguageLines(kFolder + QLatin1Char('/') + name);
        ASSERT_TRUE(lines.has_value());
        for (const QString& line : *lines) {
            // Lines not opening with '{' are not entries and are skipped.
            if (!line.startsWith(QLatin1Char('{')))
                continue;
            // The key is what lies between the first '{' and the first '}': for "{OK}Tamam"
            // indexOf gives 3 and mid(1, 2) gives "OK".
            const QString key = line.mid(1, line.indexOf(QLatin1Char('}')) - 1);
            EXPECT_TRUE(known.contains(key)) << "unknown text: " << line.toStdString();
            // seen is made anew for each file, so the same text appearing in two languages is
            // fine; only a repeat within one file fails.
            EXPECT_FALSE(seen.contains(key)) << "second entry: " << line.toStdString();
            seen.insert(key);
        }
    }
}

// French sets a space before ":", "!", "?" and inside guillemets; an ordinary one lets a line
// break there and leave the mark alone at the start of the next line.
TEST(ShippedLanguages, FrenchKeepsItsHighPunctuationOnTheWordsLine) {
    // French is loaded by its file name, as the check below is only about French punctuation.
    TranslationCatalogue catalogue;
    catalogue.loadLanguage(kFolder, QStringLiteral("French.lang.txt"), 0);
    ASSERT_TRUE(catalogue.isActive());
    for (const QString& english : programTexts()) {
        const QString translated =
            TranslationCatalogue::translateFrom(english, catalogue.activeLines());
        SCOPED_TRACE(translated.toStdString());
        // Starting at 1 keeps i - 1 in range; a mark at index 0 has nothing before it to check.
        for (qsizetype i = 1; i < translated.size(); ++i) {
            const QChar mark = translated[i];
            // U+00BB is the closing guillemet; the character before each of these four marks must
            // not be an ordinary space, so "Langue :" with U+0020 fails and the same text with a
            // non-breaking space passes.
            if (mark == u':' || mark == u'!' || mark == u'?' || mark == u'\u00bb') {
                EXPECT_NE(translated[i - 1], u' ') << "breakable space before " << i;
            }
            // U+00AB is the opening guillemet; the character right after it must not be an
            // ordinary space either.
            if (translated[i - 1] == u'\u00ab') {
                EXPECT_NE(mark, u' ') << "breakable space after the opening guillemet";
            }
        }
    }
}

// Words a careful reviewer asked for: a person at rest rather than an idling engine, a button
// that hides the alert rather than skipping the break, one word for "on" in Polish.
TEST(ShippedLanguages, ReviewedWordingStays) {
    // Each case names a language file, the English key and the exact expected translation as a
    // UTF-16 literal.
    struct Case {
        const char* file;
        const char* english;
        const char16_t* translated;
    };
    const Case cases[] = {
        {"German.lang.txt", "Idle Time:", u"Inaktivit\u00e4t:"},
        {"German.lang.txt", "Click to download", u"Zum Herunterladen klicken"},
        {"Turkish.lang.txt", "Click to download", u"\u0130ndirmek i\u00e7in t\u0131klay\u0131n"},
        {"Russian.lang.txt",
         "Idle Time:", u"\u0411\u0435\u0437\u0434\u0435\u0439\u0441\u0442\u0432\u0438\u0435:"},
        {"Russian.lang.txt", "Ignore", u"\u0421\u043a\u0440\u044b\u0442\u044c"},
        {"Polish.lang.txt", "Enable", u"W\u0142\u0105czone"},
        {"Polish.lang.txt", "Enabled", u"W\u0142\u0105czone"},
    };
    // Each case loads its own catalogue, so the cases do not depend on one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.english);
        TranslationCatalogue catalogue;
        catalogue.loadLanguage(kFolder, QString::fromLatin1(c.file), 0);
        ASSERT_TRUE(catalogue.isActive());
        // Exact equality: a change in case, punctuation or wording of any listed translation
        // fails.
        EXPECT_EQ(TranslationCatalogue::translateFrom(QString::fromLatin1(c.english),
                                                      catalogue.activeLines()),
                  QString::fromUtf16(c.translated));
    }
}

// Checks "LanguageCodes.csv" in both directions: every line maps a unique positive identifier to a
// file that is shipped, and every shipped file is named by at least one line.
TEST(ShippedLanguages, CodesNameShippedFilesWithUniqueIdentifiers) {
    const QStringList files = shippedFiles();
    const QByteArray bytes =
        fileBytes(kFolder + QLatin1Char('/') + TranslationCatalogue::languageCodesFileName());
    ASSERT_FALSE(bytes.isEmpty());
    QSet<int> ids;
    QSet<QString> named;
    // A line reads "identifier, file name"; any line splitLines yields must have a comma after at
    // least one character, so a line without one (indexOf gives -1) or opening with a comma stops
    // the test.
    for (const QString& line : platform::splitLines(platform::decodeText(bytes))) {
        SCOPED_TRACE(line.toStdString());
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        ASSERT_GT(comma, 0);
        bool isNumber = false;
        // The text before the comma is trimmed and parsed; " 3 , X.lang.txt" gives 3, while a
        // non-number leaves isNumber false.
        const int id = line.left(comma).trimmed().toInt(&isNumber);
        EXPECT_TRUE(isNumber && id > 0);
        EXPECT_FALSE(ids.contains(id)) << "the first line for an identifier hides the others";
        ids.insert(id);
        // The text after the comma is trimmed and must match a shipped file name exactly,
        // including case.
        const QString file = line.mid(comma + 1).trimmed();
        EXPECT_TRUE(files.contains(file)) << "no such file, spelt exactly so";
        named.insert(file);
    }
    // A shipped file no line names could never be chosen through a locale.
    for (const QString& file : files)
        EXPECT_TRUE(named.contains(file)) << file.toStdString() << " is never chosen";
}

// From the user's locale to the file, through the shipped "LanguageCodes.csv".
TEST(ShippedLanguages, InterfaceLanguagePicksItsFile) {
    // languageName is the expected activeLanguageName, the shipped file name without ".lang.txt";
    // an empty one means no translation is active.
    struct Case {
        const char* locale;
        const char* languageName; // empty: English
    };
    // Regional variants share one file; "pt" alone is expected to pick PortugueseBrazil, "no" and
    // "nn-NO" NorwegianBokmal, and "in" Indonesian. English, "th-TH" and "C" are expected to leave
    // the catalogue inactive.
    const Case cases[] = {
        {"de-DE", "German"},
        {"de-AT", "German"},
        {"de-CH", "German"},
        {"de-LU", "German"},
        {"de", "German"},
        {"fr-FR", "French"},
        {"fr-CA", "French"},
        {"fr-BE", "French"},
        {"fr-CH", "French"},
        {"es-ES", "Spanish"},
        {"es-MX", "Spanish"},
        {"es-AR", "Spanish"},
        {"es-US", "Spanish"},
        {"es-419", "Spanish"},
        {"it-IT", "Italian"},
        {"it-CH", "Italian"},
        {"pt-BR", "PortugueseBrazil"},
        {"pt-PT", "PortuguesePortugal"},
        {"pt", "PortugueseBrazil"},
        {"tr-TR", "Turkish"},
        {"pl-PL", "Polish"},
        {"ru-RU", "Russian"},
        {"ru", "Russian"},
        {"nl-NL", "Dutch"},
        {"nl-BE", "Dutch"},
        {"cs-CZ", "Czech"},
        {"sk-SK", "Slovak"},
        {"uk-UA", "Ukrainian"},
        {"sv-SE", "Swedish"},
        {"sv-FI", "Swedish"},
        {"da-DK", "Danish"},
        {"nb-NO", "NorwegianBokmal"},
        {"no", "NorwegianBokmal"},
        {"nn-NO", "NorwegianBokmal"},
        {"fi-FI", "Finnish"},
        {"hu-HU", "Hungarian"},
        {"ro-RO", "Romanian"},
        {"ro-MD", "Romanian"},
        {"el-GR", "Greek"},
        {"ca-ES", "Catalan"},
        {"id-ID", "Indonesian"},
        {"in", "Indonesian"},
        {"vi-VN", "Vietnamese"},
        {"ja-JP", "Japanese"},
        {"zh-CN", "ChineseSimplified"},
        {"zh-SG", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh-TW", "ChineseTraditional"},
        {"zh-HK", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},
        {"ko-KR", "Korean"},
        {"en-US", ""},
        {"en-GB", ""},
        {"th-TH", ""},
        {"C", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        TranslationCatalogue catalogue;
        // With no file name given, the catalogue has only the number windowsLanguageId returns for
        // the locale to choose a language by.
        catalogue.loadLanguage(kFolder, QString(),
                               windowsLanguageId(QString::fromLatin1(c.locale)));
        EXPECT_EQ(catalogue.activeLanguageName(), QString::fromLatin1(c.languageName));
        // An empty languageName means the catalogue must stay inactive; any other name means it
        // must be active.
        EXPECT_EQ(catalogue.isActive(), *c.languageName != '\0');
    }
}

} // namespace
} // namespace tessaro
