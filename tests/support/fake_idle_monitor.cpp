// Stands in for GNOME's idle monitor on a private session bus: owns org.gnome.Mutter.IdleMonitor
// and serves /org/gnome/Mutter/IdleMonitor/Core as the compositor does, with an idle time the
// test controls through /Control (example.quelima.IdleMonitorControl):
//   Input()         one input event now
//   SetBusy(b)      while true, an input event every 200 ms (a user typing)
//   Calls() -> u    how many calls the monitor's own interface has had
// Idle watches fire each time the idle time reaches their interval (at once when it already
// has); a user-active watch fires at the next input and is gone. Prints "ready" once it owns the
// name.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QTimer>
#include <vector>

namespace {

class IdleMonitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public:
    IdleMonitor() {
        sinceInput_.start();
        busyTimer_.setInterval(200);
        connect(&busyTimer_, &QTimer::timeout, this, &IdleMonitor::input);
    }

    void input() {
        sinceInput_.restart();
        for (auto& [id, watch] : idleWatches_)
            watch.timer->start(static_cast<int>(watch.interval));
        const std::vector<uint> fired(userActiveWatches_.begin(), userActiveWatches_.end());
        userActiveWatches_.clear();
        for (const uint id : fired)
            Q_EMIT WatchFired(id);
    }
    void setBusy(bool busy) {
        if (busy) {
            input();
            busyTimer_.start();
        } else {
            busyTimer_.stop();
        }
    }
    uint calls() const { return calls_; }

public Q_SLOTS:
    quint64 GetIdletime() {
        ++calls_;
        return static_cast<quint64>(sinceInput_.elapsed());
    }
    uint AddIdleWatch(quint64 interval) {
        ++calls_;
        const uint id = nextId_++;
        IdleWatch& watch = idleWatches_[id];
        watch.interval = interval;
        watch.timer = std::make_unique<QTimer>();
        watch.timer->setSingleShot(true);
        watch.timer->setTimerType(Qt::PreciseTimer);
        connect(watch.timer.get(), &QTimer::timeout, this, [this, id] { Q_EMIT WatchFired(id); });
        const qint64 left = static_cast<qint64>(interval) - sinceInput_.elapsed();
        watch.timer->start(static_cast<int>(std::max<qint64>(0, left)));
        return id;
    }
    uint AddUserActiveWatch() {
        ++calls_;
        const uint id = nextId_++;
        userActiveWatches_.push_back(id);
        return id;
    }
    void RemoveWatch(uint id) {
        ++calls_;
        idleWatches_.erase(id);
        std::erase(userActiveWatches_, id);
    }

Q_SIGNALS:
    void WatchFired(uint id);

private:
    struct IdleWatch {
        quint64 interval = 0;
        std::unique_ptr<QTimer> timer;
    };

    QElapsedTimer sinceInput_;
    QTimer busyTimer_;
    std::map<uint, IdleWatch> idleWatches_;
    std::vector<uint> userActiveWatches_;
    // Counts on from a high number so that a restarted monitor's numbers are new ones too.
    uint nextId_ = 1 + static_cast<uint>(QCoreApplication::applicationPid() % 1000) * 1000;
    uint calls_ = 0;
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.quelima.IdleMonitorControl")
public:
    explicit Control(IdleMonitor& monitor) : monitor_(monitor) {}

public Q_SLOTS:
    void Input() { monitor_.input(); }
    void SetBusy(bool busy) { monitor_.setBusy(busy); }
    uint Calls() { return monitor_.calls(); }

private:
    IdleMonitor& monitor_;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    IdleMonitor monitor;
    Control control(monitor);
    if (!bus.isConnected() ||
        !bus.registerObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), &monitor,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerObject(QStringLiteral("/Control"), &control,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor"))) {
        std::fprintf(stderr, "fake_idle_monitor: cannot own org.gnome.Mutter.IdleMonitor\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "fake_idle_monitor.moc"
