#include "app/BuildConfig.h"
#include "app/CommandLine.h"
#include "app/ControlBus.h"
#include "app/ControlBusService.h"
#include "app/ControlClient.h"
#include "app/HelperHistoryStore.h"
#include "app/MainController.h"
#include "app/TessaroApplication.h"
#include "history/SqliteHistoryStore.h"
#include "localisation/LanguageId.h"
#include "online/CheckStateFile.h"
#include "online/FeedbackWindow.h"
#include "online/SystemDescription.h"
#include "online/UpdateCheckThread.h"
#include "online/UpdateNotice.h"
#include "platform/BreakHoldProbe.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/PlatformFactory.h"
#include "platform/desktop/SystemTray.h"
#include "platform/HelperProcess.h"
#include "platform/InputProbeOnFirstUse.h"
#include "platform/Paths.h"
#include "platform/RunLock.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowSystem.h"
#include "statistics/StatisticsModule.h"
#include "windows/AboutBox.h"
#include "windows/BreakAlertWindow.h"
#include "windows/SettingsDialog.h"
#include "windows/TimeLeftWindow.h"
#include "windows/UnaskedWindowFocus.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <QApplication>
#include <QDateTime>
#include <QLibrary>
#include <QMessageBox>
#include <QTimer>
#include <set>
#include <stdexcept>

