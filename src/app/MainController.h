#pragma once

#include "app/BreakFlow.h"
#include "app/ControlState.h"
#include "app/TrayMenu.h"
#include "core/DataFolder.h"
#include "core/EngineOutputs.h"
#include "core/EventLog.h"
#include "core/HistoryRecorder.h"
#include "core/HistoryStore.h"
#include "core/IniFile.h"
#include "core/SpokenTimeLeft.h"
#include "core/StatisticsOverview.h"
#include "core/UpdateChecker.h"
#include "core/VersionRecord.h"
#include "core/WorkIdleEngine.h"
#include "localisation/TranslationCatalogue.h"
#include "platform/InputProbe.h"
#include "platform/PowerEvents.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "platform/TrayMenuRequests.h"
#include "ui/BreakAlertView.h"
#include "ui/CommandWindows.h"
#include "ui/OnlineWindows.h"
#include "ui/TimeLeftView.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace tessaro {

using TimeLeftFactory = std::function<std::unique_ptr<TimeLeftView>(TimeLeftServices)>;

// What start-up takes from the system; the real program passes the desktop's, tests their own.
struct StartupEnvironment {
    AppLocations locations;
    QString perUserBase;
    std::unique_ptr<platform::InputProbe> probe;
    std::unique_ptr<platform::PowerEvents> powerEvents;
    std::unique_ptr<platform::Shell> shell;
    EventLog::Clock clock;
    QLocale locale;
    // The user-interface language as a numeric Windows language identifier (0: unknown).
    int uiLanguageId = 0;
    // Builds the time-left window; the windows library supplies it.
    TimeLeftFactory createTimeLeftView;
    // The maker's web site: host, optionally with a port.
    QString webHost;
    // The media player, the default sound and the beep.
    std::unique_ptr<platform::SoundPlayer> sounds;
    // Builds a break alert; the windows library supplies it.
    BreakAlertFactory createBreakAlert;
    // Builds the update check; the online library supplies it. Without one nothing is checked.
    UpdateCheckerFactory createUpdateChecker = {};
    // Builds the update notice; the online library supplies it.
    UpdateNoticeFactory createUpdateNotice = {};
    // Builds the feedback window; the online library supplies it.
    FeedbackWindowFactory createFeedbackWindow = {};
    // Builds the settings dialog and the about box; the windows library supplies them.
    SettingsDialogFactory createSettingsDialog = {};
    AboutBoxFactory createAboutBox = {};
    // The running executable's full path: restarts start it again.
    QString executablePath = {};
    // Whether a tray shows icons on this desktop; asked at start and, while there is none,
    // now and then, since a panel may come later. Without it the desktop's own answer counts.
    std::function<bool()> trayAvailable = {};
    // Tells the user, in a window of its own, that there is no tray; the main controller makes
    // one when none is given.
    std::function<void(const QString& text)> tellNoTray = {};
    // Shows a message in the tray icon's balloon; the main controller uses its tray icon's when
    // none is given.
    std::function<void(const QString& title, const QString& text)> showBalloon = {};
    // Shows a message in a window of its own that leaves the keyboard where it is; the main
    // controller makes one when none is given.
    std::function<void(const QString& text)> showNotice = {};
    // Where a panel asks for the tray menu at a point; without it only the panel's own menu and
    // the right button on the window open it.
    std::unique_ptr<platform::TrayMenuRequests> trayMenuRequests = {};
    // Called with each window the main controller makes that comes up unasked, before it is
    // shown: it keeps the window from taking the keyboard under every window manager. The
    // windows library supplies it.
    std::function<void(QWidget* window)> leaveFocusWhenShown = {};
    // Reads what on the desktop holds a break now (a call, a full-screen window, Do-Not-Disturb)
    // and hands the reasons to the callback; without it only the user's own hold holds breaks.
    std::function<void(const BreakSettings& which, std::function<void(QStringList reasons)>)>
        readHoldSignals = {};
    // Shows the warning before a break as a desktop notification, with its actions ("postpone",
    // "start") where the server shows them; false when no notification server answers, and the
    // tray's balloon shows it. The second function takes it away again.
    std::function<bool(const QString& title, const QString& text,
                       const QList<std::pair<QString, QString>>& actions,
                       std::function<void(const QString& actionId)> onAction)>
        notify = {};
    std::function<void()> withdrawNotification = {};
    // Which of the desktop's hold signals can be read here, for the settings page's notes.
    std::function<SettingsDialogServices::HoldSourcesReadable()> holdSourcesReadable = {};
    // Opens the history kept in `fileName`; a problem writing it goes to `reportProblem`, once
    // until writing works again. Without it no history is kept.
    std::function<std::unique_ptr<HistoryStore>(
        const QString& fileName, std::function<void(const QString& problem)> reportProblem)>
        openHistory = {};
    // Builds the Statistics window; main.cpp loads it from its module on first use.
    StatisticsWindowFactory createStatisticsWindow = {};
};

