#include "app/AppForm.h"

#include "fakes/FakeInputProbe.h"
#include "fakes/FakePowerEvents.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeTimeLeftView.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro {
namespace {

using testing::FakeInputProbe;
using testing::FakePowerEvents;
using testing::FakeShell;
using testing::FakeTimeLeftView;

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

    std::unique_ptr<TAppForm> startUp(int uiLanguageId = 1033) {
        auto probe = std::make_unique<FakeInputProbe>();
        auto power = std::make_unique<FakePowerEvents>();
        auto shell = std::make_unique<FakeShell>();
        probe_ = probe.get();
        power_ = power.get();
        shell_ = shell.get();
        StartupEnvironment environment{
            locateApp(binFolder(), QStringLiteral("../share/tessaro")),
            folder.filePath(QStringLiteral("config")),
            std::move(probe),
            std::move(power),
            std::move(shell),
            [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 43, 44)); },
            QLocale(QStringLiteral("en_US")),
            uiLanguageId,
            [this](TimeLeftServices) {
                auto view = std::make_unique<FakeTimeLeftView>();
                view_ = view.get();
                return view;
            },
            QStringLiteral("www.quelima.example:8080"),
        };
        return std::make_unique<TAppForm>(std::move(environment));
    }

    void writeFile(const QString& relativePath, const QByteArray& bytes) {
        const QString path = binFolder() + u'/' + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString setting(const QString& key) {
        QFile file(binFolder() + QStringLiteral("/settings.ini"));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("(no file)");
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(key.toUtf8() + '='))
                return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
        }
        return QStringLiteral("(absent)");
    }

    QTemporaryDir folder;
    FakeInputProbe* probe_ = nullptr;
    FakePowerEvents* power_ = nullptr;
    FakeShell* shell_ = nullptr;
    FakeTimeLeftView* view_ = nullptr;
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

