// Saves what the X screen shows as a PNG: grab_screen FILE [x y width height].
#include <cstdio>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 && arguments.size() != 6) {
        std::fprintf(stderr, "usage: grab_screen FILE [x y width height]\n");
        return 2;
    }
    QPixmap shot = arguments.size() == 6 ? QGuiApplication::primaryScreen()->grabWindow(
                                               0, arguments[2].toInt(), arguments[3].toInt(),
                                               arguments[4].toInt(), arguments[5].toInt())
                                         : QGuiApplication::primaryScreen()->grabWindow(0);
    return shot.save(arguments[1]) ? 0 : 1;
}