// Reads the work and idle minutes as start-up does: any failure, and a work period shorter
// than a minute, gives the default.
qint64 readWorkMinutes(const IniFile& settings);
qint64 readIdleMinutes(const IniFile& settings);

// The address of the online help for a product: http://<host>/help/<product, lower case,
// blanks as dashes>/.
QUrl onlineHelpAddress(const QString& webHost, const QString& productName);

// Runs the program, hidden behind the tray: it owns the shared objects of the run (version texts,
// data folder, event log, settings store, catalogue, engine, time-left window, tray icon and
// menu) and the timers that drive the engine.
class MainController final : public QObject, private TickTimer, private EngineOutputs {
    Q_OBJECT
public:
    explicit MainController(StartupEnvironment environment, QObject* parent = nullptr);
    ~MainController() override;

    const QString& companyName() const { return versionRecord_.companyName; }
    const QString& productName() const { return versionRecord_.productName; }
    const QString& titleText() const { return titleText_; }
    const QString& shortVersion() const { return shortVersion_; }
    const QString& dataFolder() const { return dataFolder_; }
    const AppLocations& locations() const { return locations_; }

    EventLog& eventLog() { return *log_; }
    IniFile& settings() { return *settings_; }
    WorkIdleEngine& engine() { return *engine_; }
    BreakFlow& breakFlow() { return *breakFlow_; }
    // The history of work and breaks; none when the program keeps none.
    HistoryStore* history() { return history_.get(); }
    const HistoryRecorder* historyRecorder() const { return recorder_.get(); }
    // How many days of history are kept ([History] KeepDays): 365 unless set otherwise; 0 or
    // less keeps all.
    int historyKeepDays() const;
    const TranslationCatalogue& catalogue() const { return catalogue_; }
    TrayMenu& tray() { return *tray_; }
    TimeLeftView* timeLeftWindow() { return view_.get(); }

    QString translate(const QString& english) const { return catalogue_.translate(english); }
    // Whether a saved alert text is "BREAK TIME!" in English or in a shipped language.
    bool isDefaultAlertText(const QString& text) const;

    // Lays out the time-left window for the current settings and writes its first texts.
    void resetDisplay();
    // Stores the language chosen in the language window; it takes effect at the next start.
    void setLanguageFile(const QString& fileName);
    // Plays the file once through the media player, replacing any sound it is playing; throws
    // platform::SoundError when the file cannot be opened.
    void playSound(const QString& soundFile);
    // The media player shared by every window that plays sounds.
    platform::SoundPlayer& soundPlayer() { return *environment_.sounds; }
    // The sound the alert plays when the user has chosen none.
    QString defaultSoundFile() const;

    // Tray commands.
    void toggleWindow();
    void showWindow();
    void toggleStayOnTop();
    void openOnlineHelp();
    void exitProgram();
    void toggleUpdateNotifications();
    void sendFeedback();
    void openSettings();
    void chooseLanguage();
    void showAbout();
    // Opens the Statistics window, or raises the one already open.
    void showStatistics();
    // The Statistics window while it is open, else null.
    QWidget* statisticsWindow() const { return statisticsWindow_.data(); }

    // Control from outside the program (the command line over the session bus). An open break
    // alert keeps the countdown stopped, so the actions that would restart it answer false then
    // and do nothing.
    ControlState controlState() const;
    bool resetWorkTime();
    void pauseCounting();
    bool resumeCounting();
    bool takeBreak();
    // Postpones the break, closing an open alert; false when no break is near enough or the
    // limit of postponing in a row is reached.
    bool postponeBreak(std::optional<qint64> seconds = std::nullopt);

    // Starts the same executable again and ends this copy in the orderly way.
    void restartProgram();

    // The update check's timer: the first tick starts the check, a later one takes its
    // results over once it is done.
    void pollUpdateCheck();
    bool isCheckerTimerRunning() const { return updateCheckTimer_.isActive(); }
    // The update check's thread has not finished (it may still wait for the server).
    bool isUpdateCheckRunning() const { return checker_ && !checker_->isDone(); }

