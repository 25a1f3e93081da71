#include "app/CommandLine.h"

#include "app/ControlState.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaro {
namespace {

using Action = CommandLine::Action;

struct ParseCase {
    QStringList arguments;
    Action action;
    QString command;
    bool json;
    QString error;
};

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
         QStringLiteral("--json goes only with status")},
        {{QStringLiteral("--json")},
         Action::error,
         {},
         false,
         QStringLiteral("--json goes only with status")},
    };
    for (const ParseCase& item : cases) {
        SCOPED_TRACE(item.arguments.join(u' ').toStdString());
        const CommandLine parsed = CommandLine::parse(item.arguments);
        EXPECT_EQ(parsed.action(), item.action);
        EXPECT_EQ(parsed.error(), item.error);
        if (item.action == Action::control) {
            EXPECT_EQ(parsed.command(), item.command);
            EXPECT_EQ(parsed.json(), item.json);
        }
    }
}

TEST(CommandLine, HelpNamesEveryCommandAndTheProgramAsTyped) {
    const QString help = CommandLine::helpText(QStringLiteral("tessaro"));
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: tessaro [COMMAND]\n")));
    for (const char* command : {"status [--json]", "reset", "pause", "resume", "break", "show",
                                "quit", "--help", "--version"}) {
        EXPECT_TRUE(help.contains(QString::fromLatin1(command))) << command;
    }
}

TEST(ControlState, StatusLineForEachStateAndLongPeriods) {
    EXPECT_EQ(statusLine({1199, 3, true, false}), u"Next rest in 19:59, idle for 0:03, counting");
    EXPECT_EQ(statusLine({61, 125, false, false}), u"Next rest in 1:01, idle for 2:05, paused");
    EXPECT_EQ(statusLine({60000, 0, true, false}),
              u"Next rest in 1000:00, idle for 0:00, counting");
    EXPECT_EQ(statusLine({0, 9, true, true}), u"Break time, the alert is open");
}

TEST(ControlState, JsonCarriesPanelFieldsAndRawValues) {
    const auto parse = [](const ControlState& state) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(statusJson(state), &error);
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
    EXPECT_FALSE(statusJson({}).contains('\n')) << "one line per reading for panel widgets";
}

TEST(ControlState, BusPropertiesGoBothWaysAndMistypedValuesKeepTheDefault) {
    const ControlState state{1234, 56, false, true};
    EXPECT_EQ(fromBusProperties(toBusProperties(state)), state);
    const QVariantMap wrong{{QStringLiteral("RemainingWorkSeconds"), QStringLiteral("12")},
                            {QStringLiteral("CountingEnabled"), 0}};
    EXPECT_EQ(fromBusProperties(wrong), ControlState{});
}

} // namespace
} // namespace tessaro
