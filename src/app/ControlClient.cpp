/*
 * Carries out every command line that does not start the program. runCommandLine sets up a core
 * application, the translation function and the program's locations, then branches on the parsed
 * action. Help and version print text, bad arguments print a usage line, stats goes to
 * runStatsCommand with the history file, and control commands go to runControlCommand.
 * runControlCommand turns each command into a blocking call on the running copy's bus object and
 * prints failures on standard error. For status it reads every property back and prints a line or
 * JSON.
 */
#include "app/ControlClient.h"

#include "app/BuildConfig.h"
#include "app/CommandLineLanguage.h"
#include "app/ControlBus.h"
#include "app/ControlState.h"
#include "app/HistoryReport.h"
#include "app/MainController.h"
#include "core/BreakSettings.h"
#include "core/HistoryStatistics.h"
#include "core/IniFile.h"
#include "core/VersionRecord.h"
#include "localisation/LanguageId.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QHash>

namespace tessaro {

namespace {

// A command that gets no answer in this time finds the running copy stuck; better to say so
// than to hang a panel widget.
constexpr int kReplyTimeoutMs = 10'000;

// Commands whose bus method takes no arguments; status, postpone, hold and the pause variants with
// options are dispatched before this table is used.
const QHash<QString, QString> kMethods = {
    {QStringLiteral("reset"), QStringLiteral("ResetWorkTime")},
    {QStringLiteral("pause"), QStringLiteral("Pause")},
    {QStringLiteral("resume"), QStringLiteral("Resume")},
    {QStringLiteral("break"), QStringLiteral("TakeBreak")},
    {QStringLiteral("show"), QStringLiteral("ShowWindow")},
    {QStringLiteral("quit"), QStringLiteral("Quit")},
    {QStringLiteral("stats"), QStringLiteral("ShowStatistics")},
};

// Every call targets the same service name and object path; only the interface varies, either the
// program's own or the standard Properties one. Waits at most kReplyTimeoutMs.
QDBusMessage call(QDBusConnection& connection, const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(controlbus::kServiceName), QString::fromLatin1(controlbus::kObjectPath),
        interface, method);
    message.setArguments(arguments);
    return connection.call(message, QDBus::Block, kReplyTimeoutMs);
}

// Turns an error reply into one line. A name with no owner and a missing answer each get their own
// sentence. Any other error shows the running copy's message translated, or the bare error name
// when that message is empty.
QString failureText(const QDBusMessage& reply, const CommandLine::Translate& translate) {
    const QString name = reply.errorName();
    if (name == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
        name == u"org.freedesktop.DBus.Error.NameHasNoOwner") {
        return translate(QStringLiteral("Tessaro is not running in this session"));
    }
    if (name == u"org.freedesktop.DBus.Error.NoReply" ||
        name == u"org.freedesktop.DBus.Error.Timeout") {
        return translate(QStringLiteral("the running Tessaro did not answer"));
    }
    // The running copy refuses in English, in words the catalogue knows.
    return reply.errorMessage().isEmpty() ? name : translate(reply.errorMessage());
}

} // namespace

int runControlCommand(const CommandLine& commandLine, QDBusConnection connection, QTextStream& out,
                      QTextStream& err, const CommandLine::Translate& translate) {
    // Without a session bus no call can succeed, so the connection's reason is printed and the
    // status is 1.
    if (!connection.isConnected()) {
        err << "tessaro: "
            << fillPlaceholders(translate(QStringLiteral(
                                    "no session bus, so no running Tessaro can be reached (%s)")),
                                {connection.lastError().message()})
            << '\n';
        return 1;
    }
    QDBusMessage reply;
    const QString interface = QString::fromLatin1(controlbus::kInterface);
    const QString& command = commandLine.command();
    // Zero when no duration was given: for postpone that means the settings' minutes, while the
    // service refuses a hold of zero.
    const qlonglong seconds = commandLine.seconds().value_or(0);
    // status reads every property with one GetAll call on the standard Properties interface.
    if (command == u"status") {
        reply = call(connection, QStringLiteral("org.freedesktop.DBus.Properties"),
                     QStringLiteral("GetAll"), {interface});
    } else if (command == u"pause" && commandLine.hasOption(QStringLiteral("--for"))) {
        reply = call(connection, interface, QStringLiteral("PauseFor"), {seconds});
    } else if (command == u"pause" && commandLine.until()) {
        // The time of day is the user's own clock's, so it is turned into a moment here.
        const QDateTime until =
            CommandLine::nextOccurrence(*commandLine.until(), QDateTime::currentDateTime());
        reply = call(connection, interface, QStringLiteral("PauseUntil"), {savedMomentText(until)});
    } else if (command == u"pause" && commandLine.hasOption(QStringLiteral("--until-tomorrow"))) {
        reply = call(connection, interface, QStringLiteral("PauseUntilTomorrow"));
    } else if (command == u"postpone") {
        reply = call(connection, interface, QStringLiteral("Postpone"), {seconds});
    } else if (command == u"hold") {
        reply = commandLine.hasOption(QStringLiteral("--end"))
                    ? call(connection, interface, QStringLiteral("EndHold"))
                    : call(connection, interface, QStringLiteral("HoldFor"), {seconds});
    } else {
        // reset, resume, break, show, quit, stats --show and a pause without options land here and
        // are looked up in kMethods.
        reply = call(connection, interface, kMethods.value(command));
    }
    // Anything but a method reply, whether an error or no answer, goes to failureText with status
    // 1.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        err << "tessaro: " << failureText(reply, translate) << '\n';
        return 1;
    }
    if (commandLine.command() == u"status") {
        QVariantMap properties;
        // GetAll answers with one dictionary that arrives as a QDBusArgument and is streamed into
        // the map; an empty reply leaves the map empty, and fromBusProperties then keeps every
        // default.
        if (!reply.arguments().isEmpty())
            reply.arguments().first().value<QDBusArgument>() >> properties;
        const ControlState state = fromBusProperties(properties);
        if (commandLine.json())
            out << QString::fromUtf8(statusJson(state, translate)) << '\n';
        else
            out << statusLine(state, translate) << '\n';
    }
    return 0;
}

