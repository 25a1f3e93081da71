/*
 * Checks how CommandLine turns the words after the program name into an action, a command and its
 * options, how it reads durations and times of day, and how it builds the help text and error
 * lines through a Translate function. It also checks the status line, the JSON for panel widgets
 * and the bus properties made from a ControlState. Each parse test runs a table of arguments
 * through CommandLine::parse and compares the action, then either the error line or the parsed
 * fields. Text passes either through english, which changes nothing, or through catalogues loaded
 * from the shipped languages folder, so expected strings are built with the same translate call
 * and fillPlaceholders.
 */
#include "app/CommandLine.h"

#include "app/ControlState.h"
#include "localisation/TranslationCatalogue.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaro {
namespace {

using Action = CommandLine::Action;

// Translate function that returns its text unchanged, so the expected messages in the tables below
// can be written out literally.
QString english(const QString& text) {
    return text;
}

// The program's German, from the file it ships.
TranslationCatalogue germanCatalogue() {
    // Callers assert isActive before relying on the result, so a catalogue that did not load fails
    // the test instead of letting English compare equal to itself.
    TranslationCatalogue catalogue;
    catalogue.loadLanguage(QStringLiteral(TESSARO_LANGUAGES_DIR), QStringLiteral("German.lang.txt"),
                           0);
    return catalogue;
}

// The columns a terminal gives a line: two for each Chinese, Japanese or Korean character.
qsizetype terminalColumns(const QString& line) {
    // Counts code points from toUcs4, not UTF-16 units, and gives two columns to each one in the
    // listed ranges: two ASCII letters followed by three Korean syllables give 2 + 3 × 2 = 8
    // columns.
    qsizetype columns = 0;
    for (const char32_t c : line.toUcs4()) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x3000 && c <= 0x9FFF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xFF01 && c <= 0xFF60);
        columns += wide ? 2 : 1;
    }
    return columns;
}

// One row of the parse table: command and json are checked only when the action is control, error
// only when it is error.
struct ParseCase {
    QStringList arguments;
    Action action;
    QString command;
    bool json;
    QString error;
};

