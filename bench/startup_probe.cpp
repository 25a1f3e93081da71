// Starts a program and reports how long after its exec its window was mapped and its tray icon
// registered. It stands in for the panel's tray itself (it owns
// org.kde.StatusNotifierWatcher on the session bus) and watches the X server's root window for
// windows being mapped, so both moments are taken as they happen rather than by polling.
//
//   startup_probe TITLE TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]
//
// Prints "mapped MS tray MS" ("-" for what did not happen in time), then ends the program.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <spawn.h>
#include <sys/wait.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

// Stands in for the tray. Exported on the session bus with all its slots and properties, it
// reports a host as always registered, so the started program registers its item here.
class Watcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return items_; }

    std::function<void()> onRegistered;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        // An item may register with an object path instead of a service name; the caller's unique
        // bus name, taken from the message, is then recorded instead.
        items_ << (service.startsWith(u'/') ? message.service() : service);
        // Called on every registration; the callback itself keeps only the first time.
        if (onRegistered)
            onRegistered();
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    QStringList items_;
};

// Tries _NET_WM_NAME as UTF-8 first, up to 1024 32-bit units, and falls back to the older name
// through XFetchName when that is absent or empty; returns an empty string when neither is set.
QString windowTitle(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    QString title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &rest, &data) == Success &&
        data) {
        // With 8-bit data, count is the number of bytes returned.
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(count));
        XFree(data);
    }
    if (title.isEmpty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return title;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Too few arguments exits with 2, distinct from the 1 used for failures below.
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_probe TITLE TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const QString title = QString::fromLocal8Bit(argv[1]);
    const int timeoutSeconds = QString::fromLocal8Bit(argv[2]).toInt();

    Watcher watcher;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Fails when another tray already owns the watcher name.
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllSlots |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "startup_probe: cannot own org.kde.StatusNotifierWatcher\n");
        return 1;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    // Selecting substructure events on the root window delivers a MapNotify for each of its child
    // windows as it is mapped.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Makes sure the server has the selection before the child starts, so an early map is not
    // missed.
    XSync(display, False);

    QElapsedTimer clock;
    // Minus one means not seen yet; both are nanoseconds since just before the spawn.
    qint64 mappedNs = -1;
    qint64 trayNs = -1;
    auto finishWhenDone = [&] {
        if (mappedNs >= 0 && trayNs >= 0)
            app.quit();
    };
    watcher.onRegistered = [&] {
        if (trayNs < 0)
            trayNs = clock.nsecsElapsed();
        finishWhenDone();
    };
    // Watches Xlib's connection in Qt's event loop, so X events and D-Bus calls are handled as
    // they arrive.
    QSocketNotifier notifier(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        // A single readable signal may bring several events, so the queue is drained fully each
        // time.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Only the first matching map counts, and the time is taken before the title lookup,
            // so the lookup's round trips are left out.
            if (event.type == MapNotify && mappedNs < 0) {
                const qint64 now = clock.nsecsElapsed();
                if (windowTitle(display, event.xmap.window) == title)
                    mappedNs = now;
            }
        }
        finishWhenDone();
    });
    // The loop ends at the timeout either way; anything not yet seen then prints as "-".
    QTimer::singleShot(timeoutSeconds * 1000, &app, &QCoreApplication::quit);

    pid_t child = 0;
    clock.start();
    // Passing argv + 3 gives the program its own path as argv[0] and the rest as its arguments,
    // ending at the null that ends argv.
    if (posix_spawn(&child, argv[3], nullptr, nullptr, argv + 3, environ) != 0) {
        std::fprintf(stderr, "startup_probe: cannot start %s\n", argv[3]);
        return 1;
    }
    app.exec();

    // The child is ended in every case, whether both moments were seen or the timeout came first.
    kill(child, SIGTERM);
    int status = 0;
    // The wait is retried while interrupted by a signal, so the child is reaped.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    XCloseDisplay(display);

    auto milliseconds = [](qint64 ns) {
        return ns < 0 ? QByteArray("-") : QByteArray::number(double(ns) / 1e6, 'f', 1);
    };
    std::printf("mapped %s tray %s\n", milliseconds(mappedNs).constData(),
                milliseconds(trayNs).constData());
    // Exits 0 only when both moments were seen.
    return mappedNs >= 0 && trayNs >= 0 ? 0 : 1;
}

// Xlib's macros would rewrite the meta-object code's own names.
#undef Bool
#undef None
#undef Status
#include "startup_probe.moc"
