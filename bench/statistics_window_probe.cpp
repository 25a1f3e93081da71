// Opens the Statistics window as the program does on first use, over the history.sqlite given,
// and prints in milliseconds how long each step took on its own: the store opened, the module
// loaded, the figures of the last 30 days read alone, the window made with today's figures, the
// last 30 days chosen, the window drawn with its table, then its two charts drawn.
//   statistics_window_probe HISTORY.sqlite MODULE.so
// With --plans it prints instead SQLite's plan for each statement the store reads a range with.
//   statistics_window_probe --plans HISTORY.sqlite
#include "core/IniFile.h"
#include "core/StatisticsOverview.h"
#include "history/SqliteHistoryStore.h"
#include "statistics/StatisticsModule.h"

#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLibrary>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace tessaro;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == u"--plans") {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(arguments[2]);
        if (!db.open())
            return 1;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (const QString& statement : SqliteHistoryStore::readStatements()) {
            QSqlQuery plan(db);
            plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
            plan.bindValue(QStringLiteral(":from"), now - 30 * 86400);
            plan.bindValue(QStringLiteral(":to"), now);
            if (!plan.exec())
                return 1;
            QStringList steps;
            while (plan.next())
                steps << plan.value(3).toString();
            std::printf("  %s\n", qPrintable(steps.join(QStringLiteral("; "))));
        }
        return 0;
    }
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: statistics_window_probe HISTORY.sqlite MODULE.so\n");
        return 2;
    }
    // The program has its time-left window up when the Statistics window first opens: Qt's
    // style, fonts and the display's connection are ready by then, so they are here too.
    QLabel warmUp(QStringLiteral("Next Rest: 20:00"));
    warmUp.show();
    warmUp.grab();
    QTemporaryDir folder;
    IniFile settings(folder.filePath(QStringLiteral("settings.ini")));
    QElapsedTimer clock;
    clock.start();
    // Each step's own time.
    const auto step = [&clock](const char* name) {
        std::printf("%s %.1f\n", name, clock.nsecsElapsed() / 1e6);
        clock.restart();
    };

    SqliteHistoryStore store(arguments[1], SqliteHistoryStore::Options{});
    StatisticsOverview overview({&store, settings, [] { return QDateTime::currentDateTime(); },
                                 [] { return qint64(180); },
                                 [] { return std::optional<QDateTime>(); },
                                 [](const QString& text) { return text; }, QLocale::system()});
    step("store");

    // The figures alone, read twice as the window reads them (the second time from SQLite's
    // cache), to tell reading from drawing.
    overview.figures(StatisticsRange::last30Days);
    step("figures");

    QLibrary module(arguments[2]);
    const auto create =
        reinterpret_cast<StatisticsModuleEntry>(module.resolve(kStatisticsModuleEntry));
    if (!create) {
        std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
        return 1;
    }
    step("module");

    StatisticsWindowServices services{overview};
    QWidget* window = create(&services);
    window->show();
    step("window");

    const QList<QRadioButton*> ranges = window->findChildren<QRadioButton*>();
    if (ranges.size() != 3)
        return 1;
    ranges[2]->click();
    step("range");

    // Drawn as the screen would draw it, table first.
    window->grab();
    step("drawn");
    auto* views = window->findChild<QTabWidget*>();
    for (int tab = 1; views && tab < views->count(); ++tab) {
        views->setCurrentIndex(tab);
        window->grab();
    }
    step("charts");
    delete window;
    return 0;
}