// Help wins over every other argument, even an unknown option or --version; --version must stand
// alone; --json may come before or after status; command names are case-sensitive, so Status is
// unknown.
TEST(CommandLine, ReadsEveryFormAndNamesWhatIsWrong) {
    const QList<ParseCase> cases = {
        {{}, Action::run, {}, false, {}},
        {{QStringLiteral("--help")}, Action::help, {}, false, {}},
        {{QStringLiteral("-h")}, Action::help, {}, false, {}},
        {{QStringLiteral("status"), QStringLiteral("--help")}, Action::help, {}, false, {}},
        {{QStringLiteral("--bogus"), QStringLiteral("--help")}, Action::help, {}, false, {}},
        {{QStringLiteral("--version")}, Action::version, {}, false, {}},
        {{QStringLiteral("-V")}, Action::version, {}, false, {}},
        {{QStringLiteral("--version"), QStringLiteral("--help")}, Action::help, {}, false, {}},
        {{QStringLiteral("--version"), QStringLiteral("extra")},
         Action::error,
         {},
         false,
         QStringLiteral("--version takes no other arguments")},
        {{QStringLiteral("status"), QStringLiteral("-V")},
         Action::error,
         {},
         false,
         QStringLiteral("--version takes no other arguments")},
        {{QStringLiteral("--version"), QStringLiteral("--version")},
         Action::error,
         {},
         false,
         QStringLiteral("--version takes no other arguments")},
        {{QStringLiteral("status")}, Action::control, QStringLiteral("status"), false, {}},
        {{QStringLiteral("status"), QStringLiteral("--json")},
         Action::control,
         QStringLiteral("status"),
         true,
         {}},
        {{QStringLiteral("--json"), QStringLiteral("status")},
         Action::control,
         QStringLiteral("status"),
         true,
         {}},
        {{QStringLiteral("reset")}, Action::control, QStringLiteral("reset"), false, {}},
        {{QStringLiteral("pause")}, Action::control, QStringLiteral("pause"), false, {}},
        {{QStringLiteral("resume")}, Action::control, QStringLiteral("resume"), false, {}},
        {{QStringLiteral("break")}, Action::control, QStringLiteral("break"), false, {}},
        {{QStringLiteral("show")}, Action::control, QStringLiteral("show"), false, {}},
        {{QStringLiteral("quit")}, Action::control, QStringLiteral("quit"), false, {}},
        {{QStringLiteral("--bogus")},
         Action::error,
         {},
         false,
         QStringLiteral("unknown option '--bogus'")},
        {{QStringLiteral("-x")}, Action::error, {}, false, QStringLiteral("unknown option '-x'")},
        {{QStringLiteral("Status")},
         Action::error,
         {},
         false,
         QStringLiteral("unknown command 'Status'")},
        {{QStringLiteral("pause"), QStringLiteral("resume")},
         Action::error,
         {},
         false,
         QStringLiteral("unexpected argument 'resume'")},
        {{QStringLiteral("reset"), QStringLiteral("--json")},
         Action::error,
         {},
         false,
         QStringLiteral("--json goes only with status or stats")},
        {{QStringLiteral("--json")},
         Action::error,
         {},
         false,
         QStringLiteral("--json goes only with status or stats")},
    };
    for (const ParseCase& item : cases) {
        // All rows share one test, so each failure is labelled with the arguments of its row.
        SCOPED_TRACE(item.arguments.join(u' ').toStdString());
        const CommandLine parsed = CommandLine::parse(item.arguments);
        EXPECT_EQ(parsed.action(), item.action);
        // The error line wraps the bare message as "program: message (see program --help)", so the
        // table holds only the message.
        if (item.action == Action::error) {
            EXPECT_EQ(parsed.errorLine(QStringLiteral("tessaro"), english),
                      QStringLiteral("tessaro: ") + item.error +
                          QStringLiteral(" (see tessaro --help)"));
        }
        if (item.action == Action::control) {
            EXPECT_EQ(parsed.command(), item.command);
            EXPECT_EQ(parsed.json(), item.json);
        }
    }
}

// stats reads the history itself unless --show turns it into a control command for the running
// copy; --days defaults to 7 and accepts 1 to 3660, and --json, --csv and --show exclude one
// another.
TEST(CommandLine, StatsReadsTheHistoryItselfAndShowAsksTheRunningCopy) {
    struct Case {
        QStringList arguments;
        Action action;
        int days;
        bool json;
        bool csv;
        QString error;
    } cases[] = {
        {{u"stats"_qs}, Action::stats, 7, false, false, {}},
        {{u"stats"_qs, u"--days"_qs, u"30"_qs, u"--json"_qs}, Action::stats, 30, true, false, {}},
        {{u"--csv"_qs, u"stats"_qs, u"--days"_qs, u"1"_qs}, Action::stats, 1, false, true, {}},
        {{u"stats"_qs, u"--days"_qs, u"3660"_qs}, Action::stats, 3660, false, false, {}},
        {{u"stats"_qs, u"--show"_qs}, Action::control, 7, false, false, {}},
        {{u"stats"_qs, u"--days"_qs, u"0"_qs},
         Action::error,
         0,
         false,
         false,
         u"--days needs a number of days from 1 to 3660"_qs},
        {{u"stats"_qs, u"--days"_qs, u"3661"_qs},
         Action::error,
         0,
         false,
         false,
         u"--days needs a number of days from 1 to 3660"_qs},
        {{u"stats"_qs, u"--days"_qs, u"week"_qs},
         Action::error,
         0,
         false,
         false,
         u"--days needs a number of days from 1 to 3660"_qs},
        {{u"stats"_qs, u"--days"_qs},
         Action::error,
         0,
         false,
         false,
         u"--days needs a number of days from 1 to 3660"_qs},
        {{u"stats"_qs, u"--json"_qs, u"--csv"_qs},
         Action::error,
         0,
         false,
         false,
         u"give one of --json, --csv, not several"_qs},
        {{u"stats"_qs, u"--show"_qs, u"--csv"_qs},
         Action::error,
         0,
         false,
         false,
         u"give one of --show, --csv, not several"_qs},
        {{u"status"_qs, u"--days"_qs, u"3"_qs},
         Action::error,
         0,
         false,
         false,
         u"--days does not go with this command"_qs},
        {{u"pause"_qs, u"--csv"_qs},
         Action::error,
         0,
         false,
         false,
         u"--csv does not go with this command"_qs},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.arguments.join(u' ').toStdString());
        const CommandLine parsed = CommandLine::parse(item.arguments);
        // ASSERT, not EXPECT: with the wrong action the remaining fields mean nothing, so the test
        // stops at the first mismatch.
        ASSERT_EQ(parsed.action(), item.action);
        if (item.action == Action::error) {
            EXPECT_EQ(parsed.errorLine(u"tessaro"_qs, english),
                      u"tessaro: "_qs + item.error + u" (see tessaro --help)"_qs);
            continue;
        }
        // Both stats and stats --show report the command stats; only the action tells them apart.
        EXPECT_EQ(parsed.command(), u"stats"_qs);
        EXPECT_EQ(parsed.days(), item.days);
        EXPECT_EQ(parsed.json(), item.json);
        EXPECT_EQ(parsed.csv(), item.csv);
    }
}

