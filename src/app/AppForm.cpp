/*
 * Builds the program's tray-resident form and keeps it running. The constructor makes the tray
 * menu, picks a data folder holding the log and settings file, then creates the work/idle engine,
 * an optional time-left view and the language catalogue, and finally starts a one-second tick that
 * drives the engine. The form itself fills two of the engine's collaborator roles. The setters
 * near the end pass the engine's texts, hint, enabled state and break alerts on to the tray and
 * view, and setActive starts or stops the tick. Menu items whose window factory is absent from the
 * environment do nothing. A key press starts a 10 ms poll that runs only while some key is held.
 */
#include "app/AppForm.h"

#include "app/AlertSound.h"
#include "localisation/TranslateForm.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QUrl>

namespace tessaro {

namespace {

// Used when Minutes is missing or below one.
constexpr qint64 kDefaultMinutes = 20;
constexpr qint64 kDefaultIdleMinutes = 3;
const QString kSection = QStringLiteral("Settings");

// True only when the key exists and its text matches exactly: a missing key, or "on" in lower
// case, counts as off.
bool settingIsExactly(const IniFile& settings, const QString& key, const QString& value) {
    return settings.ValueExists(kSection, key) &&
           settings.ReadString(kSection, key, QString()) == value;
}

} // namespace

// Example: Minutes=0 or Minutes=-5 gives 20; Minutes=25 gives 25.
qint64 readWorkMinutes(const IniFile& settings) {
    const qint64 minutes =
        settings.ReadInteger(kSection, QStringLiteral("Minutes"), kDefaultMinutes);
    // A period of zero or less would reopen the alert the moment it closes, for ever.
    return minutes >= 1 ? minutes : kDefaultMinutes;
}

// Returned as read with no lower bound; 3 is the fallback passed to ReadInteger.
qint64 readIdleMinutes(const IniFile& settings) {
    return settings.ReadInteger(kSection, QStringLiteral("IdleMinutes"), kDefaultIdleMinutes);
}

// Example: a product named "Work Timer" gives the path /help/work-timer/ on the host, over http.
// Only spaces are replaced; other characters go into QUrl as they are.
QUrl onlineHelpAddress(const QString& webHost, const QString& productName) {
    QString page = productName.toLower();
    page.replace(u' ', u'-');
    return QUrl(QStringLiteral("http://") + webHost + QStringLiteral("/help/") + page + u'/');
}

TAppForm::TAppForm(StartupEnvironment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {
    FormCreate();
}

// A dialog already destroyed leaves a null QPointer, and deleting null does nothing, so each
// dialog is freed at most once.
TAppForm::~TAppForm() {
    // The dialogs use what this form owns; they go first.
    for (const QPointer<QDialog>& dialog : settingsDialogs_)
        delete dialog.data();
}

void TAppForm::FormCreate() {
    versionData_ = ReadVersionData();
    shortVersion_ = formatShortVersion(executableFileVersion());
    titleText_ = versionData_.CompanyName + QStringLiteral(" - ") + versionData_.ProductName;
    setObjectName(titleText_);

    // The tray comes first: the view's hooks and the caption translation below both reach into
    // tray_.
    createTray();

    locations_ = environment_.locations;
    // The log and settings paths below are joined to dataFolder_ by plain concatenation, with no
    // separator added here.
    dataFolder_ = chooseDataFolder(locations_, environment_.perUserBase, versionData_.CompanyName,
                                   versionData_.ProductName, platform::isFolderWritable);

    log_ =
        std::make_unique<EventLog>(dataFolder_ + versionData_.ProductName + QStringLiteral(".log"),
                                   environment_.locale, environment_.clock);
    // Earlier entries are loaded before the start entry is appended.
    log_->load();
    log_->AddLog(QStringLiteral("Software started."));

    settings_ = std::make_unique<IniFile>(dataFolder_ + QStringLiteral("settings.ini"));

    // Log and settings must exist before this, since the engine takes references to them.
    engine_ = std::make_unique<WorkIdleEngine>(
        WorkIdleEngine::Collaborators{*environment_.probe, *settings_, *log_, *this, *this},
        versionData_.ProductName, [this](const QString& text) { return Translate(text); });
    engine_->setMinutes(readWorkMinutes(*settings_));
    engine_->setIdleMinutes(readIdleMinutes(*settings_));

    if (environment_.createTimeLeftView) {
        TimeLeftHooks hooks{
            [this](QPoint at) { tray_->popupAt(at); },
            [this](const QString& title, const QString& text) {
                tray_->TrayIcon1.showMessage(title, text, QSystemTrayIcon::Information);
            },
            [] { QCoreApplication::quit(); },
        };
        view_ = environment_.createTimeLeftView(
            TimeLeftServices{*settings_, versionData_.ProductName, titleText_, std::move(hooks)});
    }
    // The countdown starts at the full period, e.g. 25 minutes gives 1500 seconds.
    engine_->setRemainingWorkSeconds(engine_->Minutes() * 60);

    // Loaded before any Translate call below, so the captions come out in the chosen language.
    catalogue_.LoadLanguage(
        locations_.resourceFolder + QStringLiteral("/Languages"),
        settings_->ReadString(kSection, QStringLiteral("LanguageFile"), QString()),
        environment_.uiLanguageId);
    tray_->translateCaptions([this](const QString& text) { return Translate(text); });

    if (view_) {
        view_->setCaptions(Translate(QStringLiteral("Next Rest:")),
                           Translate(QStringLiteral("Idle Time:")));
        view_->setScreenSnap(
            settingIsExactly(*settings_, QStringLiteral("ScreenSnap"), QStringLiteral("ON")));
    }
    // Called directly here, sender() is not the menu item, so the current mark is flipped, applied
    // to the view and saved.
    if (settingIsExactly(*settings_, QStringLiteral("StayOnTop"), QStringLiteral("ON")))
        StayonTop1Click();
    if (view_) {
        view_->restorePlacement(engine_->Minutes());
        view_->showWindow();
    }

    // Registered only once the engine exists, since both handlers reach engine_.
    environment_.probe->setKeyPressedHandler([this] { onKeyPressed(); });
    environment_.powerEvents->setHandler(
        [this](platform::PowerEvent event) { engine_->WMPowerBroadcast(event); });

    // Records the cursor's starting position before the first tick runs.
    engine_->captureCursor();

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TAppForm::onTick);
    Timer1.start();
    // Set up but not started: onKeyPressed starts it.
    TimerDetectKeyPress.setInterval(10);
    connect(&TimerDetectKeyPress, &QTimer::timeout, this, &TAppForm::pollKeys);

    // Without a checker factory the timer never starts, so no update check happens.
    if (environment_.createUpdateChecker) {
        TimerChecker.setInterval(1000);
        connect(&TimerChecker, &QTimer::timeout, this, &TAppForm::TimerCheckerTimer);
        TimerChecker.start();
    }
}

void TAppForm::createTray() {
    tray_ = std::make_unique<TrayMenu>();
    tray_->setHint(QCoreApplication::applicationName());
    connect(tray_->Enable1, &QAction::triggered, this, [this] { engine_->Enable1Click(); });
    connect(tray_->ResetWorkTime1, &QAction::triggered, this,
            [this] { engine_->ResetWorkTime1Click(); });
    connect(tray_->ShowWindow1, &QAction::triggered, this, &TAppForm::ShowWindow1Click);
    connect(tray_->StayonTop1, &QAction::triggered, this, &TAppForm::StayonTop1Click);
    connect(tray_->Testalert1, &QAction::triggered, this, [this] { engine_->Testalert1Click(); });
    connect(tray_->Help1, &QAction::triggered, this, &TAppForm::Help1Click);
    connect(tray_->UpdateNotifications1, &QAction::triggered, this,
            &TAppForm::UpdateNotifications1Click);
    connect(tray_->SendFeedback1, &QAction::triggered, this, &TAppForm::SendFeedback1Click);
    connect(tray_->Settings1, &QAction::triggered, this, &TAppForm::Settings1Click);
    connect(tray_->Language1, &QAction::triggered, this, &TAppForm::Language1Click);
    connect(tray_->About1, &QAction::triggered, this, &TAppForm::About1Click);
    connect(tray_->Exit1, &QAction::triggered, this, &TAppForm::Exit1Click);
    // Only a Trigger activation toggles the window; other activation reasons are ignored here.
    connect(&tray_->TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    TrayIcon1MouseDown();
            });
    tray_->TrayIcon1.show();
}

