#include "app/MainController.h"

#include "core/AlertSound.h"
#include "localisation/LanguageWindow.h"
#include "platform/Paths.h"
#include "ui/TrayImages.h"

#include <algorithm>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QUrl>
#include <QWindow>

namespace tessaro {

namespace {

constexpr qint64 kDefaultMinutes = 20;
constexpr qint64 kDefaultIdleMinutes = 3;
const QString kSection = QStringLiteral("Settings");
constexpr int kTrayWatchInterval = 5000;

bool settingIsExactly(const IniFile& settings, const QString& key, const QString& value) {
    return settings.valueExists(kSection, key) &&
           settings.readString(kSection, key, QString()) == value;
}

// The sizes title bars, taskbars and window switchers ask for.
QIcon bellWindowIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(drawTrayImage(TrayImage::bell, size)));
    return icon;
}

// A message in a window of its own. The program starts at login, often while the user is already
// typing: the window must leave the keyboard where it is.
QMessageBox* makeNoticeWindow(const QString& title, const QString& text,
                              const std::function<void(QWidget*)>& leaveFocusWhenShown) {
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setModal(false);
    // An address or a path in the text is there to be copied.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (leaveFocusWhenShown)
        leaveFocusWhenShown(box);
    return box;
}

void showNoticeWindow(const QString& title, const QString& text,
                      const std::function<void(QWidget*)>& leaveFocusWhenShown) {
    makeNoticeWindow(title, text, leaveFocusWhenShown)->show();
}

// A window the user opens comes up centred on the monitor they work on, the one holding the
// pointer (which is where they clicked the menu), not on the primary one.
void centreOnPointersMonitor(QWidget* window) {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    window->move(screen->availableGeometry().center() -
                 QPoint(size.width() / 2, size.height() / 2));
}

} // namespace

qint64 readWorkMinutes(const IniFile& settings) {
    const qint64 minutes =
        settings.readInteger(kSection, QStringLiteral("Minutes"), kDefaultMinutes);
    // A period of zero or less would reopen the alert the moment it closes, for ever.
    return minutes >= 1 ? minutes : kDefaultMinutes;
}

qint64 readIdleMinutes(const IniFile& settings) {
    return settings.readInteger(kSection, QStringLiteral("IdleMinutes"), kDefaultIdleMinutes);
}

QUrl onlineHelpAddress(const QString& webHost, const QString& productName) {
    QString page = productName.toLower();
    page.replace(u' ', u'-');
    return QUrl(QStringLiteral("http://") + webHost + QStringLiteral("/help/") + page + u'/');
}

