#include "app/CommandLine.h"

#include "localisation/TranslationCatalogue.h"

#include <algorithm>
#include <vector>

namespace tessaro {

namespace {

const QStringList kCommands = {
    QStringLiteral("status"), QStringLiteral("reset"), QStringLiteral("pause"),
    QStringLiteral("resume"), QStringLiteral("break"), QStringLiteral("show"),
    QStringLiteral("quit"),
};

// Help lines end before the 80th column of a terminal; the texts of the commands and options
// stand in a column of their own.
constexpr qsizetype kHelpColumns = 79;
constexpr qsizetype kHelpTermColumn = 19;

// Greedy word wrap at spaces; a word longer than a line has one of its own.
QStringList wrapWords(const QString& text, qsizetype width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines.append(line);
            line.clear();
        }
        if (!line.isEmpty())
            line += u' ';
        line += word;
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
    for (const QString& argument : arguments) {
        if (argument == u"--json") {
            result.json_ = true;
        } else if (argument.startsWith(u'-')) {
            return failure(QStringLiteral("unknown option '%s'"), argument);
        } else if (!result.command_.isEmpty()) {
            return failure(QStringLiteral("unexpected argument '%s'"), argument);
        } else if (!kCommands.contains(argument)) {
            return failure(QStringLiteral("unknown command '%s'"), argument);
        } else {
            result.command_ = argument;
        }
    }
    if (result.json_ && result.command_ != u"status")
        return failure(QStringLiteral("--json goes only with status"));
    if (!result.command_.isEmpty())
        result.action_ = Action::control;
    return result;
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
          {"resume", "count again"},
          {"break", "take a break now"},
          {"show", "show the time-left window"},
          {"quit", "end the running copy"}}},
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