int runStatsCommand(const CommandLine& commandLine, HistoryStore* store, const QDateTime& now,
                    qint64 idleSeconds, const QString& fileName, QTextStream& out, QTextStream& err,
                    const CommandLine::Translate& translate) {
    std::optional<QList<DayFigures>> days;
    if (store) {
        days = figuresOfLastDays(*store, commandLine.days(), now, idleSeconds);
    } else {
        // No history yet: the days are there, with nothing in them.
        const QDate today = now.date();
        // The range ends today and starts days - 1 days earlier: with 7 it covers today and the
        // six days before, all empty.
        days = figuresPerDay({}, today.addDays(1 - commandLine.days()), today, now.timeZone(),
                             idleSeconds);
    }
    if (!days) {
        err << "tessaro: "
            << fillPlaceholders(translate(QStringLiteral("the history in %s cannot be read")),
                                {fileName})
            << '\n';
        return 1;
    }
    // JSON wins over CSV when both are set; otherwise the translated table is printed.
    if (commandLine.json())
        out << QString::fromUtf8(historyJson(*days));
    else if (commandLine.csv())
        out << historyCsv(*days);
    else
        out << historyTable(*days, translate);
    return 0;
}

int runCommandLine(const CommandLine& commandLine, int& argc, char** argv,
                   const HistoryOpener& openHistory) {
    // A core application is enough here: the bus connection and the argument list need one, and no
    // window is shown.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString program = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    const VersionRecord version = readVersionRecord();
    // Without its own folder the program has no languages to speak.
    const QString executableFolder = platform::executableFolder();
    const AppLocations locations =
        locateApp(executableFolder, QString::fromUtf8(build::kDataFolderFromBinary));
    const TranslationCatalogue catalogue =
        executableFolder.isEmpty()
            ? TranslationCatalogue()
            : commandLineLanguage(locations, platform::perUserConfigFolder(), version.companyName,
                                  version.productName, userInterfaceLanguageId());
    const CommandLine::Translate translate = [&catalogue](const QString& english) {
        return catalogue.translate(english);
    };
    switch (commandLine.action()) {
    case CommandLine::Action::help:
        out << CommandLine::helpText(program, translate);
        return 0;
    case CommandLine::Action::version: {
        // The version as the about box and the update check give it.
        out << version.productName << ' ' << formatShortVersion(executableFileVersion()) << '\n';
        return 0;
    }
    case CommandLine::Action::error:
        err << commandLine.errorLine(program, translate) << '\n';
        // Bad arguments exit with 2, apart from the 1 of runtime failures.
        return CommandLine::kUsageError;
    case CommandLine::Action::stats: {
        // The program's own folder and settings: the history lies beside settings.ini.
        const QString dataFolder =
            dataFolderPath(locations, platform::perUserConfigFolder(), version.companyName,
                           version.productName, platform::isFolderWritable);
        const IniFile settings(dataFolder + QStringLiteral("settings.ini"));
        const QString fileName = dataFolder + QStringLiteral("history.sqlite");
        // Reading makes no file where there is none.
        const std::unique_ptr<HistoryStore> store =
            QFileInfo::exists(fileName) && openHistory ? openHistory(fileName) : nullptr;
        return runStatsCommand(commandLine, store.get(), QDateTime::currentDateTime(),
                               readIdleMinutes(settings) * 60, fileName, out, err, translate);
    }
    case CommandLine::Action::control:
        // Registered before the session bus is first used in this process.
        controlbus::registerBusTypes();
        return runControlCommand(commandLine, QDBusConnection::sessionBus(), out, err, translate);
    case CommandLine::Action::run:
        break;
    }
    return 0;
}

} // namespace tessaro
