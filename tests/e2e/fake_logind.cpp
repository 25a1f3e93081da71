// Stands in for logind on a private bus: owns org.freedesktop.login1 and sends
// PrepareForSleep when told to. Reads "sleep" or "wake" lines from standard input.
#include <cstdio>
#include <iostream>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <string>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.login1"))) {
        std::fprintf(stderr, "fake_logind: cannot own org.freedesktop.login1\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line != "sleep" && line != "wake")
            continue;
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << (line == "sleep");
        bus.send(signal);
        bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        std::printf("sent %s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}