TEST(CommandLine, DurationsAndTimesOfDayAreReadAsPeopleWriteThem) {
    // A bare number counts as minutes (45 gives 45 × 60 = 2700), units ignore case (2H gives 7200)
    // and combine (1h30m gives 3600 + 1800 = 5400); zero, a sign, a space inside, a unit with no
    // number and 200h all give no value.
    const std::pair<const char*, std::optional<qint64>> durations[] = {
        {"30m", 1800},
        {"30min", 1800},
        {"1h", 3600},
        {"1h30m", 5400},
        {"90s", 90},
        {"45", 2700},
        {"2H", 7200},
        {"0m", std::nullopt},
        {"", std::nullopt},
        {"h", std::nullopt},
        {"30 m", std::nullopt},
        {"-5m", std::nullopt},
        {"200h", std::nullopt},
        {"soon", std::nullopt},
    };
    for (const auto& [text, seconds] : durations)
        EXPECT_EQ(CommandLine::parseDuration(QString::fromLatin1(text)), seconds) << text;
    // Times are written H:MM or HH:MM on a 24-hour clock; an hour past 23 or an am/pm suffix is
    // refused.
    EXPECT_EQ(CommandLine::parseTimeOfDay(u"13:00"_qs), QTime(13, 0));
    EXPECT_EQ(CommandLine::parseTimeOfDay(u"9:30"_qs), QTime(9, 30));
    EXPECT_EQ(CommandLine::parseTimeOfDay(u"25:00"_qs), std::nullopt);
    EXPECT_EQ(CommandLine::parseTimeOfDay(u"1pm"_qs), std::nullopt);
    // Today while it lies ahead, else tomorrow.
    const QDateTime noon(QDate(2026, 12, 17), QTime(12, 0));
    // Today counts only when the time is strictly later than now: 13:00 at noon is one hour ahead,
    // 11:00 is 23 hours ahead on the next day, and 12:00 itself lands a full day later.
    EXPECT_EQ(CommandLine::nextOccurrence(QTime(13, 0), noon), noon.addSecs(3600));
    EXPECT_EQ(CommandLine::nextOccurrence(QTime(11, 0), noon), noon.addSecs(23 * 3600));
    EXPECT_EQ(CommandLine::nextOccurrence(QTime(12, 0), noon), noon.addDays(1));
}