MainController::MainController(StartupEnvironment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {
    startUp();
}

MainController::~MainController() {
    // The dialogs use what this controller owns; they go first.
    for (const QPointer<QDialog>& dialog : settingsDialogs_)
        delete dialog.data();
    delete statisticsWindow_.data();
}

void MainController::startUp() {
    versionRecord_ = readVersionRecord();
    shortVersion_ = formatShortVersion(executableFileVersion());
    titleText_ = versionRecord_.companyName + QStringLiteral(" - ") + versionRecord_.productName;
    setObjectName(titleText_);

    createTray();
    environment_.shell->whenUnopened([this](const QUrl& url) { tellUnopened(url); });

    locations_ = environment_.locations;
    dataFolder_ = chooseDataFolder(locations_, environment_.perUserBase, versionRecord_.companyName,
                                   versionRecord_.productName, platform::isFolderWritable);

    // Its first line waits until the window and the tray icon are up: see finishStartUp().
    log_ = std::make_unique<EventLog>(dataFolder_ + versionRecord_.productName +
                                          QStringLiteral(".log"),
                                      environment_.locale, environment_.clock);

    settings_ = std::make_unique<IniFile>(dataFolder_ + QStringLiteral("settings.ini"));

    engine_ = std::make_unique<WorkIdleEngine>(
        WorkIdleEngine::Collaborators{*environment_.probe, *settings_, *log_, *this, *this},
        versionRecord_.productName, [this](const QString& text) { return translate(text); });
    openHistory();
    engine_->setWorkMinutes(readWorkMinutes(*settings_));
    engine_->setIdleMinutes(readIdleMinutes(*settings_));
    breakFlow_ = std::make_unique<BreakFlow>(BreakFlowServices{
        *engine_,
        *settings_,
        *log_,
        environment_.clock,
        [this](const QString& text) { return translate(text); },
        environment_.readHoldSignals,
        [this](const QString& text, bool postponeOffered) {
            showBreakWarning(text, postponeOffered);
        },
        [this] {
            if (environment_.withdrawNotification)
                environment_.withdrawNotification();
        },
        [this] { showBreakFlowState(); },
        recorder_.get(),
    });

    // Before the window: making it waits for the fonts, and the language needs none.
    catalogue_.loadLanguage(
        locations_.resourceFolder + QStringLiteral("/Languages"),
        settings_->readString(kSection, QStringLiteral("LanguageFile"), QString()),
        environment_.uiLanguageId);
    tray_->translateCaptions([this](const QString& text) { return translate(text); });

    if (environment_.createTimeLeftView) {
        TimeLeftHooks hooks{
            [this](QPoint at) { tray_->popupAt(at); },
            [this](const QString& title, const QString& text) { tray_->showMessage(title, text); },
            [] { QCoreApplication::quit(); },
        };
        view_ = environment_.createTimeLeftView(
            TimeLeftServices{*settings_, versionRecord_.productName, titleText_, std::move(hooks)});
    }
    engine_->setRemainingWorkSeconds(engine_->workMinutes() * 60);
    shownRemainingWorkSeconds_ = engine_->remainingWorkSeconds();

    if (view_) {
        view_->setCaptions(translate(QStringLiteral("Next Rest:")),
                           translate(QStringLiteral("Idle Time:")));
        view_->setScreenSnap(
            settingIsExactly(*settings_, QStringLiteral("ScreenSnap"), QStringLiteral("ON")));
    }
    if (settingIsExactly(*settings_, QStringLiteral("StayOnTop"), QStringLiteral("ON")))
        toggleStayOnTop();
    if (view_) {
        view_->restorePlacement(engine_->workMinutes());
        tellTimeLeftInWords();
        view_->showWindow();
    }
    // Asking whether a panel shows the icon waits for the session bus, so the window is shown
    // as it is where there is one, the usual case, and is put into the taskbar a moment later
    // where there is none. The icon is made only for a tray that is there: the toolkit picks
    // the kind of icon it makes once, and would keep one no panel that comes later can show.
    // Shown once its menu is translated, so the panel never sees the English captions.
    const bool trayShown = trayAvailable();
    if (trayShown)
        tray_->show();
    if (view_)
        view_->setTrayAvailable(trayShown);
    watchForTray(trayShown);

    engine_->captureCursor();

    tickTimer_.setInterval(1000);
    connect(&tickTimer_, &QTimer::timeout, this, &MainController::onTick);
    tickTimer_.start();
    // A pause or working hours may switch counting off from the start.
    breakFlow_->applySettings();
    environment_.probe->countButtons(breakFlow_->settings().countClicksAndWheel);

    if (environment_.createUpdateChecker) {
        updateCheckTimer_.setInterval(1000);
        connect(&updateCheckTimer_, &QTimer::timeout, this, &MainController::pollUpdateCheck);
        updateCheckTimer_.start();
    }

    // Queued before anything else can reach the event loop, so nothing is logged before the
    // start.
    QTimer::singleShot(0, this, &MainController::finishStartUp);
}

void MainController::finishStartUp() {
    // What the window and the tray icon need not wait for: each costs a wait for the disk, the
    // system bus or the drawing of six bells, and the user sees the first window that much
    // sooner. The log's line keeps the time it is written at, a moment after the start.
    log_->addLog(QStringLiteral("Software started."));
    // Every window carries the bell in its title bar, the taskbar and the window switcher.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setWindowIcon(bellWindowIcon());
    environment_.powerEvents->setHandler([this](platform::PowerEvent event) {
        engine_->onPowerEvent(event);
        if (event == platform::PowerEvent::Resumed)
            breakFlow_->resumed();
    });
    tellIfActivityUnseen();
    pruneHistory();
}

void MainController::openHistory() {
    if (!environment_.openHistory)
        return;
    history_ =
        environment_.openHistory(dataFolder_ + QStringLiteral("history.sqlite"),
                                 [this](const QString& problem) { reportHistoryProblem(problem); });
    if (!history_)
        return;
    recorder_ = std::make_unique<HistoryRecorder>(*history_, environment_.clock);
    engine_->setHistory(recorder_.get());
    // Quitting by the menu, a logout or a signal: the open period ends with the program.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (recorder_)
            recorder_->exiting();
        // The last rows are written before the program ends; a stuck disk costs a moment only.
        history_->finishWriting(std::chrono::seconds(3));
    });
}

