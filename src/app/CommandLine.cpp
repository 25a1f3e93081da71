#include "app/CommandLine.h"

#include <algorithm>

namespace tessaro {

namespace {

const QStringList kCommands = {
    QStringLiteral("status"), QStringLiteral("reset"), QStringLiteral("pause"),
    QStringLiteral("resume"), QStringLiteral("break"), QStringLiteral("show"),
    QStringLiteral("quit"),
};

} // namespace

CommandLine CommandLine::failure(QString error) {
    CommandLine result;
    result.action_ = Action::error;
    result.error_ = std::move(error);
    return result;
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
            return failure(QStringLiteral("unknown option '%1'").arg(argument));
        } else if (!result.command_.isEmpty()) {
            return failure(QStringLiteral("unexpected argument '%1'").arg(argument));
        } else if (!kCommands.contains(argument)) {
            return failure(QStringLiteral("unknown command '%1'").arg(argument));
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

QString CommandLine::helpText(const QString& program) {
    return QStringLiteral(
               "Usage: %1 [COMMAND]\n"
               "\n"
               "Without a command, starts Tessaro, the break reminder. A command talks to the\n"
               "copy that is already running in this session:\n"
               "\n"
               "  status [--json]  print the time to the next rest, the idle time and whether\n"
               "                   counting is on; --json prints it for panel widgets\n"
               "  reset            start the work period again from the full time\n"
               "  pause            stop counting\n"
               "  resume           count again\n"
               "  break            take a break now\n"
               "  show             show the time-left window\n"
               "  quit             end the running copy\n"
               "\n"
               "Options:\n"
               "  -h, --help       print this help and exit\n"
               "  -V, --version    print the version and exit\n"
               "\n"
               "Exit status: 0 on success, 1 when no copy is running or it refused the\n"
               "command, 2 for a wrong command line.\n")
        .arg(program);
}

} // namespace tessaro