// pause takes --for, --until or --until-tomorrow, postpone takes a bare duration, hold needs --for
// or --end; an option of one command is an error with another, and two of pause's options at once
// are refused.
TEST(CommandLine, PausePostponeAndHoldTakeTheirOwnOptions) {
    struct Case {
        QStringList arguments;
        QString command;
        QString option;
        std::optional<qint64> seconds;
        QString error;
    };
    // seconds holds the parsed --for or postpone duration; --until keeps a time of day instead, so
    // its seconds stay empty and its value is checked through until() below.
    const Case cases[] = {
        {{u"pause"_qs}, u"pause"_qs, {}, std::nullopt, {}},
        {{u"pause"_qs, u"--for"_qs, u"30m"_qs}, u"pause"_qs, u"--for"_qs, 1800, {}},
        {{u"pause"_qs, u"--until"_qs, u"13:00"_qs}, u"pause"_qs, u"--until"_qs, std::nullopt, {}},
        {{u"pause"_qs, u"--until-tomorrow"_qs},
         u"pause"_qs,
         u"--until-tomorrow"_qs,
         std::nullopt,
         {}},
        {{u"postpone"_qs}, u"postpone"_qs, {}, std::nullopt, {}},
        {{u"postpone"_qs, u"10m"_qs}, u"postpone"_qs, {}, 600, {}},
        {{u"hold"_qs, u"--for"_qs, u"45m"_qs}, u"hold"_qs, u"--for"_qs, 2700, {}},
        {{u"hold"_qs, u"--end"_qs}, u"hold"_qs, u"--end"_qs, std::nullopt, {}},
        {{u"pause"_qs, u"--for"_qs},
         {},
         {},
         std::nullopt,
         u"--for needs a duration, such as 30m or 1h"_qs},
        {{u"pause"_qs, u"--for"_qs, u"soon"_qs},
         {},
         {},
         std::nullopt,
         u"'soon' is not a duration (use 30m, 1h or 1h30m)"_qs},
        {{u"pause"_qs, u"--until"_qs, u"1pm"_qs},
         {},
         {},
         std::nullopt,
         u"'1pm' is not a time of day (use 13:00)"_qs},
        {{u"pause"_qs, u"--for"_qs, u"1h"_qs, u"--until-tomorrow"_qs},
         {},
         {},
         std::nullopt,
         u"give one of --for, --until-tomorrow, not several"_qs},
        {{u"hold"_qs}, {}, {}, std::nullopt, u"hold needs --for DURATION or --end"_qs},
        {{u"reset"_qs, u"--end"_qs},
         {},
         {},
         std::nullopt,
         u"--end does not go with this command"_qs},
        {{u"pause"_qs, u"--end"_qs},
         {},
         {},
         std::nullopt,
         u"--end does not go with this command"_qs},
        {{u"postpone"_qs, u"5m"_qs, u"5m"_qs},
         {},
         {},
         std::nullopt,
         u"unexpected argument '5m'"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine parsed = CommandLine::parse(c.arguments);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(parsed.action(), Action::error);
            EXPECT_EQ(parsed.errorLine(u"tessaro"_qs, english),
                      u"tessaro: "_qs + c.error + u" (see tessaro --help)"_qs);
            continue;
        }
        EXPECT_EQ(parsed.action(), Action::control);
        EXPECT_EQ(parsed.command(), c.command);
        // Rows that name no option skip this, since hasOption is only asked about the option the
        // row expects.
        if (!c.option.isEmpty()) {
            EXPECT_TRUE(parsed.hasOption(c.option));
        }
        EXPECT_EQ(parsed.seconds(), c.seconds);
    }
    // A single-digit hour with a two-digit minute, so 9:05 reads as 09:05.
    EXPECT_EQ(CommandLine::parse({u"pause"_qs, u"--until"_qs, u"9:05"_qs}).until(), QTime(9, 5));
}

