#pragma once

#include "app/DataFolder.h"
#include "app/EngineOutputs.h"
#include "app/EventLog.h"
#include "app/IniFile.h"
#include "app/VersionRecord.h"
#include "app/WorkIdleEngine.h"
#include "platform/InputProbe.h"
#include "platform/PowerEvents.h"

#include <memory>
#include <QObject>
#include <QTimer>

namespace tessaro {

// What start-up takes from the system; the real program passes the desktop's, tests their own.
struct StartupEnvironment {
    AppLocations locations;
    QString perUserBase;
    std::unique_ptr<platform::InputProbe> probe;
    std::unique_ptr<platform::PowerEvents> powerEvents;
    EventLog::Clock clock;
    QLocale locale;
};

// Reads the work and idle minutes as start-up does: any failure, and a work period shorter
// than a minute, gives the default.
qint64 readWorkMinutes(const IniFile& settings);
qint64 readIdleMinutes(const IniFile& settings);

// The hidden main form: it owns the shared objects of the run (version texts, data folder,
// event log, settings store, engine) and the timers that drive the engine.
class TAppForm final : public QObject, private TickTimer, private EngineOutputs {
    Q_OBJECT
public:
    explicit TAppForm(StartupEnvironment environment, QObject* parent = nullptr);
    ~TAppForm() override;

    const QString& CompanyName() const { return versionData_.CompanyName; }
    const QString& ProductName() const { return versionData_.ProductName; }
    const QString& TitleText() const { return titleText_; }
    const QString& ShortVersion() const { return shortVersion_; }
    const QString& DataFolder() const { return dataFolder_; }
    const AppLocations& locations() const { return locations_; }

    EventLog& eventLog() { return *log_; }
    IniFile& settings() { return *settings_; }
    WorkIdleEngine& engine() { return *engine_; }

    // Exit command: logs, then ends the program.
    void Exit1Click();

    bool isKeyPollRunning() const { return TimerDetectKeyPress.isActive(); }

private:
    void FormCreate();
    void onKeyPressed();
    void pollKeys();
    void onTick();

    // TickTimer: Timer1.
    void setActive(bool active) override;
    bool isActive() const override;

    // EngineOutputs, until the windows that show them take over.
    void setWorkText(const QString& text) override;
    void setIdleText(const QString& text) override;
    void setTrayHint(const QString& hint) override;
    void showCountingEnabled(bool enabled) override;
    void showBreakAlert() override;

    StartupEnvironment environment_;
    TEXEVersionData versionData_;
    QString shortVersion_;
    QString titleText_;
    AppLocations locations_;
    QString dataFolder_;
    std::unique_ptr<EventLog> log_;
    std::unique_ptr<IniFile> settings_;
    std::unique_ptr<WorkIdleEngine> engine_;

    QTimer Timer1;
    // Runs every 10 ms, but only while a key is held: an idle desktop never wakes it.
    QTimer TimerDetectKeyPress;
};

} // namespace tessaro
