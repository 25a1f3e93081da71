/*
 * Runs a real update check against a LoopbackServer on the local host and checks the results, the
 * request it sends and the values it keeps in an INI state file. Each test builds an
 * UpdateCheckThread with makeChecker, starts it, then polls isDone from the test thread before
 * reading results(). The state file lives in a QTemporaryDir per test, so counters such as HowMany
 * begin empty in every test.
 */
#include "online/UpdateCheckThread.h"

#include "LoopbackServer.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace tessaro {
namespace {

using testing::LoopbackServer;

class UpdateCheckThreadTest : public ::testing::Test {
protected:
    // Proxy variables are cleared so the checker's requests go straight to the loopback server
    // rather than through whatever proxy the environment names.
    static void SetUpTestSuite() {
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    std::unique_ptr<UpdateCheckThread> makeChecker(const QString& host) {
        // The app name, version, OS text and locale given here are the values that come back
        // form-encoded in the request body checked below.
        return std::make_unique<UpdateCheckThread>(
            UpdateCheckInputs{u"QUELIMA - Tessaro"_qs, u"1.8"_qs},
            UpdateCheckSetup{stateFile(), host, PostOptions{{}, QStringLiteral(TESSARO_HELPER)},
                             [] { return u"16.12.26"_qs; },
                             u"Linux (Version 6.1, Build 0, 64-bit Edition)"_qs, u"en-US"_qs});
    }
    QString stateFile() const { return folder.filePath(u"state/update-check.ini"_qs); }
    // Reads a value from the INI file's Settings group, giving an empty string when it is not
    // there.
    QString stored(const QString& name) const {
        return QSettings(stateFile(), QSettings::IniFormat)
            .value(u"Settings/"_qs + name)
            .toString();
    }

    QTemporaryDir folder;
};

TEST_F(UpdateCheckThreadTest, AsksTheServerOnItsOwnThreadAndHandsTheResultsOver) {
    LoopbackServer server(LoopbackServer::Mode::reply,
                          u"<version>1.10</version>\n<url>https://www.quelima.example/get/"
                          "</url>\n<news></news>\n<result>1</result>\n"_qs);
    ASSERT_GT(server.port(), 0);
    const auto checker = makeChecker(server.host());

    checker->start();
    // start() returns at once and the check runs on its own thread, so the test polls isDone for
    // up to 30 seconds instead of expecting results straight away.
    ASSERT_TRUE(testing::waitUntil([&] { return checker->isDone(); }, 30000));

    const CheckResults results = checker->results();
    EXPECT_TRUE(results.succeeded);
    // 1.10 counts as newer than 1.8 here, which a plain text comparison ("1.10" < "1.8") would get
    // wrong.
    EXPECT_TRUE(results.newVersionAvailable);
    EXPECT_EQ(results.serverVersion, u"1.10"_qs);
    EXPECT_EQ(results.downloadUrl, u"https://www.quelima.example/get/"_qs);
    const auto connections = server.connections();
    ASSERT_EQ(connections.size(), 2); // the secure attempt, then plain http
    EXPECT_EQ(connections[1][u"path"].toString(), u"/php/check2.php"_qs);
    EXPECT_EQ(connections[1][u"body"].toString(),
              u"cmd=check&appname=QUELIMA+-+Tessaro&version=1.8&os=Linux+%28Version+6.1%2C+"
              "Build+0%2C+64-bit+Edition%29&local=en-US&howmany=1"_qs);
    EXPECT_EQ(stored(u"HowMany"_qs), u"1"_qs);
    EXPECT_EQ(stored(u"LastUpdateCheckCount"_qs), u"1"_qs);

    // setShowUpdate writes to the state file at once: stored() reads it right after each call with
    // no waiting.
    checker->setShowUpdate(false);
    EXPECT_EQ(stored(u"ShowUpdate"_qs), u"0"_qs);
    checker->setShowUpdate(true);
    EXPECT_EQ(stored(u"ShowUpdate"_qs), u"1"_qs);
}

TEST_F(UpdateCheckThreadTest, AStateFileThatCannotBeWrittenMakesNoRequest) {
    LoopbackServer server(LoopbackServer::Mode::reply,
                          u"<version>1.10</version>\n<url></url>\n\n<result>1</result>\n"_qs);
    ASSERT_GT(server.port(), 0);
    // A folder where the file should be: its values can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(stateFile()));
    const auto checker = makeChecker(server.host());

    checker->start();
    ASSERT_TRUE(testing::waitUntil([&] { return checker->isDone(); }, 30000));
    EXPECT_FALSE(checker->results().succeeded);
    EXPECT_FALSE(checker->results().newVersionAvailable);
    // Gives a late request time to reach the server before asserting that none came.
    testing::spinFor(200);
    EXPECT_TRUE(server.connections().isEmpty());
}

TEST_F(UpdateCheckThreadTest, NoServerIsASilentFailure) {
    QString host;
    {
        LoopbackServer gone(LoopbackServer::Mode::reply);
        host = gone.host();
    }
    const auto checker = makeChecker(host);
    checker->start();
    ASSERT_TRUE(testing::waitUntil([&] { return checker->isDone(); }, 30000));
    EXPECT_FALSE(checker->results().succeeded);
    // The check count is stored even though no server answered.
    EXPECT_EQ(stored(u"LastUpdateCheckCount"_qs), u"1"_qs);
}

} // namespace
} // namespace tessaro
