#include "app/CommandLine.h"

#include "app/TerminalColumns.h"
#include "localisation/TranslationCatalogue.h"

#include <algorithm>
#include <QRegularExpression>
#include <QTimeZone>
#include <string_view>
#include <vector>

namespace tessaro {

namespace {

const QStringList kCommands = {
    QStringLiteral("status"), QStringLiteral("reset"),    QStringLiteral("pause"),
    QStringLiteral("resume"), QStringLiteral("break"),    QStringLiteral("show"),
    QStringLiteral("quit"),   QStringLiteral("postpone"), QStringLiteral("hold"),
    QStringLiteral("stats"),
};

// Help lines end before the 80th column of a terminal; the texts of the commands and options
// stand in a column of their own.
constexpr qsizetype kHelpColumns = 79;
constexpr qsizetype kHelpTermColumn = 19;

// Chinese and Japanese set no spaces between words: a line may end between any two of their
// characters, only not before closing punctuation nor after opening punctuation. Korean
// puts spaces between its words, so Hangul is left to them.
bool isUnspacedScript(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool mayBreakBetween(char32_t before, char32_t after) {
    constexpr std::u32string_view neverFirst =
        U"、。，．：；！？）」』】》〉〕ー・～ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ";
    constexpr std::u32string_view neverLast = U"（「『【《〈〔";
    return (isUnspacedScript(before) || isUnspacedScript(after)) &&
           neverFirst.find(after) == std::u32string_view::npos &&
           neverLast.find(before) == std::u32string_view::npos;
}

// A piece of text no line may be broken in, and whether a space stood before it.
struct Piece {
    QString text;
    bool afterSpace = false;
};

QList<Piece> unbreakablePieces(const QString& text) {
    QList<Piece> pieces;
    Piece current;
    bool spaceSeen = false;
    char32_t previous = 0;
    for (const char32_t c : text.toUcs4()) {
        if (c == U' ') {
            spaceSeen = true;
            continue;
        }
        if (!current.text.isEmpty() && (spaceSeen || mayBreakBetween(previous, c))) {
            pieces.append(current);
            current = Piece();
        }
        if (current.text.isEmpty()) {
            current.afterSpace = spaceSeen;
            spaceSeen = false;
        }
        current.text += QString::fromUcs4(&c, 1);
        previous = c;
    }
    if (!current.text.isEmpty())
        pieces.append(current);
    return pieces;
}

// Greedy wrap to `width` terminal columns, at spaces and where Chinese and Japanese allow a
// break; a piece longer than a line has one of its own.
QStringList wrapWords(const QString& text, qsizetype width) {
    QStringList lines;
    QString line;
    qsizetype lineColumns = 0;
    for (const Piece& piece : unbreakablePieces(text)) {
        const qsizetype pieceColumns = terminalColumns(piece.text);
        qsizetype gap = !line.isEmpty() && piece.afterSpace ? 1 : 0;
        if (!line.isEmpty() && lineColumns + gap + pieceColumns > width) {
            lines.append(line);
            line.clear();
            lineColumns = 0;
            gap = 0;
        }
        if (gap > 0)
            line += u' ';
        line += piece.text;
        lineColumns += gap + pieceColumns;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace

CommandLine CommandLine::failure(QString error, QString argument) {
    CommandLine result;
    result.action_ = Action::error;
    result.error_ = std::move(error);
    result.errorArgument_ = std::move(argument);
    return result;
}

QString CommandLine::errorLine(const QString& program, const Translate& translate) const {
    return program + QStringLiteral(": ") + fillPlaceholders(translate(error_), {errorArgument_}) +
           u' ' + fillPlaceholders(translate(QStringLiteral("(see %s --help)")), {program});
}

CommandLine CommandLine::parse(const QStringList& arguments) {
    // Help wins wherever it stands, so "tessaro status --help" helps too. The version comes
    // alone: "tessaro --version extra" is a mistyped line, not a question for the version.
    const auto isVersion = [](const QString& argument) {
        return argument == u"--version" || argument == u"-V";
    };
    for (const QString& argument : arguments) {
        if (argument == u"--help" || argument == u"-h") {
            CommandLine result;
            result.action_ = Action::help;
            return result;
        }
    }
    if (std::any_of(arguments.begin(), arguments.end(), isVersion)) {
        if (arguments.size() > 1)
            return failure(QStringLiteral("--version takes no other arguments"));
        CommandLine result;
        result.action_ = Action::version;
        return result;
    }

    CommandLine result;
    // Options that take a value take the next argument.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };
        if (argument == u"--json") {
            result.json_ = true;
        } else if (argument == u"--csv") {
            result.csv_ = true;
            result.options_.append(argument);
        } else if (argument == u"--days") {
            const std::optional<QString> text = value();
            bool number = false;
            const int days = text ? text->toInt(&number) : 0;
            if (!number || days < 1 || days > kMostStatsDays)
                return failure(QStringLiteral("--days needs a number of days from 1 to 3660"));
            result.days_ = days;
            result.options_.append(argument);
        } else if (argument == u"--show") {
            result.options_.append(argument);
        } else if (argument == u"--for") {
            const std::optional<QString> text = value();
            if (!text)
                return failure(QStringLiteral("--for needs a duration, such as 30m or 1h"));
            const std::optional<qint64> seconds = parseDuration(*text);
            if (!seconds)
                return failure(QStringLiteral("'%s' is not a duration (use 30m, 1h or 1h30m)"),
                               *text);
            result.seconds_ = *seconds;
            result.options_.append(argument);
        } else if (argument == u"--until") {
            const std::optional<QString> text = value();
            if (!text || !parseTimeOfDay(*text))
                return failure(QStringLiteral("'%s' is not a time of day (use 13:00)"),
                               text.value_or(QString()));
            result.until_ = *parseTimeOfDay(*text);
            result.options_.append(argument);
        } else if (argument == u"--until-tomorrow" || argument == u"--end") {
            result.options_.append(argument);
        } else if (argument.startsWith(u'-')) {
            return failure(QStringLiteral("unknown option '%s'"), argument);
        } else if (result.command_ == u"postpone" && !result.seconds_) {
            const std::optional<qint64> seconds = parseDuration(argument);
            if (!seconds)
                return failure(QStringLiteral("'%s' is not a duration (use 30m, 1h or 1h30m)"),
                               argument);
            result.seconds_ = *seconds;
        } else if (!result.command_.isEmpty()) {
            return failure(QStringLiteral("unexpected argument '%s'"), argument);
        } else if (!kCommands.contains(argument)) {
            return failure(QStringLiteral("unknown command '%s'"), argument);
        } else {
            result.command_ = argument;
        }
    }
    if (result.json_ && result.command_ != u"status" && result.command_ != u"stats")
        return failure(QStringLiteral("--json goes only with status or stats"));
    // Each command takes its own options, one of them at a time; stats takes --days beside
    // one form of output.
    const QStringList allowed =
        result.command_ == u"pause"
            ? QStringList{u"--for"_qs, u"--until"_qs, u"--until-tomorrow"_qs}
        : result.command_ == u"hold"  ? QStringList{u"--for"_qs, u"--end"_qs}
        : result.command_ == u"stats" ? QStringList{u"--days"_qs, u"--csv"_qs, u"--show"_qs}
                                      : QStringList{};
    for (const QString& option : std::as_const(result.options_)) {
        if (!allowed.contains(option))
            return failure(QStringLiteral("%s does not go with this command"), option);
    }
    QStringList exclusive = result.options_;
    if (result.command_ == u"stats") {
        exclusive.removeAll(QStringLiteral("--days"));
        if (result.json_)
            exclusive.prepend(QStringLiteral("--json"));
    }
    if (exclusive.size() > 1)
        return failure(QStringLiteral("give one of %s, not several"), exclusive.join(u", "));
    if (result.command_ == u"hold" && result.options_.isEmpty())
        return failure(QStringLiteral("hold needs --for DURATION or --end"));
    if (result.command_ == u"stats" && !result.hasOption(QStringLiteral("--show")))
        result.action_ = Action::stats;
    else if (!result.command_.isEmpty())
        result.action_ = Action::control;
    return result;
}

std::optional<qint64> CommandLine::parseDuration(const QString& text) {
    // "45" is minutes; otherwise hours, minutes and seconds in that order, each at most once.
    static const QRegularExpression minutesOnly(QStringLiteral("^([0-9]{1,4})$"));
    static const QRegularExpression parts(
        QStringLiteral("^(?:([0-9]{1,3})h)?(?:([0-9]{1,4})m(?:in)?)?(?:([0-9]{1,6})s)?$"));
    const QString trimmed = text.trimmed().toLower();
    qint64 seconds = 0;
    if (const QRegularExpressionMatch match = minutesOnly.match(trimmed); match.hasMatch()) {
        seconds = match.captured(1).toLongLong() * 60;
    } else if (const QRegularExpressionMatch split = parts.match(trimmed);
               split.hasMatch() && !trimmed.isEmpty()) {
        seconds = split.captured(1).toLongLong() * 3600 + split.captured(2).toLongLong() * 60 +
                  split.captured(3).toLongLong();
    } else {
        return std::nullopt;
    }
    // A week at most: longer is a mistake, not a pause.
    if (seconds <= 0 || seconds > 7 * 24 * 3600)
        return std::nullopt;
    return seconds;
}

std::optional<QTime> CommandLine::parseTimeOfDay(const QString& text) {
    const QTime time = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QDateTime CommandLine::nextOccurrence(const QTime& time, const QDateTime& now) {
    QDateTime when(now.date(), time, now.timeZone());
    if (when <= now)
        when = QDateTime(now.date().addDays(1), time, now.timeZone());
    return when;
}

QString CommandLine::helpText(const QString& program, const Translate& translate) {
    // What the help says, in English; the layout is the same in every language.
    struct Item {
        const char* term; // the command or option; none for a paragraph
        const char* text;
    };
    struct Section {
        const char* heading;
        std::vector<Item> items;
    };
    const std::vector<Section> sections = {
        {nullptr,
         {{nullptr, "Without a command, starts Tessaro, the break reminder. A command talks to "
                    "the copy that is already running in this session:"}}},
        {nullptr,
         {{"status [--json]", "print the time to the next rest, the idle time and whether "
                              "counting is on; --json prints it for panel widgets"},
          {"reset", "start the work period again from the full time"},
          {"pause", "stop counting"},
          {"pause --for DURATION | --until HH:MM | --until-tomorrow",
           "stop counting for a while, until a time of day, or until tomorrow's start; "
           "counting comes back by itself (DURATION: 30m, 1h, 1h30m)"},
          {"resume", "count again"},
          {"break", "take a break now"},
          {"show", "show the time-left window"},
          {"quit", "end the running copy"},
          {"postpone [DURATION]",
           "put the coming break off by the minutes set in Settings, or by DURATION"},
          {"hold --for DURATION | --end",
           "hold breaks for a meeting: a break that falls due waits until the hold ends; "
           "--end ends it now"},
          {"stats --show", "open the Statistics window"}}},
        {nullptr,
         {{nullptr, "This command reads the history of your breaks itself, also when Tessaro "
                    "is not running:"}}},
        {nullptr,
         {{"stats [--days N] [--json | --csv]",
           "print one line per day for the last N days (7 unless given): time worked, breaks "
           "due, taken (natural ones among them), ignored and postponed, and the longest "
           "stretch without a break"}}},
        {"Options:",
         {{"-h, --help", "print this help and exit"},
          {"-V, --version", "print the version and exit"}}},
        {nullptr,
         {{nullptr, "Exit status: 0 on success, 1 when no copy is running or it refused the "
                    "command, 2 for a wrong command line."}}},
    };
    const auto translated = [&translate](const char* english) {
        return translate(QString::fromUtf8(english));
    };
    QString help = fillPlaceholders(translated("Usage: %s [COMMAND]"), {program}) + u'\n';
    for (const Section& section : sections) {
        help += u'\n';
        if (section.heading)
            help += translated(section.heading) + u'\n';
        for (const Item& item : section.items) {
            if (!item.term) {
                for (const QString& line : wrapWords(translated(item.text), kHelpColumns))
                    help += line + u'\n';
                continue;
            }
            const QString indent(kHelpTermColumn, u' ');
            QString lead = QStringLiteral("  ") + QString::fromUtf8(item.term);
            lead = lead.size() < kHelpTermColumn ? lead.leftJustified(kHelpTermColumn)
                                                 : lead + u'\n' + indent;
            for (const QString& line :
                 wrapWords(translated(item.text), kHelpColumns - kHelpTermColumn)) {
                help += lead + line + u'\n';
                lead = indent;
            }
        }
    }
    return help;
}

} // namespace tessaro
