// Asks the Wayland idle probe for activity every 200 ms for a given time and prints each answer
// as "<ms since the probe was made> <0|1>", after a first line "listening <0|1>".
//   idle_probe_watch ext|kde SECONDS
#include "platform/desktop/WaylandIdleProbe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

using tessaro::platform::WaylandIdleProbe;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3 || (std::strcmp(argv[1], "ext") != 0 && std::strcmp(argv[1], "kde") != 0)) {
        std::fprintf(stderr, "usage: idle_probe_watch ext|kde SECONDS\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    WaylandIdleProbe probe(std::strcmp(argv[1], "ext") == 0
                               ? WaylandIdleProbe::Protocol::extIdleNotify
                               : WaylandIdleProbe::Protocol::kdeIdle);
    std::printf("listening %d\n", probe.isListening() ? 1 : 0);
    const qint64 endMs = std::atoll(argv[2]) * 1000;
    QTimer ask;
    ask.setInterval(200);
    const auto askOnce = [&] {
        std::printf("%lld %d\n", static_cast<long long>(clock.elapsed()),
                    probe.takeActivity() ? 1 : 0);
        std::fflush(stdout);
        if (clock.elapsed() >= endMs)
            app.quit();
    };
    QObject::connect(&ask, &QTimer::timeout, askOnce);
    // The first question comes at once, before the compositor could have said anything.
    askOnce();
    ask.start();
    return app.exec();
}
