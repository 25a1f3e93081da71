// Reads what holds a break through the probe the program would make for this session, and
// prints what it found: first "can SOURCE yes|no" for each source asked, then one line per
// reading, "held_by REASON,REASON... ms MILLISECONDS" ("-" for nothing), the time being how long
// the reading took, and last "rss_kib BEFORE AFTER", the process's resident memory before the
// first reading and after the last. The readings follow each other at once.
//   hold_probe_read [--times N] do-not-disturb|full-screen|media-capture...
#include "platform/desktop/PlatformFactory.h"

#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

using namespace tessaro::platform;

namespace {

long residentKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    int times = 1;
    if (arguments.size() >= 2 && arguments.first() == u"--times") {
        times = arguments.at(1).toInt();
        arguments = arguments.mid(2);
    }
    const std::vector<std::pair<QString, HoldSource>> known = {
        {QStringLiteral("do-not-disturb"), HoldSource::doNotDisturb},
        {QStringLiteral("full-screen"), HoldSource::fullScreen},
        {QStringLiteral("media-capture"), HoldSource::mediaCapture}};
    std::set<HoldSource> sources;
    for (const QString& argument : arguments) {
        const auto found = std::find_if(known.begin(), known.end(),
                                        [&](const auto& entry) { return entry.first == argument; });
        if (found == known.end() || times < 1) {
            std::fprintf(stderr, "usage: hold_probe_read [--times N] "
                                 "do-not-disturb|full-screen|media-capture...\n");
            return 2;
        }
        sources.insert(found->second);
    }
    const std::unique_ptr<BreakHoldProbe> probe = createBreakHoldProbe();
    for (const auto& [name, source] : known) {
        if (sources.count(source) != 0)
            std::printf("can %s %s\n", qPrintable(name), probe->canRead(source) ? "yes" : "no");
    }
    std::fflush(stdout);

    const long residentBefore = residentKib();
    int left = times;
    QElapsedTimer clock;
    std::function<void()> readOnce = [&] {
        clock.start();
        probe->read(sources, [&](HoldReading reading) {
            QStringList names;
            for (const HoldReason reason : reading.active)
                names << holdReasonName(reason);
            std::printf("held_by %s ms %.1f\n",
                        names.isEmpty() ? "-" : qPrintable(names.join(u',')),
                        double(clock.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            if (--left > 0)
                readOnce();
            else {
                std::printf("rss_kib %ld %ld\n", residentBefore, residentKib());
                app.quit();
            }
        });
    };
    readOnce();
    return app.exec();
}
