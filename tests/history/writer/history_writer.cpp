// Writes numbered work periods into a history file, one write each, for the tests of copies of
// the program writing at once. Usage: history_writer FILE COUNT FIRST-SECOND
// Exits 0 when every row was written.
#include "history/SqliteHistoryStore.h"

#include <cstdio>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    const int count = args[2].toInt();
    const qint64 first = args[3].toLongLong();
    tessaro::SqliteHistoryStore store(args[1], {});
    for (int i = 0; i < count; ++i) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(first + 2 * i, QTimeZone(3600));
        store.addWorkPeriod({start, start.addSecs(1), tessaro::PeriodEnding::reset});
    }
    const bool written = store.flush();
    std::fprintf(stderr, "unwritten %lld\n", static_cast<long long>(store.unwrittenRows()));
    return written ? 0 : 1;
}
