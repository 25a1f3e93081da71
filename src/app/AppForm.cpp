#include "app/AppForm.h"

#include "platform/Paths.h"

#include <QCoreApplication>

namespace tessaro {

namespace {

constexpr qint64 kDefaultMinutes = 20;
constexpr qint64 kDefaultIdleMinutes = 3;
const QString kSection = QStringLiteral("Settings");

} // namespace

qint64 readWorkMinutes(const IniFile& settings) {
    const qint64 minutes =
        settings.ReadInteger(kSection, QStringLiteral("Minutes"), kDefaultMinutes);
    // A period of zero or less would reopen the alert the moment it closes, for ever.
    return minutes >= 1 ? minutes : kDefaultMinutes;
}

qint64 readIdleMinutes(const IniFile& settings) {
    return settings.ReadInteger(kSection, QStringLiteral("IdleMinutes"), kDefaultIdleMinutes);
}

TAppForm::TAppForm(StartupEnvironment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {
    FormCreate();
}

TAppForm::~TAppForm() = default;

void TAppForm::FormCreate() {
    versionData_ = ReadVersionData();
    shortVersion_ = formatShortVersion(executableFileVersion());
    titleText_ = versionData_.CompanyName + QStringLiteral(" - ") + versionData_.ProductName;
    setObjectName(titleText_);

    locations_ = environment_.locations;
    dataFolder_ = chooseDataFolder(locations_, environment_.perUserBase, versionData_.CompanyName,
                                   versionData_.ProductName, platform::isFolderWritable);

    log_ =
        std::make_unique<EventLog>(dataFolder_ + versionData_.ProductName + QStringLiteral(".log"),
                                   environment_.locale, environment_.clock);
    log_->load();
    log_->AddLog(QStringLiteral("Software started."));

    settings_ = std::make_unique<IniFile>(dataFolder_ + QStringLiteral("settings.ini"));

    engine_ = std::make_unique<WorkIdleEngine>(
        WorkIdleEngine::Collaborators{*environment_.probe, *settings_, *log_, *this, *this},
        versionData_.ProductName, [](const QString& text) { return text; });
    engine_->setMinutes(readWorkMinutes(*settings_));
    engine_->setIdleMinutes(readIdleMinutes(*settings_));
    engine_->setRemainingWorkSeconds(engine_->Minutes() * 60);

    environment_.probe->setKeyPressedHandler([this] { onKeyPressed(); });
    environment_.powerEvents->setHandler(
        [this](platform::PowerEvent event) { engine_->WMPowerBroadcast(event); });

    engine_->captureCursor();

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TAppForm::onTick);
    Timer1.start();
    TimerDetectKeyPress.setInterval(10);
    connect(&TimerDetectKeyPress, &QTimer::timeout, this, &TAppForm::pollKeys);
}

void TAppForm::Exit1Click() {
    log_->AddLog(QStringLiteral("Software terminated by user."));
    QCoreApplication::quit();
}

void TAppForm::onTick() {
    environment_.probe->reconcileKeys();
    engine_->Timer1Timer();
}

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

void TAppForm::setActive(bool active) {
    if (active)
        Timer1.start();
    else
        Timer1.stop();
}

bool TAppForm::isActive() const {
    return Timer1.isActive();
}

// The read-outs, the tray hint and the colours have no window to show them in yet.
void TAppForm::setWorkText(const QString&) {}
void TAppForm::setIdleText(const QString&) {}
void TAppForm::setTrayHint(const QString&) {}
void TAppForm::showCountingEnabled(bool) {}

void TAppForm::showBreakAlert() {
    // Until the alert window exists, a break that is due is taken as taken at once.
    engine_->BreakAlertClosed();
}

} // namespace tessaro