// The help must start with the translated usage line, give each command and option its own line
// with its text starting at column 19, keep every line within 79 terminal columns in English and
// every shipped language, and carry each German sentence whole however it is wrapped.
TEST(CommandLine, HelpNamesEveryCommandAndTheProgramAsTyped) {
    const TranslationCatalogue german = germanCatalogue();
    ASSERT_TRUE(german.isActive());
    const CommandLine::Translate inGerman = [&german](const QString& text) {
        return german.translate(text);
    };
    // Every shipped language keeps the layout.
    TranslationCatalogue shipped;
    // With no file name the catalogue still lists the shipped language files, which the loop below
    // then loads one by one.
    shipped.loadLanguage(QStringLiteral(TESSARO_LANGUAGES_DIR), QString(), 0);
    ASSERT_FALSE(shipped.availableFiles().isEmpty());
    std::vector<TranslationCatalogue> languages;
    for (const QString& file : shipped.availableFiles()) {
        languages.emplace_back();
        languages.back().loadLanguage(QStringLiteral(TESSARO_LANGUAGES_DIR), file, 0);
    }
    // All catalogues are loaded before any lambda takes a reference to one, so the vector no
    // longer grows and the references stay valid.
    std::vector<CommandLine::Translate> translations = {english};
    for (const TranslationCatalogue& language : languages)
        translations.emplace_back(
            [&language](const QString& text) { return language.translate(text); });
    for (const CommandLine::Translate& translate : translations) {
        const QString help = CommandLine::helpText(QStringLiteral("tessaro"), translate);
        SCOPED_TRACE(help.toStdString());
        EXPECT_TRUE(help.startsWith(
            fillPlaceholders(translate(QStringLiteral("Usage: %s [COMMAND]")), {u"tessaro"_qs}) +
            u'\n'));
        // Every command and option starts a line of its own, its text in one column.
        for (const char* command : {"status [--json]", "reset", "pause", "resume", "break", "show",
                                    "quit", "-h, --help", "-V, --version"}) {
            // The term starts after a newline and two spaces and ends with a space, so a command
            // cannot match inside another word and the column search starts right after it.
            const QString term = QStringLiteral("\n  ") + QString::fromLatin1(command) + u' ';
            EXPECT_TRUE(help.contains(term)) << command;
            qsizetype start = help.indexOf(term) + term.size();
            while (start < help.size() && help.at(start) == u' ')
                ++start;
            // Column of the first non-space after the term, counted from the start of its line:
            // for "  reset" padded with spaces, the text begins at index 19.
            const qsizetype column = start - help.lastIndexOf(u'\n', start - 1) - 1;
            EXPECT_EQ(column, 19) << command << ": the text stands in a column of its own";
        }
        // Counted with terminalColumns, so a line of wide characters counts double against the 79.
        for (const QString& line : help.split(u'\n'))
            EXPECT_LE(terminalColumns(line), 79) << line.toStdString();
    }
    // The sentences come in the language, whole, however the lines are wrapped.
    const QString help = CommandLine::helpText(QStringLiteral("tessaro"), inGerman);
    // simplified collapses the line breaks and indentation that wrapping adds, so a wrapped
    // sentence can be found as one run of text.
    const QString flowing = help.simplified();
    for (const char* sentence : {"take a break now", "print this help and exit",
                                 "start the work period again from the full time",
                                 "Without a command, starts Tessaro, the break reminder. A command "
                                 "talks to the copy that is already running in this session:"}) {
        const QString translated = inGerman(QString::fromUtf8(sentence));
        // The sentence must really differ in German, or finding it in the help would prove
        // nothing.
        EXPECT_NE(translated, QString::fromUtf8(sentence)) << sentence;
        EXPECT_TRUE(flowing.contains(translated.simplified())) << sentence;
    }
}

// The text of the status command as the help shows it, one entry per line, without the
// command and the indentation.
QStringList statusTextLines(const QString& help) {
    // Finds the status line, takes its text from column 19, then takes each following line that
    // starts with 19 spaces and stops at the first that does not; the result is empty if no status
    // line exists.
    const QStringList lines = help.split(u'\n');
    const QString indent(19, u' ');
    QStringList text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(u"  status [--json] "_qs))
            continue;
        text << lines[i].mid(19);
        while (++i < lines.size() && lines[i].startsWith(indent))
            text << lines[i].mid(19);
        break;
    }
    return text;
}