void MainController::reportHistoryProblem(const QString& problem) {
    log_->addLog(problem);
    // Once per problem: the store says it again only after writing has worked in between.
    // Without a tray the log has it.
    if (trayAvailable())
        showBalloon(translate(QStringLiteral("The history of your breaks cannot be saved:")) +
                    u'\n' + problem);
}

int MainController::historyKeepDays() const {
    return readHistoryKeepDays(*settings_);
}

void MainController::pruneHistory() {
    const int days = historyKeepDays();
    // A first start has nothing to forget, and need not make the file for it.
    if (!history_ || days <= 0 ||
        !QFileInfo::exists(dataFolder_ + QStringLiteral("history.sqlite")))
        return;
    const QDateTime now = environment_.clock();
    history_->removeEndedBefore(now.date().addDays(-days).startOfDay());
}

void MainController::recordAlertClosed() {
    if (!recorder_)
        return;
    const qint64 open = alertOpenedAt_.isValid()
                            ? std::max<qint64>(0, alertOpenedAt_.secsTo(environment_.clock()))
                            : 0;
    recorder_->alertClosed(openAlert_ && openAlert_->wasIgnored()
                               ? HistoryRecorder::AlertClose::ignoredThenStartWorking
                               : HistoryRecorder::AlertClose::startWorking,
                           open);
}

void MainController::createTray() {
    tray_ = std::make_unique<TrayMenu>(environment_.trayMenuRequests.get());
    tray_->setHint(QCoreApplication::applicationName());
    connect(tray_->enableItem, &QAction::triggered, this,
            [this] { breakFlow_->userSwitchedCounting(!engine_->isEnabled()); });
    connect(tray_->resetWorkTimeItem, &QAction::triggered, this, [this] {
        // Starting work again ends a pause, as switching counting on does.
        if (!engine_->isEnabled())
            breakFlow_->userSwitchedCounting(true);
        engine_->resetWorkTime();
    });
    connectBreakFlowMenu();
    connect(tray_->showWindowItem, &QAction::triggered, this, &MainController::showWindow);
    connect(tray_->stayOnTopItem, &QAction::triggered, this, &MainController::toggleStayOnTop);
    connect(tray_->testAlertItem, &QAction::triggered, this, [this] { engine_->testAlert(); });
    connect(tray_->helpItem, &QAction::triggered, this, &MainController::openOnlineHelp);
    connect(tray_->updateNotificationsItem, &QAction::triggered, this,
            &MainController::toggleUpdateNotifications);
    connect(tray_->sendFeedbackItem, &QAction::triggered, this, &MainController::sendFeedback);
    connect(tray_->settingsItem, &QAction::triggered, this, &MainController::openSettings);
    connect(tray_->statisticsItem, &QAction::triggered, this, &MainController::showStatistics);
    connect(tray_->languageItem, &QAction::triggered, this, &MainController::chooseLanguage);
    connect(tray_->aboutItem, &QAction::triggered, this, &MainController::showAbout);
    connect(tray_->exitItem, &QAction::triggered, this, &MainController::exitProgram);
    connect(tray_.get(), &TrayMenu::clicked, this, &MainController::toggleWindow);
}

