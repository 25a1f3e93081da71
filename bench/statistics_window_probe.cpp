// Opens the Statistics window as the program does on first use, over the history.sqlite given,
// and prints in milliseconds how long each step took: the store opened, the module loaded, the
// window made with today's figures, the last 30 days chosen, the window drawn with its table,
// then its two charts drawn.
//   statistics_window_probe HISTORY.sqlite MODULE.so
#include "core/IniFile.h"
#include "core/StatisticsOverview.h"
#include "history/SqliteHistoryStore.h"
#include "statistics/StatisticsModule.h"

#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLibrary>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace tessaro;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: statistics_window_probe HISTORY.sqlite MODULE.so\n");
        return 2;
    }
    QTemporaryDir folder;
    IniFile settings(folder.filePath(QStringLiteral("settings.ini")));
    QElapsedTimer clock;
    clock.start();
    std::printf("start %.1f\n", 0.0);
    const auto step = [&clock](const char* name) {
        std::printf("%s %.1f\n", name, clock.nsecsElapsed() / 1e6);
    };

    SqliteHistoryStore store(arguments[1], SqliteHistoryStore::Options{});
    StatisticsOverview overview({&store, settings, [] { return QDateTime::currentDateTime(); },
                                 [] { return qint64(180); },
                                 [] { return std::optional<QDateTime>(); },
                                 [](const QString& text) { return text; }, QLocale::system()});
    step("store");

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
