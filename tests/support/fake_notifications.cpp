// Stands in for the desktop's notification server on a private session bus: owns
// org.freedesktop.Notifications and prints one line "notify TITLE|TEXT" for every message,
// which is how a tray balloon reaches the user on a StatusNotifierItem desktop. Prints "ready"
// once it owns the name.
//
//   --capabilities LIST   what GetCapabilities answers, comma-separated ("body" unless given)
//   --record FILE         adds every call to FILE, one JSON object a line, as it arrives:
//                         {"call":"GetCapabilities"}
//                         {"call":"Notify","app_name":..,"replaces_id":..,"app_icon":..,
//                          "summary":..,"body":..,"actions":[..],"hints":{NAME:[SIGNATURE,
//                          VALUE]},"expire_timeout":..,"id":THE ID IT ANSWERS}
//                         {"call":"CloseNotification","id":..}
//
// The test drives it through /Control (example.quelima.NotificationsControl):
//   InvokeAction(u id, s action)  the user chose an action: ActionInvoked, then the notification
//                                 closes (NotificationClosed, reason 2), as a server does
//   SignalAction(u id, s action)  ActionInvoked alone, as for a notification a server keeps
//   Close(u id, u reason)         NotificationClosed, as when it expires or is dismissed
//   HoldReplies(b hold)           while true, the answers to GetCapabilities and Notify wait;
//                                 false sends the waiting ones, in order
//   HeldReplies() -> u            how many answers wait
//
// A notification that replaces one still open keeps its id; one that replaces an id no longer
// open gets a new one. Ends within a second of losing its bus, so that a server the bus
// started does not outlive the bus.
//
// Like KDE Plasma's server it holds notifications back while a program has asked it to
// (Inhibit, until UnInhibit with the cookie Inhibit gave), and says so in its Inhibited
// property, with PropertiesChanged when that changes.
#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace {

class Recorder {
public:
    explicit Recorder(const QString& path) {
        if (path.isEmpty())
            return;
        file_.setFileName(path);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
            std::fprintf(stderr, "fake_notifications: cannot write %s\n", qPrintable(path));
    }
    void record(const QJsonObject& call) {
        if (!file_.isOpen())
            return;
        file_.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
        file_.flush();
    }

private:
    QFile file_;
};

// A hint with its D-Bus type, so that a byte is told from an int.
QJsonArray typedHint(const QVariant& value) {
    const QString signature = QString::fromLatin1(QDBusMetaType::typeToSignature(value.metaType()));
    const QJsonValue json = value.metaType().id() == QMetaType::UChar
                                ? QJsonValue(static_cast<int>(value.value<uchar>()))
                                : QJsonValue::fromVariant(value);
    return {signature, json};
}

class Notifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)
public:
    Notifications(QStringList capabilities, Recorder& recorder)
        : capabilities_(std::move(capabilities)), recorder_(recorder) {}

    void invokeAction(uint id, const QString& action) {
        signalAction(id, action);
        close(id, 2);
    }
    void signalAction(uint id, const QString& action) { Q_EMIT ActionInvoked(id, action); }
    void close(uint id, uint reason) {
        open_.remove(id);
        Q_EMIT NotificationClosed(id, reason);
    }
    void holdReplies(bool hold) {
        holding_ = hold;
        if (hold)
            return;
        for (const QDBusMessage& reply : std::exchange(held_, {}))
            QDBusConnection::sessionBus().send(reply);
    }
    uint heldReplies() const { return static_cast<uint>(held_.size()); }
    bool inhibited() const { return !inhibitions_.isEmpty(); }