void TAppForm::SaatSifirla() {
    if (view_)
        view_->SaatSifirla(engine_->Minutes());
}

void TAppForm::SetLanguageFile(const QString& fileName) {
    settings_->WriteString(kSection, QStringLiteral("LanguageFile"), fileName);
}

void TAppForm::PlaySound2(const QString& MusicFile) {
    mp().play(MusicFile);
}

QString TAppForm::defaultSoundFile() const {
    return locations_.resourceFolder + QStringLiteral("/break.wav");
}

// Toggles the view: closes it when shown, otherwise shows it.
void TAppForm::TrayIcon1MouseDown() {
    if (!view_)
        return;
    if (view_->isShown())
        view_->closeWindow();
    else
        ShowWindow1Click();
}

void TAppForm::ShowWindow1Click() {
    if (view_)
        view_->showWindow();
}

// The resulting state is applied to the view, when there is one, and saved, so the menu, window
// and file agree.
void TAppForm::StayonTop1Click() {
    // The menu has already flipped the check mark when the user chose the item; start-up
    // calls this directly and flips it here.
    const bool on = sender() == tray_->StayonTop1 ? tray_->StayonTop1->isChecked()
                                                  : !tray_->StayonTop1->isChecked();
    tray_->StayonTop1->setChecked(on);
    if (view_)
        view_->setStayOnTop(on);
    settings_->WriteString(kSection, QStringLiteral("StayOnTop"),
                           on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

void TAppForm::UpdateNotifications1Click() {
    // The menu has already flipped the check mark when the user chose the item.
    QAction* item = tray_->UpdateNotifications1;
    const bool on = sender() == item ? item->isChecked() : !item->isChecked();
    item->setChecked(on);
    // checker_ exists only after the checker timer's first tick; before that, only the mark
    // changes.
    if (checker_)
        checker_->setShowUpdate(on);
}

void TAppForm::SendFeedback1Click() {
    if (!environment_.createFeedbackWindow)
        return;
    // A new window each time, freed when it closes: the next opening starts empty.
    const std::unique_ptr<QDialog> window = environment_.createFeedbackWindow(
        FeedbackInputs{ProductName(), titleText_, shortVersion_,
                       [this](const QString& text) { return Translate(text); }});
    window->exec();
}

void TAppForm::Settings1Click() {
    if (!environment_.createSettingsDialog)
        return;
    // A dialog freed after closing leaves a null pointer; pruning those keeps the list from
    // growing with each opening. Each click opens a further dialog rather than reusing one.
    std::erase_if(settingsDialogs_,
                  [](const QPointer<QDialog>& dialog) { return dialog.isNull(); });
    QDialog* dialog = environment_.createSettingsDialog(SettingsDialogServices{
        *settings_,
        *engine_,
        view_.get(),
        [this](const QString& text) { return Translate(text); },
        [this](const QString& file) { PlaySound2(file); },
        mp(),
        [this] { SaatSifirla(); },
        defaultSoundFile(),
        [this] { restartProgram(); },
    });
    settingsDialogs_.emplace_back(dialog);
    // Modeless: raising and activating bring the new dialog to the front.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// A modal window on the stack, freed when this handler returns.
void TAppForm::Language1Click() {
    TTranslateForm window(LanguageWindowServices{
        catalogue_,
        [this](const QString& fileName) { SetLanguageFile(fileName); },
        dataFolder_,
        environment_.executablePath,
        environment_.webHost,
        [this](const QUrl& url) { environment_.shell->openUrl(url); },
        [this](const QString& program, const QStringList& arguments, const QString& folder) {
            return environment_.shell->startDetached(program, arguments, folder);
        },
        [] { QCoreApplication::quit(); },
    });
    window.exec();
}

void TAppForm::About1Click() {
    if (!environment_.createAboutBox)
        return;
    const std::unique_ptr<QDialog> box = environment_.createAboutBox(AboutBoxServices{
        ProductName(),
        shortVersion_,
        environment_.webHost,
        locations_.resourceFolder + QStringLiteral("/license.txt"),
        [this](const QString& text) { return Translate(text); },
        [this](const QUrl& url) { environment_.shell->openUrl(url); },
    });
    box->exec();
}

void TAppForm::restartProgram() {
    // Whether or not the new copy starts, this one ends: the user asked for a fresh start.
    environment_.shell->startDetached(environment_.executablePath, {}, {});
    QCoreApplication::quit();
}

// Works in three stages: the first active tick creates and starts the checker, later ticks poll
// isDone, and once it is done the timer stops and the results are applied a single time.
void TAppForm::TimerCheckerTimer() {
    // A disabled timer ticks no more: the results are taken over once per run.
    if (!TimerChecker.isActive())
        return;
    if (!UpdateCheckStarted) {
        UpdateCheckStarted = true;
        checker_ = environment_.createUpdateChecker(UpdateCheckInputs{titleText_, shortVersion_});
        checker_->start();
        return;
    }
    if (!checker_->isDone())
        return;
    TimerChecker.stop();
    const CheckResults results = checker_->results();
    if (results.succeeded) {
        tray_->UpdateNotifications1->setEnabled(true);
        // A showUpdate of 0 clears the mark; any other value leaves it as it is.
        if (results.showUpdate == 0)
            tray_->UpdateNotifications1->setChecked(false);
    }
    // Kept in notice_, so the notice outlives this call.
    if (results.newVersionAvailable && environment_.createUpdateNotice) {
        notice_ = environment_.createUpdateNotice(UpdateNoticeServices{
            ProductName(), results.serverVersion, results.downloadUrl, environment_.webHost,
            [this](const QString& text) { return Translate(text); },
            [this](const QUrl& url) { environment_.shell->openUrl(url); }});
    }
}

void TAppForm::Help1Click() {
    environment_.shell->openUrl(onlineHelpAddress(environment_.webHost, ProductName()));
}

void TAppForm::Exit1Click() {
    log_->AddLog(QStringLiteral("Software terminated by user."));
    QCoreApplication::quit();
}

// Key state is reconciled before the engine's tick, each second.
void TAppForm::onTick() {
    environment_.probe->reconcileKeys();
    engine_->Timer1Timer();
}

// Polls once at once; when a key is still down, the 10 ms poll takes over until pollKeys sees no
// key held and stops it.
void TAppForm::onKeyPressed() {
    pollKeys();
    if (environment_.probe->anyKeyDown() && !TimerDetectKeyPress.isActive())
        TimerDetectKeyPress.start();
}

void TAppForm::pollKeys() {
    engine_->TimerDetectKeyPressTimer();
    if (!environment_.probe->anyKeyDown())
        TimerDetectKeyPress.stop();
}

// Here "active" means the one-second tick is running, which is also what isActive reports.
void TAppForm::setActive(bool active) {
    if (active)
        Timer1.start();
    else
        Timer1.stop();
}

bool TAppForm::isActive() const {
    return Timer1.isActive();
}

void TAppForm::setWorkText(const QString& text) {
    if (view_)
        view_->setWorkText(text);
}

void TAppForm::setIdleText(const QString& text) {
    if (view_)
        view_->setIdleText(text);
}

void TAppForm::setTrayHint(const QString& hint) {
    tray_->setHint(hint);
}

void TAppForm::showCountingEnabled(bool enabled) {
    tray_->Enable1->setChecked(enabled);
    tray_->showCountingEnabled(enabled);
    if (view_)
        view_->setCountingColours(enabled);
}

void TAppForm::showBreakAlert() {
    if (!environment_.createBreakAlert) {
        // Without a window to show (a test's start-up), the break is taken as taken at once.
        engine_->BreakAlertClosed();
        return;
    }
    const std::unique_ptr<BreakAlertView> alert = environment_.createBreakAlert(BreakAlertServices{
        *settings_,
        versionData_.ProductName,
        [this](const QString& text) { return Translate(text); },
        [this](const QString& message) { log_->AddLog(message); },
        [this] {
            playAlertSound(
                *settings_, defaultSoundFile(), [this](const QString& file) { PlaySound2(file); },
                mp());
        },
        mp(),
        [this] { alertIsMainWindow_ = false; },
        [this] {
            if (view_)
                view_->bringToFront();
        },
        [this] { engine_->BreakAlertClosed(); },
    });
    // Set only while the alert is up; a hook can clear it earlier.
    alertIsMainWindow_ = true;
    // Blocks until the alert closes; the engine hears of the close through the last hook.
    alert->showModal();
    // However the alert closed, the role must not stay with a window about to be freed.
    alertIsMainWindow_ = false;
}

} // namespace tessaro