// Only the status sentence is replaced by a long Chinese, Japanese or Korean text; the lines must
// give that text back when joined, respect the punctuation rules, and all but the last must fill
// more than 48 of the 60 text columns.
TEST(CommandLine, HelpWrapsChineseAndJapaneseBetweenCharactersAndKoreanAtSpaces) {
    const QString statusText = u"print the time to the next rest, the idle time and whether "
                               "counting is on; --json prints it for panel widgets"_qs;
    struct Case {
        const char* language;
        QString text;
        QString joiner; // how the lines read as one text again
    };
    const Case cases[] = {
        // No spaces at all; a character-by-character wrap would start the second line with
        // the comma that follows the first 30 characters.
        {"Japanese",
         u"次の休憩までの時間と無操作時間とカウントが動いているかどうか、パネルのウィジェット"
         "向けの「状態」も出力します。休憩の前に通知が表示されます。"_qs,
         QString()},
        {"Chinese",
         u"显示距离下次休息的时间和空闲的时间以及现在是否正在计时的状态。以面板小部件所用的格式"
         "输出，休息前会先显示一条通知，超过上限后必须休息。"_qs,
         QString()},
        {"Korean",
         u"다음 휴식까지 남은 시간, 유휴 시간, 세는 중인지를 출력합니다. 패널 위젯용으로도 "
         "출력하며 휴식 전에 알림이 표시됩니다."_qs,
         u" "_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const QString help = CommandLine::helpText(
            u"tessaro"_qs, [&](const QString& text) { return text == statusText ? c.text : text; });
        for (const QString& line : help.split(u'\n'))
            EXPECT_LE(terminalColumns(line), 79) << line.toStdString();
        const QStringList lines = statusTextLines(help);
        ASSERT_GT(lines.size(), 1) << help.toStdString();
        // Korean wraps at spaces, which the wrap drops, so its lines rejoin with one space;
        // Chinese and Japanese wrap between characters and rejoin with nothing.
        EXPECT_EQ(lines.join(c.joiner), c.text) << "a character lost, added or split";
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            SCOPED_TRACE(line.toStdString());
            ASSERT_FALSE(line.isEmpty());
            // No line may begin with a comma, full stop or closing bracket, nor end with an
            // opening bracket, which would part the mark from the text it belongs to.
            EXPECT_FALSE(QStringView(u"、。，；」").contains(line.front()));
            EXPECT_NE(line.back(), u'「');
            // Lines are filled: only the last may stop well short of the 60 columns.
            if (i + 1 < lines.size()) {
                // The text column runs from 19 to 79, that is 60 columns; a line of 60 - 12 = 48
                // columns or fewer before the last means the wrap broke too early.
                EXPECT_GT(terminalColumns(line), 60 - 12);
            }
        }
    }
}

// The unknown-command message and the see-help hint are translated separately and joined by one
// space, while the word the user typed goes in unchanged.
TEST(CommandLine, MistakesAreNamedInTheProgramsLanguage) {
    const TranslationCatalogue german = germanCatalogue();
    ASSERT_TRUE(german.isActive());
    const CommandLine::Translate inGerman = [&german](const QString& text) {
        return german.translate(text);
    };
    const CommandLine unknown = CommandLine::parse({QStringLiteral("Status")});
    const QString line = unknown.errorLine(QStringLiteral("tessaro"), inGerman);
    EXPECT_EQ(line, QStringLiteral("tessaro: ") +
                        fillPlaceholders(inGerman(QStringLiteral("unknown command '%s'")),
                                         {QStringLiteral("Status")}) +
                        u' ' +
                        fillPlaceholders(inGerman(QStringLiteral("(see %s --help)")),
                                         {QStringLiteral("tessaro")}));
    EXPECT_FALSE(line.contains(u"unknown command")) << line.toStdString();
    EXPECT_TRUE(line.contains(u"Status")) << "the word the user typed, as typed";
}

// The four values are remaining work seconds, idle seconds, counting on and alert open, as the
// JSON test shows; times print as minutes:seconds without carrying into hours (1199 gives 19:59,
// 60000 gives 1000:00), and an open alert replaces the whole line.
TEST(ControlState, StatusLineForEachStateAndLongPeriods) {
    EXPECT_EQ(statusLine({1199, 3, true, false}, english),
              u"Next rest in 19:59, idle for 0:03, counting");
    EXPECT_EQ(statusLine({61, 125, false, false}, english),
              u"Next rest in 1:01, idle for 2:05, paused");
    EXPECT_EQ(statusLine({60000, 0, true, false}, english),
              u"Next rest in 1000:00, idle for 0:00, counting");
    EXPECT_EQ(statusLine({0, 9, true, true}, english), u"Break time, the alert is open");
}