public Q_SLOTS:
    uint Inhibit(const QString&, const QString&, const QVariantMap&) {
        const bool before = inhibited();
        inhibitions_.insert(++lastCookie_);
        announceInhibited(before);
        return lastCookie_;
    }
    void UnInhibit(uint cookie) {
        const bool before = inhibited();
        inhibitions_.remove(cookie);
        announceInhibited(before);
    }
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        std::printf("notify %s|%s\n", qPrintable(summary), qPrintable(body));
        std::fflush(stdout);
        const uint id = open_.contains(replacesId) ? replacesId : ++lastId_;
        open_.insert(id);
        QJsonObject typedHints;
        for (auto hint = hints.cbegin(); hint != hints.cend(); ++hint)
            typedHints.insert(hint.key(), typedHint(hint.value()));
        recorder_.record({{QStringLiteral("call"), QStringLiteral("Notify")},
                          {QStringLiteral("app_name"), appName},
                          {QStringLiteral("replaces_id"), static_cast<qint64>(replacesId)},
                          {QStringLiteral("app_icon"), appIcon},
                          {QStringLiteral("summary"), summary},
                          {QStringLiteral("body"), body},
                          {QStringLiteral("actions"), QJsonArray::fromStringList(actions)},
                          {QStringLiteral("hints"), typedHints},
                          {QStringLiteral("expire_timeout"), expireTimeout},
                          {QStringLiteral("id"), static_cast<qint64>(id)}});
        holdIfAsked(id);
        return id;
    }
    QStringList GetCapabilities() {
        recorder_.record({{QStringLiteral("call"), QStringLiteral("GetCapabilities")}});
        holdIfAsked(capabilities_);
        return capabilities_;
    }
    void CloseNotification(uint id) {
        recorder_.record({{QStringLiteral("call"), QStringLiteral("CloseNotification")},
                          {QStringLiteral("id"), static_cast<qint64>(id)}});
        if (open_.contains(id))
            close(id, 3);
    }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake_notifications");
    }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    void announceInhibited(bool before) {
        if (before == inhibited())
            return;
        QDBusMessage changed = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        changed << QStringLiteral("org.freedesktop.Notifications")
                << QVariantMap{{QStringLiteral("Inhibited"), inhibited()}} << QStringList{};
        QDBusConnection::sessionBus().send(changed);
    }

    template <typename Answer> void holdIfAsked(const Answer& answer) {
        if (!holding_)
            return;
        setDelayedReply(true);
        held_.push_back(message().createReply(QVariant::fromValue(answer)));
    }

    const QStringList capabilities_;
    Recorder& recorder_;
    uint lastId_ = 0;
    QSet<uint> open_;
    bool holding_ = false;
    QList<QDBusMessage> held_;
    uint lastCookie_ = 0;
    QSet<uint> inhibitions_;
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.quelima.NotificationsControl")
public:
    explicit Control(Notifications& notifications) : notifications_(notifications) {}

public Q_SLOTS:
    void InvokeAction(uint id, const QString& action) { notifications_.invokeAction(id, action); }
    void SignalAction(uint id, const QString& action) { notifications_.signalAction(id, action); }
    void Close(uint id, uint reason) { notifications_.close(id, reason); }
    void HoldReplies(bool hold) { notifications_.holdReplies(hold); }
    uint HeldReplies() { return notifications_.heldReplies(); }

private:
    Notifications& notifications_;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption capabilitiesOption(QStringLiteral("capabilities"),
                                                QStringLiteral("What GetCapabilities answers."),
                                                QStringLiteral("list"), QStringLiteral("body"));
    const QCommandLineOption recordOption(QStringLiteral("record"),
                                          QStringLiteral("Where every call is written."),
                                          QStringLiteral("file"));
    options.addOptions({capabilitiesOption, recordOption});
    options.process(app);

    Recorder recorder(options.value(recordOption));
    QDBusConnection bus = QDBusConnection::sessionBus();
    Notifications notifications(options.value(capabilitiesOption).split(u',', Qt::SkipEmptyParts),
                                recorder);
    Control control(notifications);
    if (!bus.isConnected() ||
        !bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerObject(QStringLiteral("/Control"), &control,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "fake_notifications: cannot own org.freedesktop.Notifications\n");
        return 1;
    }
    QTimer busCheck;
    QObject::connect(&busCheck, &QTimer::timeout, &app, [] {
        if (!QDBusConnection::sessionBus().isConnected())
            QCoreApplication::quit();
    });
    busCheck.start(1000);
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "fake_notifications.moc"