bool MainController::trayAvailable() const {
    return environment_.trayAvailable ? environment_.trayAvailable()
                                      : QSystemTrayIcon::isSystemTrayAvailable();
}

void MainController::watchForTray(bool trayShown) {
    if (trayShown)
        return;
    if (!toldNoTray_) {
        toldNoTray_ = true;
        const QString text = translate(QStringLiteral(
            "No system tray was found on this desktop. The window stays in the taskbar: its "
            "close button minimises it, and its right mouse button opens the menu."));
        if (environment_.tellNoTray)
            environment_.tellNoTray(text);
        else
            showNoticeWindow(titleText_, text, environment_.leaveFocusWhenShown);
    }
    trayWatch_.setInterval(kTrayWatchInterval);
    connect(&trayWatch_, &QTimer::timeout, this, [this] {
        if (!trayAvailable())
            return;
        trayWatch_.stop();
        tray_->show();
        if (view_)
            view_->setTrayAvailable(true);
    });
    trayWatch_.start();
}

void MainController::prepareOpenedWindow(QWidget* window) const {
    centreOnPointersMonitor(window);
    // The break alert is modal and top-most: a window opened from the tray while it is open
    // would come up hidden under it and, blocked by it, could not even be closed. Made the
    // alert's own, it comes above the alert and takes input.
    QWidget* alert = alertIsMainWindow_ ? QApplication::activeModalWidget() : nullptr;
    if (alert && alert != window && alert->windowHandle()) {
        window->winId();
        if (QWindow* handle = window->windowHandle())
            handle->setTransientParent(alert->windowHandle());
    }
}

void MainController::tellUnopened(const QUrl& url) {
    // The user asked for the page or file; where nothing opens it, they can still copy it.
    const QString text =
        url.isLocalFile()
            ? translate(QStringLiteral("No program on this desktop could open the file:")) +
                  QStringLiteral("\n\n") + QDir::toNativeSeparators(url.toLocalFile())
            : translate(QStringLiteral("No web browser could be opened. Copy this address into "
                                       "your browser:")) +
                  QStringLiteral("\n\n") + url.toString();
    if (environment_.showNotice) {
        environment_.showNotice(text);
        return;
    }
    // Asked for from a menu, perhaps while the break alert is open, which would hide it.
    QMessageBox* box = makeNoticeWindow(titleText_, text, environment_.leaveFocusWhenShown);
    prepareOpenedWindow(box);
    box->show();
}

void MainController::tellIfActivityUnseen() {
    // The probe is chosen once at start, so once per run is once here.
    if (environment_.probe->followsActivity())
        return;
    const QString text = translate(QStringLiteral(
        "This desktop does not let the program see your keyboard and mouse, so breaks cannot "
        "follow your activity: the work time counts down all the time, as if you were always "
        "working."));
    if (trayAvailable()) {
        showBalloon(text);
        return;
    }
    if (environment_.showNotice)
        environment_.showNotice(text);
    else
        showNoticeWindow(titleText_, text, environment_.leaveFocusWhenShown);
}

bool MainController::isDefaultAlertText(const QString& text) const {
    return catalogue_.isTranslationOf(QStringLiteral("BREAK TIME!"), text);
}

void MainController::resetDisplay() {
    shownRemainingWorkSeconds_ = engine_->workMinutes() * 60;
    if (view_)
        view_->resetDisplay(engine_->workMinutes());
}

void MainController::setLanguageFile(const QString& fileName) {
    settings_->writeString(kSection, QStringLiteral("LanguageFile"), fileName);
}

void MainController::playSound(const QString& soundFile) {
    soundPlayer().play(soundFile);
}

QString MainController::defaultSoundFile() const {
    return locations_.resourceFolder + QStringLiteral("/break.wav");
}

void MainController::toggleWindow() {
    if (!view_)
        return;
    if (view_->isShown())
        view_->closeWindow();
    else
        showWindow();
}

void MainController::showWindow() {
    if (view_)
        view_->showWindow();
}

