#include "online/FormPost.h"

#include "LoopbackServer.h"
#include "online/HelperPost.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <memory>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <thread>

namespace tessaro {
namespace {

using testing::LoopbackServer;
using Mode = LoopbackServer::Mode;

const QString kPath = QStringLiteral("/php/check2.php");
const QString kHelper = QStringLiteral(TESSARO_HELPER);
// Values a careless encoder would break.
const QStringList kAwkwardFields{
    QStringLiteral("cmd=check"),
    QStringLiteral("text=a & b = c + d"),
    QStringLiteral("lines=one\r\ntwo\nthree"),
    QStringLiteral("name=J\u00fcrgen \u00c5str\u00f6m \u4e2d\u6587"),
};
const QString kAwkwardBody =
    QStringLiteral("cmd=check&text=a+%26+b+%3D+c+%2B+d&lines=one%0D%0Atwo%0Athree&"
                   "name=J%C3%BCrgen+%C3%85str%C3%B6m+%E4%B8%AD%E6%96%87");

class FormPostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The posts must reach the loopback servers directly.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
        authority_ = std::make_unique<QTemporaryDir>();
        authorityMade_ = LoopbackServer::makeTestAuthority(authority_->path());
    }
    static void TearDownTestSuite() { authority_.reset(); }

    void SetUp() override { ASSERT_TRUE(authorityMade_) << "openssl could not make a test CA"; }

    static QString tlsFolder() { return authority_->path(); }
    static PostOptions trustingTestCa() {
        return PostOptions{authority_->filePath(QStringLiteral("ca.pem")), kHelper};
    }

    static inline std::unique_ptr<QTemporaryDir> authority_;
    static inline bool authorityMade_ = false;
};

TEST_F(FormPostTest, PlainPostCarriesTheEncodedFieldsInOrderWithoutConnectionHeader) {
    LoopbackServer server(Mode::reply, QStringLiteral("OK\n"));
    ASSERT_GT(server.port(), 0);

    EXPECT_EQ(postForm(QStringLiteral("http://") + server.host() + kPath, kAwkwardFields, 3000),
              QStringLiteral("OK\n"));

    const auto connections = server.connections();
    ASSERT_EQ(connections.size(), 1);
    const QJsonObject request = connections[0];
    EXPECT_EQ(request[u"method"].toString(), QStringLiteral("POST"));
    EXPECT_EQ(request[u"path"].toString(), kPath);
    EXPECT_EQ(request[u"headers"][u"content-type"].toString(),
              QStringLiteral("application/x-www-form-urlencoded"));
    EXPECT_FALSE(request[u"headers"].toObject().contains(u"connection"));
    EXPECT_EQ(request[u"body"].toString(), kAwkwardBody);
}

TEST_F(FormPostTest, SecurePostAsksToCloseAndTakesACapitalScheme) {
    LoopbackServer server(Mode::reply, QStringLiteral("<version>1.9</version>\r\nGr\u00fc\u00dfe"),
                          tlsFolder());
    ASSERT_GT(server.port(), 0);

    EXPECT_EQ(postForm(QStringLiteral("HTTPS://") + server.host() + kPath, kAwkwardFields, 3000,
                       trustingTestCa()),
              QStringLiteral("<version>1.9</version>\r\nGr\u00fc\u00dfe"));

    const auto connections = server.connections();
    ASSERT_EQ(connections.size(), 1);
    EXPECT_EQ(connections[0][u"headers"][u"connection"].toString(), QStringLiteral("close"));
    EXPECT_EQ(connections[0][u"body"].toString(), kAwkwardBody);
}

TEST_F(FormPostTest, SecurePostRefusesACertificateItDoesNotTrust) {
    LoopbackServer server(Mode::reply, QStringLiteral("OK"), tlsFolder());
    ASSERT_GT(server.port(), 0);
    EXPECT_THROW(postForm(QStringLiteral("https://") + server.host() + kPath, kAwkwardFields, 3000),
                 PostError);
}

TEST_F(FormPostTest, FallsBackToPlainHttpOnceWhenTheSecureAttemptFails) {
    LoopbackServer server(Mode::reply, QStringLiteral("plain reply"));
    ASSERT_GT(server.port(), 0);

    EXPECT_EQ(postFormWithFallback(server.host() + kPath, kAwkwardFields, 3000, trustingTestCa()),
              QStringLiteral("plain reply"));

    const auto connections = server.connections();
    ASSERT_EQ(connections.size(), 2);
    EXPECT_FALSE(connections[0][u"handshake"].toBool(true));
    EXPECT_EQ(connections[1][u"body"].toString(), kAwkwardBody);
}

TEST_F(FormPostTest, AnySecureReplyEndsTheCallEvenAnUnexpectedOne) {
    LoopbackServer server(Mode::reply, QStringLiteral("ERROR: nonsense"), tlsFolder());
    ASSERT_GT(server.port(), 0);

    EXPECT_EQ(postFormWithFallback(server.host() + kPath, kAwkwardFields, 3000, trustingTestCa()),
              QStringLiteral("ERROR: nonsense"));
    EXPECT_EQ(server.connections().size(), 1);
}