// Text meant for people, the tooltip and the text field, comes in the program's language, while
// the class field stays the same English word for scripts; a counting text is only the time and
// needs no translation.
TEST(ControlState, PeopleReadTheProgramsLanguageScriptsKeepTheirWords) {
    const TranslationCatalogue german = germanCatalogue();
    ASSERT_TRUE(german.isActive());
    const StatusTranslate inGerman = [&german](const QString& text) {
        return german.translate(text);
    };
    const QString paused = statusLine({61, 125, false, false}, inGerman);
    EXPECT_EQ(paused, fillPlaceholders(inGerman(u"Next rest in %s, idle for %s, %s"_qs),
                                       {u"1:01"_qs, u"2:05"_qs, inGerman(u"paused"_qs)}));
    EXPECT_FALSE(paused.contains(u"Next rest")) << paused.toStdString();
    EXPECT_FALSE(paused.contains(u"paused")) << paused.toStdString();

    const QJsonObject onBreak =
        QJsonDocument::fromJson(statusJson({0, 0, true, true}, inGerman)).object();
    EXPECT_EQ(onBreak.value(u"class").toString(), u"break");
    EXPECT_EQ(onBreak.value(u"tooltip").toString(), inGerman(u"Break time, the alert is open"_qs));
    EXPECT_NE(onBreak.value(u"tooltip").toString(), u"Break time, the alert is open");
    EXPECT_EQ(onBreak.value(u"text").toString(), inGerman(u"break"_qs));
    const QJsonObject counting =
        QJsonDocument::fromJson(statusJson({1199, 3, true, false}, inGerman)).object();
    EXPECT_EQ(counting.value(u"class").toString(), u"counting");
    EXPECT_EQ(counting.value(u"text").toString(), u"19:59");
}

// The JSON holds panel fields (text, class, tooltip) and the raw readings: remaining and idle
// seconds as integers and the two flags as booleans.
TEST(ControlState, JsonCarriesPanelFieldsAndRawValues) {
    const auto parse = [](const ControlState& state) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(statusJson(state, english), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError);
        return document.object();
    };
    const QJsonObject counting = parse({1199, 3, true, false});
    EXPECT_EQ(counting.value(u"text").toString(), u"19:59");
    EXPECT_EQ(counting.value(u"class").toString(), u"counting");
    EXPECT_EQ(counting.value(u"tooltip").toString(),
              u"Next rest in 19:59, idle for 0:03, counting");
    EXPECT_EQ(counting.value(u"remaining_work_seconds").toInteger(), 1199);
    EXPECT_EQ(counting.value(u"idle_seconds").toInteger(), 3);
    EXPECT_TRUE(counting.value(u"counting_enabled").toBool());
    EXPECT_FALSE(counting.value(u"break_open").toBool());

    EXPECT_EQ(parse({61, 0, false, false}).value(u"class").toString(), u"paused");
    const QJsonObject onBreak = parse({0, 0, true, true});
    EXPECT_EQ(onBreak.value(u"class").toString(), u"break");
    EXPECT_EQ(onBreak.value(u"text").toString(), u"break");
    EXPECT_TRUE(onBreak.value(u"break_open").toBool());
    // Even a default ControlState gives JSON without a newline.
    EXPECT_FALSE(statusJson({}, english).contains('\n'))
        << "one line per reading for panel widgets";
}

// A state survives toBusProperties and back; a property of the wrong type, a string for the
// seconds or a number for the flag, is ignored and its default kept, so the whole result equals
// ControlState{}.
TEST(ControlState, BusPropertiesGoBothWaysAndMistypedValuesKeepTheDefault) {
    const ControlState state{1234, 56, false, true};
    EXPECT_EQ(fromBusProperties(toBusProperties(state)), state);
    const QVariantMap wrong{{QStringLiteral("RemainingWorkSeconds"), QStringLiteral("12")},
                            {QStringLiteral("CountingEnabled"), 0}};
    EXPECT_EQ(fromBusProperties(wrong), ControlState{});
}

} // namespace
} // namespace tessaro
