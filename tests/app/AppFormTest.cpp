#include "app/AppForm.h"

#include "fakes/FakeInputProbe.h"
#include "fakes/FakePowerEvents.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro {
namespace {

using testing::FakeInputProbe;
using testing::FakePowerEvents;

TEST(VersionRecord, NamesAndVersionComeFromTheBuild) {
    const TEXEVersionData data = ReadVersionData();
    EXPECT_EQ(data.CompanyName, u"QUELIMA");
    EXPECT_EQ(data.ProductName, u"Tessaro");
    EXPECT_EQ(data.FileVersion, u"1.8.0.0");
    EXPECT_TRUE(data.Comments.isEmpty());
    EXPECT_EQ(formatShortVersion(executableFileVersion()), u"1.8");
    EXPECT_EQ(formatShortVersion({1, 10, 0, 0}), u"1.10");
}

// Start-up in a scratch program folder, with fake input and power events.
class AppFormTest : public ::testing::Test {
protected:
    AppFormTest() { QDir(folder.path()).mkpath(QStringLiteral("bin")); }

    QString binFolder() const { return folder.filePath(QStringLiteral("bin")); }

    void writeSettings(const QByteArray& text) {
        QFile file(binFolder() + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::unique_ptr<TAppForm> startUp() {
        auto probe = std::make_unique<FakeInputProbe>();
        auto power = std::make_unique<FakePowerEvents>();
        probe_ = probe.get();
        power_ = power.get();
        StartupEnvironment environment{
            locateApp(binFolder(), QStringLiteral("../share/tessaro")),
            folder.filePath(QStringLiteral("config")),
            std::move(probe),
            std::move(power),
            [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 43, 44)); },
            QLocale(QStringLiteral("en_US")),
        };
        return std::make_unique<TAppForm>(std::move(environment));
    }

    QTemporaryDir folder;
    FakeInputProbe* probe_ = nullptr;
    FakePowerEvents* power_ = nullptr;
};

TEST_F(AppFormTest, StartUpSharesTheNamesChoosesTheFolderAndLogsTheStart) {
    auto form = startUp();
    EXPECT_EQ(form->TitleText(), u"QUELIMA - Tessaro");
    EXPECT_EQ(form->ShortVersion(), u"1.8");
    EXPECT_EQ(form->DataFolder(), binFolder() + u'/');
    EXPECT_EQ(form->eventLog().LogFileName(), binFolder() + QStringLiteral("/Tessaro.log"));
    EXPECT_EQ(form->eventLog().LogLines(),
              QStringList{QStringLiteral("12/14/2026 10:43:44 AM> Software started.")});
    EXPECT_EQ(form->settings().FileName(), binFolder() + QStringLiteral("/settings.ini"));
    // Reading alone never creates the settings file.
    EXPECT_FALSE(QFile::exists(form->settings().FileName()));
    EXPECT_EQ(form->engine().RemainingWorkSeconds(), 20 * 60);
    EXPECT_TRUE(form->engine().NoActivityYet());
}

TEST_F(AppFormTest, WorkAndIdleMinutesFallBackOnAnythingUnusable) {
    struct Case {
        const char* settings;
        qint64 minutes;
        qint64 idleMinutes;
    } cases[] = {
        {"", 20, 3},
        {"[Settings]\nMinutes=0x1E\nIdleMinutes=$A\n", 30, 10},
        {"[Settings]\nMinutes=twenty\nIdleMinutes=three\n", 20, 3},
        {"[Settings]\nMinutes=99999999999\nIdleMinutes=99999999999\n", 20, 3},
        {"[Settings]\nMinutes=1000\nIdleMinutes=0\n", 1000, 0},
        // A period of zero or less would open the alert again as soon as it closed.
        {"[Settings]\nMinutes=0\n", 20, 3},
        {"[Settings]\nMinutes=-5\n", 20, 3},
        {"\xFF\xFE\x00\x01garbage\x00\x00[Settings\nMinutes", 20, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(QByteArray(c.settings));
        auto form = startUp();
        EXPECT_EQ(form->engine().Minutes(), c.minutes);
        EXPECT_EQ(form->engine().IdleMinutes(), c.idleMinutes);
        EXPECT_EQ(form->engine().RemainingWorkSeconds(), c.minutes * 60);
    }
}

TEST_F(AppFormTest, PowerEventsReachTheLog) {
    auto form = startUp();
    power_->emit(platform::PowerEvent::Suspending);
    power_->emit(platform::PowerEvent::Resumed);
    const QStringList lines = form->eventLog().LogLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("> Computer is getting sleep.")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("> Computer woke from sleep.")));
}

TEST_F(AppFormTest, TheKeyPollRunsOnlyWhileAKeyIsHeld) {
    auto form = startUp();
    EXPECT_FALSE(form->isKeyPollRunning());
    probe_->pressKey();
    EXPECT_TRUE(form->isKeyPollRunning());
    EXPECT_FALSE(form->engine().NoActivityYet());
    // Held for a while: the poll keeps running.
    testing::spinFor(100);
    EXPECT_TRUE(form->isKeyPollRunning());
    probe_->keyDown = false;
    EXPECT_TRUE(testing::waitUntil([&] { return !form->isKeyPollRunning(); }, 1000));
}

TEST_F(AppFormTest, ExitLogsTheLastLine) {
    auto form = startUp();
    form->Exit1Click();
    EXPECT_TRUE(form->eventLog().LogLines().last().endsWith(
        QStringLiteral("> Software terminated by user.")));
    QFile log(form->eventLog().LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith("> Software terminated by user.\r\n"));
}

} // namespace
} // namespace tessaro