    bool isTickRunning() const { return tickTimer_.isActive(); }
    // While a break alert is open it is the application's main window; otherwise the controller is.
    bool alertIsMainWindow() const { return alertIsMainWindow_; }

Q_SIGNALS:
    // Counting was switched on or off, or a break alert opened or closed.
    void controlStateChanged();

private:
    // Gives the window the work read-out in words when they differ from the last ones told.
    void tellTimeLeftInWords();
    // Everything the time-left window and the tray icon need, then both shown.
    void startUp();
    // The rest, from the event loop's first turn.
    void finishStartUp();
    void openHistory();
    void reportHistoryProblem(const QString& problem);
    // Removes the days the user keeps no longer; at start, never in the tick.
    void pruneHistory();
    // Tells the history how the open alert closed, before the engine starts the next period.
    void recordAlertClosed();
    void createTray();
    void watchForTray(bool trayShown);
    void tellIfActivityUnseen();
    void tellUnopened(const QUrl& url);
    void prepareOpenedWindow(QWidget* window) const;
    bool trayAvailable() const;
    void onTick();
    void connectBreakFlowMenu();
    // The menu's states, the tray's hint and the status while a pause, the working hours or a
    // hold are in force, or a break waits.
    void showBreakFlowState();
    void showBreakWarning(const QString& text, bool postponeOffered);
    // A message in the tray icon's balloon.
    void showBalloon(const QString& text);
    QString holdReasonsText(const QStringList& reasons) const;

    // TickTimer: tickTimer_.
    void setActive(bool active) override;
    bool isActive() const override;

    // EngineOutputs: the time-left window's read-outs and colours, the tray's hint and image.
    void setWorkText(const QString& text) override;
    void setIdleText(const QString& text) override;
    void setTrayHint(const QString& hint) override;
    void showCountingEnabled(bool enabled) override;
    void showBreakAlert() override;
    void warnBreakSoon(qint64 secondsLeft) override;
    void breakFallsDue() override;
    void breakWaitChanged() override;

    StartupEnvironment environment_;
    VersionRecord versionRecord_;
    QString shortVersion_;
    QString titleText_;
    AppLocations locations_;
    QString dataFolder_;
    std::unique_ptr<EventLog> log_;
    std::unique_ptr<IniFile> settings_;
    // Before the engine, which writes to the recorder until it goes.
    std::unique_ptr<HistoryStore> history_;
    std::unique_ptr<HistoryRecorder> recorder_;
    // When the open alert opened, for how long it stayed.
    QDateTime alertOpenedAt_;
    TranslationCatalogue catalogue_;
    std::unique_ptr<WorkIdleEngine> engine_;
    std::unique_ptr<BreakFlow> breakFlow_;
    // The open alert, while one is open.
    BreakAlertView* openAlert_ = nullptr;
    // The length a postpone from outside asked for, while the open alert closes for it.
    std::optional<qint64> postponeFromOutsideSeconds_;
    // The break flow's part of the state as last announced.
    ControlState shownFlowState_;
    std::unique_ptr<TrayMenu> tray_;
    std::unique_ptr<TimeLeftView> view_;
    // The work time the read-out and the tray show. The engine's own count runs a second ahead
    // between a restart of the period and the tick that shows it, which may be long in coming
    // while counting is off; what the command line and the bus report is what the user sees.
    qint64 shownRemainingWorkSeconds_ = 0;
    // The work read-out in words, told to screen readers when they change.
    SpokenTimeLeft spokenTimeLeft_{[this](const QString& english) { return translate(english); }};

    bool alertIsMainWindow_ = false;

    QTimer tickTimer_;

    // Settings dialogs still open; each frees itself when it closes.
    std::vector<QPointer<QDialog>> settingsDialogs_;
    // What the Statistics window reads; made when it first opens, and kept longer than it.
    std::unique_ptr<StatisticsOverview> statisticsOverview_;
    QPointer<QWidget> statisticsWindow_;

    std::unique_ptr<UpdateChecker> checker_;
    std::unique_ptr<QWidget> notice_;
    bool updateCheckStarted_ = false;
    QTimer updateCheckTimer_;
    // Runs only while no tray shows the icon.
    QTimer trayWatch_;
    bool toldNoTray_ = false;
};

} // namespace tessaro