TEST_F(FormPostTest, NoServerGivesAnErrorFromPostFormAndSilenceFromTheFallback) {
    QString host;
    {
        LoopbackServer gone(Mode::reply);
        ASSERT_GT(gone.port(), 0);
        host = gone.host();
    }
    EXPECT_THROW(postForm(QStringLiteral("http://") + host + kPath, kAwkwardFields, 3000),
                 PostError);
    EXPECT_THROW(postForm(QStringLiteral("https://") + host + kPath, kAwkwardFields, 3000),
                 PostError);
    EXPECT_EQ(postFormWithFallback(host + kPath, kAwkwardFields, 3000), std::nullopt);
}

TEST_F(FormPostTest, AReplyOverOneMebibyteIsAFailedAttempt) {
    LoopbackServer server(Mode::big);
    ASSERT_GT(server.port(), 0);
    EXPECT_THROW(postForm(QStringLiteral("http://") + server.host() + kPath, kAwkwardFields, 3000),
                 PostError);
    EXPECT_EQ(postFormWithFallback(server.host() + kPath, kAwkwardFields, 3000), std::nullopt);
}

TEST_F(FormPostTest, AServerThatNeverAnswersCostsAboutTwoTimeOutsPerAttempt) {
    LoopbackServer server(Mode::silent);
    ASSERT_GT(server.port(), 0);
    constexpr int kTimeoutMs = 1000;

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(postFormWithFallback(server.host() + kPath, kAwkwardFields, kTimeoutMs),
              std::nullopt);
    // Two attempts of at most a connection and a reply time-out each, plus slack.
    EXPECT_LT(clock.elapsed(), 2 * 2 * kTimeoutMs + 3000);
    EXPECT_EQ(server.connections().size(), 2);
}

// A server that never stalls long enough for the reply time-out but never finishes either:
// the connection and the reply time-out together bound each attempt.
TEST_F(FormPostTest, AReplyThatTricklesInIsCutOffAfterTheTwoTimeOuts) {
    LoopbackServer server(Mode::trickle);
    ASSERT_GT(server.port(), 0);
    constexpr int kTimeoutMs = 1000;

    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(
        postForm(QStringLiteral("http://") + server.host() + kPath, kAwkwardFields, kTimeoutMs),
        PostError);
    EXPECT_LT(clock.elapsed(), 2 * kTimeoutMs + 1500);
}

// The same posts through the helper program, as the program makes them.
TEST_F(FormPostTest, TheHelperPostsTheSameRequestAndHandsTheReplyBack) {
    LoopbackServer server(Mode::reply, QStringLiteral("<version>1.9</version>\r\nGr\u00fc\u00dfe"),
                          tlsFolder());
    ASSERT_GT(server.port(), 0);
    HelperPost post(kHelper);
    EXPECT_EQ(post.postWithFallback(server.host() + kPath, kAwkwardFields, 3000, trustingTestCa()),
              QStringLiteral("<version>1.9</version>\r\nGr\u00fc\u00dfe"));
    const auto connections = server.connections();
    ASSERT_EQ(connections.size(), 1);
    EXPECT_EQ(connections[0][u"body"].toString(), kAwkwardBody);
}

TEST_F(FormPostTest, TheHelperGivesNothingWhenNoReplyCameOrItCannotRun) {
    QString host;
    {
        LoopbackServer gone(Mode::reply);
        ASSERT_GT(gone.port(), 0);
        host = gone.host();
    }
    EXPECT_EQ(HelperPost(kHelper).postWithFallback(host + kPath, kAwkwardFields, 3000, {}),
              std::nullopt);
    LoopbackServer server(Mode::reply, QStringLiteral("OK"));
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(HelperPost(u"/nonexistent/tessaro-helper"_qs)
                  .postWithFallback(server.host() + kPath, kAwkwardFields, 3000, {}),
              std::nullopt);
    EXPECT_TRUE(server.connections().isEmpty());
}

// Ending the program must not wait for a server, whatever the post is waiting for.
TEST_F(FormPostTest, ACancelledHelperPostEndsAtOnce) {
    for (const Mode mode : {Mode::silent, Mode::trickle}) {
        LoopbackServer server(mode);
        ASSERT_GT(server.port(), 0);
        HelperPost post(kHelper);
        std::optional<QString> reply = QStringLiteral("not yet");
        std::thread poster([&] {
            reply = post.postWithFallback(server.host() + kPath, kAwkwardFields, 3000, {});
        });
        // Until the plain attempt has reached the server.
        EXPECT_TRUE(testing::waitUntil([&] { return server.connections().size() >= 2; }, 10000));
        QElapsedTimer clock;
        clock.start();
        post.cancel();
        poster.join();
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(reply, std::nullopt);
    }
}

} // namespace
} // namespace tessaro
