#include "online/UpdateCheck.h"

#include "online/Scrambler.h"

#include <gtest/gtest.h>
#include <QMap>

namespace tessaro {
namespace {

class MapStore final : public CheckStateStore {
public:
    std::optional<QString> readString(const QString& name) const override {
        return values.contains(name) ? std::optional(values.value(name)) : std::nullopt;
    }
    bool writeString(const QString& name, const QString& value) override {
        if (unwritable.contains(name))
            return false;
        values.insert(name, value);
        return true;
    }
    QMap<QString, QString> values;
    QStringList unwritable;
};

const QString kToday = u"16.12.26"_qs;
const QString kValidReply =
    u"<version>1.9</version>\r\n<url>https://www.quelima.example/download/</url>\r\n"
    "<news></news>\r\n<result>1</result>\r\n"_qs;

class UpdateCheckTest : public ::testing::Test {
protected:
    CheckResults run() {
        CheckEnvironment environment{
            store,
            [] { return kToday; },
            [this](const QStringList& fields) {
                requests << fields;
                return reply;
            },
            u"QUELIMA - Tessaro"_qs,
            u"1.8"_qs,
            u"Debian GNU/Linux 12 (bookworm) (Version 6.1, Build 0, 64-bit Edition)"_qs,
            u"de-DE"_qs,
        };
        return runUpdateCheck(environment);
    }
    QString sentHowMany() const { return requests.isEmpty() ? QString() : requests[0][5]; }

    MapStore store;
    std::optional<QString> reply = kValidReply;
    QList<QStringList> requests;
};

TEST_F(UpdateCheckTest, FirstStartEverAsksWithSixFieldsAndKeepsTheState) {
    const CheckResults results = run();

    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0],
              (QStringList{u"cmd=check"_qs, u"appname=QUELIMA - Tessaro"_qs, u"version=1.8"_qs,
                           u"os=Debian GNU/Linux 12 (bookworm) (Version 6.1, Build 0, 64-bit "
                           "Edition)"_qs,
                           u"local=de-DE"_qs, u"howmany=1"_qs}));
    EXPECT_TRUE(results.succeeded);
    EXPECT_TRUE(results.newVersionAvailable);
    EXPECT_EQ(results.serverVersion, u"1.9"_qs);
    EXPECT_EQ(results.downloadUrl, u"https://www.quelima.example/download/"_qs);
    EXPECT_EQ(store.values,
              (QMap<QString, QString>{
                  {u"HowMany"_qs, u"1"_qs},
                  {u"InstalledVersion"_qs, u"1.8"_qs},
                  {u"LastUpdateCheck"_qs, kToday},
                  {u"LastUpdateCheckCount"_qs, u"1"_qs},
                  {u"CurrentURL"_qs, scrambleText(u"https://www.quelima.example/download/"_qs)},
              }));
}

struct RunCounterCase {
    const char* name;
    std::optional<QString> installedVersion;
    std::optional<QString> storedHowMany;
    QString sent;
};

class RunCounterTest : public UpdateCheckTest,
                       public ::testing::WithParamInterface<RunCounterCase> {};

TEST_P(RunCounterTest, CountsRunsOfThisVersion) {
    if (GetParam().installedVersion)
        store.values[u"InstalledVersion"_qs] = *GetParam().installedVersion;
    if (GetParam().storedHowMany)
        store.values[u"HowMany"_qs] = *GetParam().storedHowMany;
    run();
    EXPECT_EQ(sentHowMany(), GetParam().sent);
    EXPECT_EQ(store.values[u"HowMany"_qs], GetParam().sent.mid(8));
    EXPECT_EQ(store.values[u"InstalledVersion"_qs], u"1.8"_qs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunCounterTest,
    ::testing::Values(
        RunCounterCase{"same_version", u"1.8"_qs, u"4"_qs, u"howmany=5"_qs},
        RunCounterCase{"upgrade_from_1_7", u"1.7"_qs, u"41"_qs, u"howmany=1"_qs},
        RunCounterCase{"no_version_stored", std::nullopt, u"41"_qs, u"howmany=1"_qs},
        RunCounterCase{"negative", u"1.8"_qs, u"-3"_qs, u"howmany=1"_qs},
        RunCounterCase{"not_a_number", u"1.8"_qs, u"many"_qs, u"howmany=1"_qs},
        RunCounterCase{"one_below_the_largest", u"1.8"_qs, u"2147483646"_qs,
                       u"howmany=2147483647"_qs},
        RunCounterCase{"the_largest_stays", u"1.8"_qs, u"2147483647"_qs, u"howmany=2147483647"_qs},
        RunCounterCase{"beyond_32_bits", u"1.8"_qs, u"99999999999"_qs, u"howmany=1"_qs}),
    [](const ::testing::TestParamInfo<RunCounterCase>& param) { return param.param.name; });

struct DayCase {
    const char* name;
    QString lastCheck;
    QString lastCount;
    bool asks;
    QString countAfter;
    bool announced;
};

class DayCounterTest : public UpdateCheckTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayCounterTest, AsksFiveTimesADayAndAnnouncesOnTheFirstThree) {
    store.values[u"InstalledVersion"_qs] = u"1.8"_qs;
    store.values[u"LastUpdateCheck"_qs] = GetParam().lastCheck;
    store.values[u"LastUpdateCheckCount"_qs] = GetParam().lastCount;
    store.values[u"CurrentURL"_qs] = scrambleText(u"https://old.example/"_qs);

    const CheckResults results = run();