using namespace tessaro;

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = CommandLine::parse(arguments);
    if (commandLine.action() != CommandLine::Action::run)
        return runCommandLine(commandLine, argc, argv, [](const QString& fileName) {
            return std::unique_ptr<HistoryStore>(
                std::make_unique<SqliteHistoryStore>(fileName, SqliteHistoryStore::Options{}));
        });

    // Fonts take longer than anything else the first window needs; a second core gets them
    // ready while the first connects to the display and the buses and builds the window.
    platform::DesignFontLoader designFonts;
    const VersionRecord version = readVersionRecord();
    // Held for the whole run so that others can see a copy is running; a second copy is
    // welcome to start all the same.
    const platform::RunLock runLock(version.companyName + u'_' + version.productName);

    platform::selectQtPlatform();
    TessaroApplication app(argc, argv);
    controlbus::registerBusTypes();
    TessaroApplication::setApplicationName(QStringLiteral("Tessaro"));
    TessaroApplication::setOrganizationName(version.companyName);
    // Lets the desktop match our windows to the menu entry and its icon.
    TessaroApplication::setDesktopFileName(QString::fromUtf8(build::kApplicationId));
    TessaroApplication::setQuitOnLastWindowClosed(false);
    // A logout, `kill` or Ctrl+C ends the program the way Exit does, minus Exit's line in the
    // log, which says the user chose it from the menu.
    platform::TerminationSignals termination;
    QObject::connect(&termination, &platform::TerminationSignals::terminationRequested,
                     [] { QCoreApplication::quit(); });
    designFonts.loadInBackground({TimeLeftWindow::captionFont()});

    try {
        // Named from /proc/self/exe, so that a folder whose name is not UTF-8 is still this
        // folder; without it there are no shipped files and no safe place to write.
        const QString executableFolder = platform::executableFolder();
        if (executableFolder.isEmpty())
            throw std::runtime_error("The program cannot find its own folder: /proc/self/exe "
                                     "cannot be read.");
        StartupEnvironment environment{
            locateApp(executableFolder, QString::fromUtf8(build::kDataFolderFromBinary)),
            platform::perUserConfigFolder(),
            std::make_unique<platform::InputProbeOnFirstUse>(&platform::createInputProbe),
            platform::createPowerEvents(),
            platform::createShell(),
            [] { return QDateTime::currentDateTime(); },
            QLocale::system(),
            userInterfaceLanguageId(),
            [&designFonts](TimeLeftServices services) -> std::unique_ptr<TimeLeftView> {
                auto window = std::make_unique<TimeLeftWindow>(std::move(services), nullptr,
                                                               platform::createWindowManager());
                // Its captions are measured next.
                designFonts.wait();
                return window;
            },
            QString::fromUtf8(build::kWebHost),
            platform::createSoundPlayer(),
            [](BreakAlertServices services) -> std::unique_ptr<BreakAlertView> {
                return std::make_unique<BreakAlertWindow>(std::move(services),
                                                          platform::createWindowManager());
            },
            [&version](UpdateCheckInputs inputs) -> std::unique_ptr<UpdateChecker> {
                UpdateCheckSetup setup{
                    checkStateFilePath(version.companyName, version.productName),
                    QString::fromUtf8(build::kWebHost),
                    PostOptions{},
                    [] {
                        return QLocale::system().toString(QDate::currentDate(),
                                                          QLocale::ShortFormat);
                    },
                    currentOsDescription(),
                    localeTag(QLocale::system()),
                };
                return std::make_unique<UpdateCheckThread>(std::move(inputs), std::move(setup));
            },
            [](UpdateNoticeServices services) -> std::unique_ptr<QWidget> {
                auto notice = std::make_unique<UpdateNotice>(std::move(services));
                UnaskedWindowFocus::attach(notice.get(), platform::createWindowManager());
                return notice;
            },
            [](FeedbackInputs inputs) -> std::unique_ptr<QDialog> {
                return std::make_unique<FeedbackWindow>(FeedbackServices{
                    inputs.productName, inputs.titleText, inputs.shortVersion,
                    QString::fromUtf8(build::kWebHost), PostOptions{}, inputs.translate,
                    [](QWidget* parent, const QString& caption, const QString& text, bool error) {
                        QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information,
                                        caption, text, QMessageBox::Ok, parent);
                        box.exec();
                    },
                    [] { QApplication::beep(); }});
            },
            [](SettingsDialogServices services) -> QDialog* {
                return new SettingsDialog(std::move(services));
            },
            [](AboutBoxServices services) -> std::unique_ptr<QDialog> {
                return std::make_unique<AboutBox>(std::move(services));
            },
            platform::executableFile(),
        };
        environment.createStatisticsWindow = [](StatisticsWindowServices services) -> QWidget* {
            // Loaded once, on first use, and kept for the rest of the run.
            static QLibrary module(
                platform::moduleFile(QString::fromLatin1(kStatisticsModuleFile)));
            const auto create =
                reinterpret_cast<StatisticsModuleEntry>(module.resolve(kStatisticsModuleEntry));
            if (!create) {
                QMessageBox::warning(nullptr, QCoreApplication::applicationName(),
                                     services.overview.translate(QStringLiteral(
                                         "The Statistics window cannot be opened:")) +
                                         u'\n' + module.errorString());
                return nullptr;
            }
            return create(&services);
        };
        environment.trayAvailable = &platform::systemTrayPresent;
        environment.trayMenuRequests = platform::createTrayMenuRequests();
        environment.leaveFocusWhenShown = [](QWidget* window) {
            UnaskedWindowFocus::attach(window, platform::createWindowManager());
        };
        // The warning before a break, as the desktop shows its notifications.
        const std::unique_ptr<platform::DesktopNotifier> notifier =
            platform::createDesktopNotifier(QString::fromUtf8(build::kApplicationId));
        environment.notify = [&notifier](const QString& title, const QString& text,
                                         const QList<std::pair<QString, QString>>& actions,
                                         std::function<void(const QString&)> onAction) {
            QList<platform::NotificationAction> offered;
            for (const auto& [id, label] : actions)
                offered.append({id, label});
            // Until the break comes: at most the longest warning and a little more.
            return notifier->notify(title, text, QStringLiteral("appointment-soon"), offered,
                                    std::chrono::seconds(150), std::move(onAction));
        };
        environment.withdrawNotification = [&notifier] { notifier->withdraw(); };
        // What holds a break: read only when one falls due, then while it waits.
        const std::unique_ptr<platform::BreakHoldProbe> holdProbe =
            platform::createBreakHoldProbe();
        environment.readHoldSignals = [&holdProbe](const BreakSettings& which,
                                                   std::function<void(QStringList)> done) {
            std::set<platform::HoldSource> sources;
            if (which.holdForDoNotDisturb)
                sources.insert(platform::HoldSource::doNotDisturb);
            if (which.holdForFullScreen)
                sources.insert(platform::HoldSource::fullScreen);
            if (which.holdForMediaCapture)
                sources.insert(platform::HoldSource::mediaCapture);
            holdProbe->read(sources, [done = std::move(done)](platform::HoldReading reading) {
                QStringList reasons;
                for (const platform::HoldReason reason : reading.active)
                    reasons.append(platform::holdReasonName(reason));
                done(reasons);
            });
        };
        environment.holdSourcesReadable = [&holdProbe] {
            return SettingsDialogServices::HoldSourcesReadable{
                holdProbe->canRead(platform::HoldSource::doNotDisturb),
                holdProbe->canRead(platform::HoldSource::fullScreen),
                holdProbe->canRead(platform::HoldSource::mediaCapture)};
        };
        // Written by the helper program; read here only for the statistics.
        environment.openHistory = [](const QString& fileName,
                                     std::function<void(const QString&)> reportProblem) {
            return std::unique_ptr<HistoryStore>(
                std::make_unique<HelperHistoryStore>(HelperHistoryStore::Options{
                    platform::helperProgram(), fileName, reportProblem, [fileName, reportProblem] {
                        SqliteHistoryStore::Options options;
                        options.reportProblem = reportProblem;
                        return std::unique_ptr<HistoryStore>(
                            std::make_unique<SqliteHistoryStore>(fileName, std::move(options)));
                    }}));
        };
        const std::unique_ptr<QObject> askedWindowFocus = platform::createAskedWindowFocus();
        if (askedWindowFocus)
            app.installEventFilter(askedWindowFocus.get());
        MainController mainController(std::move(environment));
        ControlBusService controlBus(mainController, QDBusConnection::sessionBus());
        // Asking the bus for the name waits for its answer; the window need not wait for it.
        QTimer::singleShot(0, &controlBus, &ControlBusService::publish);
        const int exitCode = TessaroApplication::exec();
        if (mainController.isUpdateCheckRunning()) {
            // The check's thread may still be waiting for the server, and an orderly exit would
            // destroy what it uses under it. Nothing is left to save: settings and log are
            // written whole at every change.
            std::fflush(nullptr);
            std::_Exit(exitCode);
        }
        return exitCode;
    } catch (const std::exception& error) {
        designFonts.wait();
        TessaroApplication::showError(QString::fromUtf8(error.what()));
        return 1;
    }
}