void MainController::toggleStayOnTop() {
    // The menu has already flipped the check mark when the user chose the item; start-up
    // calls this directly and flips it here.
    const bool on = sender() == tray_->stayOnTopItem ? tray_->stayOnTopItem->isChecked()
                                                     : !tray_->stayOnTopItem->isChecked();
    tray_->stayOnTopItem->setChecked(on);
    if (view_)
        view_->setStayOnTop(on);
    settings_->writeString(kSection, QStringLiteral("StayOnTop"),
                           on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

void MainController::toggleUpdateNotifications() {
    // The menu has already flipped the check mark when the user chose the item.
    QAction* item = tray_->updateNotificationsItem;
    const bool on = sender() == item ? item->isChecked() : !item->isChecked();
    item->setChecked(on);
    if (checker_)
        checker_->setShowUpdate(on);
}

void MainController::sendFeedback() {
    if (!environment_.createFeedbackWindow)
        return;
    // A new window each time, freed when it closes: the next opening starts empty.
    const std::unique_ptr<QDialog> window = environment_.createFeedbackWindow(
        FeedbackInputs{productName(), titleText_, shortVersion_,
                       [this](const QString& text) { return translate(text); }});
    prepareOpenedWindow(window.get());
    window->exec();
}

void MainController::openSettings() {
    if (!environment_.createSettingsDialog)
        return;
    std::erase_if(settingsDialogs_,
                  [](const QPointer<QDialog>& dialog) { return dialog.isNull(); });
    QDialog* dialog = environment_.createSettingsDialog(SettingsDialogServices{
        *settings_,
        *engine_,
        view_.get(),
        [this](const QString& text) { return translate(text); },
        [this](const QString& file) { playSound(file); },
        soundPlayer(),
        [this] { resetDisplay(); },
        defaultSoundFile(),
        [this] { restartProgram(); },
        [this](const QString& text) { return isDefaultAlertText(text); },
        environment_.holdSourcesReadable ? environment_.holdSourcesReadable()
                                         : SettingsDialogServices::HoldSourcesReadable{},
        [this] {
            breakFlow_->applySettings();
            environment_.probe->countButtons(breakFlow_->settings().countClicksAndWheel);
        },
    });
    settingsDialogs_.emplace_back(dialog);
    prepareOpenedWindow(dialog);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void MainController::showStatistics() {
    if (!statisticsWindow_ && environment_.createStatisticsWindow) {
        if (!statisticsOverview_)
            statisticsOverview_ = std::make_unique<StatisticsOverview>(StatisticsOverview::Services{
                history_.get(),
                *settings_,
                environment_.clock,
                [this] { return readIdleMinutes(*settings_) * 60; },
                [this] {
                    return recorder_ ? recorder_->periodStartedAt() : std::optional<QDateTime>();
                },
                [this](const QString& text) { return translate(text); },
                environment_.locale,
            });
        statisticsWindow_ =
            environment_.createStatisticsWindow(StatisticsWindowServices{*statisticsOverview_});
        if (!statisticsWindow_)
            return;
        prepareOpenedWindow(statisticsWindow_);
    }
    if (!statisticsWindow_)
        return;
    statisticsWindow_->show();
    statisticsWindow_->raise();
    statisticsWindow_->activateWindow();
}

void MainController::chooseLanguage() {
    LanguageWindow window(LanguageWindowServices{
        catalogue_,
        [this](const QString& fileName) { setLanguageFile(fileName); },
        dataFolder_,
        environment_.executablePath,
        environment_.webHost,
        [this](const QUrl& url) { environment_.shell->openUrl(url); },
        [this](const QString& program, const QStringList& arguments, const QString& folder) {
            return environment_.shell->startDetached(program, arguments, folder);
        },
        [] { QCoreApplication::quit(); },
    });
    prepareOpenedWindow(&window);
    window.exec();
}

void MainController::showAbout() {
    if (!environment_.createAboutBox)
        return;
    const std::unique_ptr<QDialog> box = environment_.createAboutBox(AboutBoxServices{
        productName(),
        shortVersion_,
        environment_.webHost,
        locations_.resourceFolder + QStringLiteral("/license.txt"),
        [this](const QString& text) { return translate(text); },
        [this](const QUrl& url) { environment_.shell->openUrl(url); },
    });
    prepareOpenedWindow(box.get());
    box->exec();
}

ControlState MainController::controlState() const {
    ControlState state{shownRemainingWorkSeconds_, engine_->idleSeconds(), engine_->isEnabled(),
                       engine_->isAlertOpen()};
    // As settings.ini keeps them: local time with its offset from UTC.
    const auto iso = savedMomentText;
    state.pausedUntil = iso(breakFlow_->pausedUntil());
    state.outsideHours = breakFlow_->outsideHours();
    state.countingResumesAt = iso(breakFlow_->countingResumesAt());
    state.breakWaiting = engine_->isBreakWaiting();
    state.heldBy = breakFlow_->heldBy();
    state.breaksHeldUntil = iso(breakFlow_->heldUntil());
    return state;
}

bool MainController::resetWorkTime() {
    if (engine_->isAlertOpen())
        return false;
    if (!engine_->isEnabled())
        breakFlow_->userSwitchedCounting(true);
    engine_->resetWorkTime();
    return true;
}

void MainController::pauseCounting() {
    if (engine_->isEnabled())
        breakFlow_->userSwitchedCounting(false);
}

bool MainController::resumeCounting() {
    if (engine_->isAlertOpen())
        return false;
    breakFlow_->userSwitchedCounting(true);
    return true;
}

bool MainController::postponeBreak(std::optional<qint64> seconds) {
    if (!breakFlow_->mayPostpone())
        return false;
    if (openAlert_) {
        // The alert closes as its own Postpone closes it, and says so on its way out.
        postponeFromOutsideSeconds_ = seconds;
        openAlert_->postponeFromOutside();
        return true;
    }
    return breakFlow_->postpone(seconds);
}

void MainController::connectBreakFlowMenu() {
    const auto pauseFor = [this](qint64 seconds) {
        return [this, seconds] { breakFlow_->pauseFor(seconds); };
    };
    connect(tray_->pause30MinutesItem, &QAction::triggered, this, pauseFor(30 * 60));
    connect(tray_->pause1HourItem, &QAction::triggered, this, pauseFor(60 * 60));
    connect(tray_->pause2HoursItem, &QAction::triggered, this, pauseFor(2 * 60 * 60));
    connect(tray_->pauseUntilTomorrowItem, &QAction::triggered, this,
            [this] { breakFlow_->pauseUntilTomorrow(); });
    const auto holdFor = [this](qint64 seconds) {
        return [this, seconds] { breakFlow_->holdFor(seconds); };
    };
    connect(tray_->hold30MinutesItem, &QAction::triggered, this, holdFor(30 * 60));
    connect(tray_->hold1HourItem, &QAction::triggered, this, holdFor(60 * 60));
    connect(tray_->hold2HoursItem, &QAction::triggered, this, holdFor(2 * 60 * 60));
    connect(tray_->endHoldItem, &QAction::triggered, this, [this] { breakFlow_->endHold(); });
    connect(tray_->postponeItem, &QAction::triggered, this, [this] { postponeBreak(); });
}

QString MainController::holdReasonsText(const QStringList& reasons) const {
    QStringList words;
    for (const QString& reason : reasons)
        words.append(translate(holdReasonCaption(reason)));
    return words.join(QStringLiteral(", "));
}

void MainController::showBreakFlowState() {
    if (!breakFlow_ || !tray_)
        return;
    const std::optional<QDateTime> resumes = breakFlow_->countingResumesAt();
    const std::optional<QDateTime> paused = breakFlow_->pausedUntil();
    tray_->pauseStateItem->setVisible(resumes.has_value());
    if (resumes) {
        const QString until = breakFlow_->shortMoment(*resumes);
        const QString state =
            paused ? fillPlaceholders(translate(QStringLiteral("Paused until %s")), {until})
                   : fillPlaceholders(translate(QStringLiteral("Outside working hours until %s")),
                                      {until});
        tray_->pauseStateItem->setText(state);
        tray_->setHint(productName() + u'\r' + state);
        if (view_)
            view_->setRestNote(state);
    } else if (view_) {
        view_->setRestNote(QString());
    }
    const std::optional<QDateTime> held = breakFlow_->heldUntil();
    tray_->holdStateItem->setVisible(held.has_value());
    tray_->endHoldItem->setVisible(held.has_value());
    if (held) {
        tray_->holdStateItem->setText(fillPlaceholders(
            translate(QStringLiteral("Breaks held until %s")), {breakFlow_->shortMoment(*held)}));
    }
    if (breakFlow_->breakWaiting()) {
        const QStringList reasons = breakFlow_->heldBy();
        const QString state =
            reasons.isEmpty()
                ? translate(QStringLiteral("Break due, waiting for a pause in typing"))
                : fillPlaceholders(translate(QStringLiteral("Break due, held by %s")),
                                   {holdReasonsText(reasons)});
        tray_->setHint(productName() + u'\r' + state);
    }
    const BreakSettings& rules = breakFlow_->settings();
    tray_->postponeItem->setVisible(alertIsMainWindow_ && rules.offerPostpone);
    tray_->postponeItem->setEnabled(breakFlow_->mayPostpone());
    tray_->postponeItem->setText(fillPlaceholders(translate(QStringLiteral("Postpone %s min")),
                                                  {QString::number(rules.postponeMinutes)}));
    // Counting on and off and the alert say so themselves; this is for the rest.
    ControlState flow = controlState();
    flow.remainingWorkSeconds = 0;
    flow.idleSeconds = 0;
    flow.countingEnabled = true;
    flow.breakOpen = false;
    if (flow == shownFlowState_)
        return;
    shownFlowState_ = flow;
    Q_EMIT controlStateChanged();
}

void MainController::showBreakWarning(const QString& text, bool postponeOffered) {
    QList<std::pair<QString, QString>> actions;
    if (postponeOffered) {
        actions.append(
            {QStringLiteral("postpone"),
             fillPlaceholders(translate(QStringLiteral("Postpone %s min")),
                              {QString::number(breakFlow_->settings().postponeMinutes)})});
    }
    actions.append({QStringLiteral("start"), translate(QStringLiteral("Start Now"))});
    const auto onAction = [this](const QString& action) {
        if (action == u"postpone")
            postponeBreak();
        else if (action == u"start")
            takeBreak();
    };
    if (environment_.notify && environment_.notify(productName(), text, actions, onAction))
        return;
    showBalloon(text);
}

void MainController::showBalloon(const QString& text) {
    if (environment_.showBalloon)
        environment_.showBalloon(titleText_, text);
    else
        tray_->showMessage(titleText_, text);
}

void MainController::warnBreakSoon(qint64 secondsLeft) {
    breakFlow_->warnBreakSoon(secondsLeft);
}

void MainController::breakFallsDue() {
    breakFlow_->breakFallsDue();
}

void MainController::breakWaitChanged() {
    breakFlow_->breakWaitChanged();
}

bool MainController::takeBreak() {
    if (engine_->isAlertOpen())
        return false;
    // The user asked for the break by name, so the idle rule, which restarts the period at the
    // next tick when nobody has been at the keyboard, must not swallow it. The alert opens from
    // the event loop: it is modal, and the caller (a bus call) gets its answer first.
    QTimer::singleShot(0, this, [this] { engine_->openBreakAlertNow(); });
    return true;
}

void MainController::restartProgram() {
    // Whether or not the new copy starts, this one ends: the user asked for a fresh start.
    environment_.shell->startDetached(environment_.executablePath, {}, {});
    QCoreApplication::quit();
}

void MainController::pollUpdateCheck() {
    // A disabled timer ticks no more: the results are taken over once per run.
    if (!updateCheckTimer_.isActive())
        return;
    if (!updateCheckStarted_) {
        updateCheckStarted_ = true;
        checker_ = environment_.createUpdateChecker(UpdateCheckInputs{titleText_, shortVersion_});
        checker_->start();
        return;
    }
    if (!checker_->isDone())
        return;
    updateCheckTimer_.stop();
    const CheckResults results = checker_->results();
    // The switch is the user's, whatever the server did: a check that got no reply (no
    // network, a server that is down) still leaves it to be changed for the next start.
    if (results.succeeded || results.switchUsable) {
        tray_->updateNotificationsItem->setEnabled(true);
        if (results.showUpdate == 0)
            tray_->updateNotificationsItem->setChecked(false);
    }
    if (results.newVersionAvailable && environment_.createUpdateNotice) {
        notice_ = environment_.createUpdateNotice(UpdateNoticeServices{
            productName(), results.serverVersion, results.downloadUrl, environment_.webHost,
            [this](const QString& text) { return translate(text); },
            [this](const QUrl& url) { environment_.shell->openUrl(url); }});
    }
}

void MainController::openOnlineHelp() {
    environment_.shell->openUrl(onlineHelpAddress(environment_.webHost, productName()));
}

void MainController::exitProgram() {
    log_->addLog(QStringLiteral("Software terminated by user."));
    QCoreApplication::quit();
}

void MainController::onTick() {
    engine_->tick();
}

void MainController::setActive(bool active) {
    if (active)
        tickTimer_.start();
    else
        tickTimer_.stop();
}

bool MainController::isActive() const {
    return tickTimer_.isActive();
}

void MainController::setWorkText(const QString& text) {
    // The engine writes its read-outs at the end of a tick, with the count they show.
    shownRemainingWorkSeconds_ = engine_->remainingWorkSeconds();
    if (!view_)
        return;
    view_->setWorkText(text);
    tellTimeLeftInWords();
}

void MainController::tellTimeLeftInWords() {
    if (const std::optional<QString> words =
            spokenTimeLeft_.announcementFor(shownRemainingWorkSeconds_))
        view_->announceTimeLeft(*words);
}

void MainController::setIdleText(const QString& text) {
    if (view_)
        view_->setIdleText(text);
}

void MainController::setTrayHint(const QString& hint) {
    tray_->setHint(hint);
}

void MainController::showCountingEnabled(bool enabled) {
    tray_->enableItem->setChecked(enabled);
    tray_->showCountingEnabled(enabled);
    if (view_)
        view_->setCountingColours(enabled);
    Q_EMIT controlStateChanged();
}

void MainController::showBreakAlert() {
    if (!environment_.createBreakAlert) {
        // Without a window to show (a test's start-up), the break is taken as taken at once.
        recordAlertClosed();
        engine_->onBreakAlertClosed();
        return;
    }
    const std::unique_ptr<BreakAlertView> alert = environment_.createBreakAlert(BreakAlertServices{
        *settings_,
        versionRecord_.productName,
        [this](const QString& text) { return translate(text); },
        [this](const QString& message) { log_->addLog(message); },
        [this] {
            playAlertSound(
                *settings_, defaultSoundFile(), [this](const QString& file) { playSound(file); },
                soundPlayer());
        },
        soundPlayer(),
        [this] { alertIsMainWindow_ = false; },
        [this] {
            if (view_)
                view_->bringToFront();
        },
        [this] {
            recordAlertClosed();
            engine_->onBreakAlertClosed();
        },
        [this](const QString& text) { return isDefaultAlertText(text); },
        breakFlow_->settings().offerPostpone ? breakFlow_->settings().postponeMinutes : 0,
        [this] { return breakFlow_->mayPostpone(); },
        breakFlow_->postponeRefusal(),
        [this] {
            // By the minutes the command line asked for, where it asked, else the settings'.
            breakFlow_->postpone(std::exchange(postponeFromOutsideSeconds_, std::nullopt));
        },
    });
    alertIsMainWindow_ = true;
    openAlert_ = alert.get();
    alertOpenedAt_ = environment_.clock();
    showBreakFlowState();
    Q_EMIT controlStateChanged();
    alert->showModal();
    // However the alert closed, the role must not stay with a window about to be freed.
    openAlert_ = nullptr;
    alertIsMainWindow_ = false;
    showBreakFlowState();
    Q_EMIT controlStateChanged();
}

} // namespace tessaro