    EXPECT_EQ(requests.size(), GetParam().asks ? 1 : 0);
    EXPECT_TRUE(results.succeeded);
    EXPECT_EQ(results.newVersionAvailable, GetParam().announced);
    EXPECT_EQ(store.values[u"LastUpdateCheckCount"_qs], GetParam().countAfter);
    EXPECT_EQ(store.values[u"LastUpdateCheck"_qs], GetParam().asks ? kToday : GetParam().lastCheck);
    EXPECT_EQ(unscrambleText(store.values[u"CurrentURL"_qs]),
              GetParam().asks ? u"https://www.quelima.example/download/"_qs
                              : u"https://old.example/"_qs);
    EXPECT_EQ(results.downloadUrl, unscrambleText(store.values[u"CurrentURL"_qs]));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DayCounterTest,
    ::testing::Values(DayCase{"third_start", kToday, u"2"_qs, true, u"3"_qs, true},
                      DayCase{"fourth_start", kToday, u"3"_qs, true, u"4"_qs, false},
                      DayCase{"fifth_start", kToday, u"4"_qs, true, u"5"_qs, false},
                      DayCase{"sixth_start", kToday, u"5"_qs, false, u"5"_qs, false},
                      DayCase{"another_day", u"15.12.26"_qs, u"9"_qs, true, u"1"_qs, true},
                      DayCase{"date_format_changed", u"2026-12-16"_qs, u"5"_qs, true, u"1"_qs,
                              true},
                      DayCase{"count_not_a_number", kToday, u"x"_qs, true, u"1"_qs, true}),
    [](const ::testing::TestParamInfo<DayCase>& param) { return param.param.name; });

TEST_F(UpdateCheckTest, NotificationsOffMakeNoRequestButStillCountTheRun) {
    store.values[u"ShowUpdate"_qs] = u"0"_qs;
    const CheckResults results = run();
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(results.succeeded);
    EXPECT_FALSE(results.newVersionAvailable);
    EXPECT_EQ(results.showUpdate, 0);
    EXPECT_EQ(store.values[u"HowMany"_qs], u"1"_qs);
    EXPECT_EQ(store.values[u"InstalledVersion"_qs], u"1.8"_qs);
    EXPECT_FALSE(store.values.contains(u"LastUpdateCheck"_qs));
}

TEST_F(UpdateCheckTest, ShowUpdateThatIsNotANumberReadsAsOn) {
    store.values[u"ShowUpdate"_qs] = u"off"_qs;
    const CheckResults results = run();
    EXPECT_EQ(results.showUpdate, 1);
    EXPECT_EQ(requests.size(), 1);
}

TEST_F(UpdateCheckTest, AFailedExchangeUsesNothingButCountsForTheDay) {
    for (const std::optional<QString>& failed :
         {std::optional<QString>(), std::optional(u"ERROR busy"_qs),
          std::optional(
              u"<version>2.0</version>\n<url>https://x.example/</url>\n\n<result>2</result>"_qs)}) {
        store.values = {{u"CurrentURL"_qs, scrambleText(u"https://old.example/"_qs)}};
        requests.clear();
        reply = failed;
        const CheckResults results = run();
        EXPECT_EQ(requests.size(), 1);
        EXPECT_FALSE(results.succeeded);
        EXPECT_TRUE(results.switchUsable) << "the user's switch does not need the server";
        EXPECT_FALSE(results.newVersionAvailable);
        EXPECT_TRUE(results.serverVersion.isEmpty());
        EXPECT_EQ(unscrambleText(store.values[u"CurrentURL"_qs]), u"https://old.example/"_qs);
        EXPECT_EQ(store.values[u"LastUpdateCheckCount"_qs], u"1"_qs);
    }
}

TEST_F(UpdateCheckTest, AStateThatCannotBeWrittenMakesNoRequestAndAnnouncesNothing) {
    // The run counter's keys come before the switch is read: a store that takes neither
    // could not keep the switch either.
    const std::pair<QString, bool> cases[] = {{u"HowMany"_qs, false},
                                              {u"InstalledVersion"_qs, false},
                                              {u"LastUpdateCheck"_qs, true},
                                              {u"LastUpdateCheckCount"_qs, true}};
    for (const auto& [name, switchUsable] : cases) {
        SCOPED_TRACE(name.toStdString());
        store.values.clear();
        store.unwritable = {name};
        requests.clear();
        const CheckResults results = run();
        EXPECT_TRUE(requests.isEmpty());
        EXPECT_FALSE(results.succeeded);
        EXPECT_EQ(results.switchUsable, switchUsable);
        EXPECT_FALSE(results.newVersionAvailable);
    }
}

TEST_F(UpdateCheckTest, AnAddressThatCannotBeKeptStillLetsTheReplyCount) {
    store.unwritable = {u"CurrentURL"_qs};
    const CheckResults results = run();
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(results.succeeded);
    EXPECT_TRUE(results.newVersionAvailable);
}

TEST_F(UpdateCheckTest, AnAddressThatIsNotAWebPageIsTreatedAsEmpty) {
    reply = u"<version>1.9</version>\n<url>file:///usr/bin/xterm</url>\n\n<result>0</result>"_qs;
    const CheckResults results = run();
    EXPECT_TRUE(results.succeeded);
    EXPECT_TRUE(results.downloadUrl.isEmpty());
    EXPECT_EQ(store.values[u"CurrentURL"_qs], QString());

    store.values = {{u"CurrentURL"_qs, scrambleText(u"sh -c reboot"_qs)},
                    {u"ShowUpdate"_qs, u"0"_qs}};
    EXPECT_TRUE(run().downloadUrl.isEmpty());
}

TEST_F(UpdateCheckTest, AMalformedStoredAddressReadsAsEmpty) {
    store.values = {{u"CurrentURL"_qs, u"not hex"_qs}, {u"ShowUpdate"_qs, u"0"_qs}};
    EXPECT_TRUE(run().downloadUrl.isEmpty());
}

} // namespace
} // namespace tessaro