QStringList captions(TrayMenu& tray) {
    QStringList texts;
    for (QAction* action : tray.PopupMenu1.actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

TEST_F(AppFormTest, TheMenuListsEveryItemInOrderWithAboutWithoutDots) {
    auto form = startUp();
    EXPECT_EQ(captions(form->tray()),
              (QStringList{QStringLiteral("Enable"), QStringLiteral("Reset Work Time"),
                           QStringLiteral("Show Window"), QStringLiteral("Stay on Top"),
                           QStringLiteral("Test Alert"), QStringLiteral("Settings..."),
                           QStringLiteral("Online Help"), QStringLiteral("Update Notifications"),
                           QStringLiteral("Language..."), QStringLiteral("Send Feedback..."),
                           QStringLiteral("About"), QStringLiteral("Exit")}));
    EXPECT_TRUE(form->tray().Enable1->isChecked());
    EXPECT_FALSE(form->tray().StayonTop1->isChecked());
    EXPECT_TRUE(form->tray().UpdateNotifications1->isChecked());
    EXPECT_FALSE(form->tray().UpdateNotifications1->isEnabled());
    EXPECT_EQ(form->tray().PopupMenu1.defaultAction(), form->tray().Exit1);
}

TEST_F(AppFormTest, StartUpTranslatesTheMenuAndCaptionsInTheInterfaceLanguage) {
    writeFile(QStringLiteral("Languages/LanguageCodes.csv"), "1031,German.lang.txt\n");
    writeFile(QStringLiteral("Languages/German.lang.txt"), "{Exit}Beenden\n{About}\xC3\x9C"
                                                           "ber\n{Next Rest:}N\xC3\xA4"
                                                           "chste Pause:\n");
    auto form = startUp(1031);
    EXPECT_EQ(form->tray().Exit1->text(), QStringLiteral("Beenden"));
    EXPECT_EQ(form->tray().About1->text(), QStringLiteral("Über"));
    EXPECT_EQ(form->tray().Enable1->text(), QStringLiteral("Enable"));
    EXPECT_EQ(view_->nextRestCaption, QStringLiteral("Nächste Pause:"));
    EXPECT_EQ(view_->idleTimeCaption, QStringLiteral("Idle Time:"));
    // The automatic choice is for this run only.
    EXPECT_EQ(setting(QStringLiteral("LanguageFile")), QStringLiteral("(no file)"));
}

TEST_F(AppFormTest, TheWindowIsBuiltInStartUpOrderAndShown) {
    writeSettings("[Settings]\nScreenSnap=ON\nStayOnTop=ON\n");
    auto form = startUp();
    EXPECT_EQ(view_->calls,
              (QStringList{QStringLiteral("setCaptions"), QStringLiteral("setScreenSnap"),
                           QStringLiteral("setStayOnTop"), QStringLiteral("restorePlacement"),
                           QStringLiteral("showWindow")}));
    EXPECT_TRUE(view_->snap);
    EXPECT_TRUE(view_->stayOnTop);
    EXPECT_TRUE(form->tray().StayonTop1->isChecked());
}

TEST_F(AppFormTest, SnapAndStayOnTopNeedExactlyOn) {
    writeSettings("[Settings]\nScreenSnap=on\nStayOnTop=On\n");
    auto form = startUp();
    EXPECT_FALSE(view_->snap);
    EXPECT_FALSE(view_->stayOnTop);
    EXPECT_FALSE(form->tray().StayonTop1->isChecked());
}

TEST_F(AppFormTest, StayOnTopWritesItsStateAtEveryToggle) {
    auto form = startUp();
    form->tray().StayonTop1->trigger();
    EXPECT_TRUE(view_->stayOnTop);
    EXPECT_EQ(setting(QStringLiteral("StayOnTop")), QStringLiteral("ON"));
    form->tray().StayonTop1->trigger();
    EXPECT_FALSE(view_->stayOnTop);
    EXPECT_FALSE(form->tray().StayonTop1->isChecked());
    EXPECT_EQ(setting(QStringLiteral("StayOnTop")), QStringLiteral("OFF"));
}

TEST_F(AppFormTest, ALeftClickOnTheIconHidesAndShowsTheWindow) {
    auto form = startUp();
    ASSERT_TRUE(view_->shown);
    form->TrayIcon1MouseDown();
    EXPECT_FALSE(view_->shown);
    EXPECT_EQ(view_->calls.last(), QStringLiteral("closeWindow"));
    form->TrayIcon1MouseDown();
    EXPECT_TRUE(view_->shown);
    EXPECT_EQ(view_->calls.last(), QStringLiteral("showWindow"));
}

TEST_F(AppFormTest, EnableSwitchesTheCheckMarkAndTheWindowColours) {
    auto form = startUp();
    form->tray().Enable1->trigger();
    EXPECT_FALSE(form->tray().Enable1->isChecked());
    EXPECT_FALSE(view_->countingColours);
    EXPECT_FALSE(form->engine().isEnabled());
    form->tray().ResetWorkTime1->trigger();
    EXPECT_TRUE(form->tray().Enable1->isChecked());
    EXPECT_TRUE(view_->countingColours);
    EXPECT_EQ(view_->workText, QStringLiteral("020:00"));
}

TEST_F(AppFormTest, TheHintFollowsTheTickAndKeepsToItsLength) {
    auto form = startUp();
    EXPECT_EQ(form->tray().hint(), QCoreApplication::applicationName());
    form->engine().Timer1Timer();
    EXPECT_EQ(form->tray().hint(), QStringLiteral("Tessaro\nNext Rest: 20:00"));
    form->tray().setHint(QString(300, u'x'));
    EXPECT_EQ(form->tray().hint().size(), 127);
}

TEST_F(AppFormTest, OnlineHelpOpensTheProductsHelpPage) {
    auto form = startUp();
    form->tray().Help1->trigger();
    ASSERT_EQ(shell_->opened.size(), 1);
    EXPECT_EQ(shell_->opened[0],
              QUrl(QStringLiteral("http://www.quelima.example:8080/help/tessaro/")));
    EXPECT_EQ(onlineHelpAddress(QStringLiteral("h.example"), QStringLiteral("Break Time Pro")),
              QUrl(QStringLiteral("http://h.example/help/break-time-pro/")));
}

} // namespace
} // namespace tessaro
