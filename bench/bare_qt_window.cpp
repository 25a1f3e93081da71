// The floor the benchmarks measure Tessaro against: the least a Qt Widgets program with a small
// window and a tray icon costs on the same desktop. It starts, shows both and waits.
//
//   bare_qt_window [title]        (default title: Tessaro)
//   bare_qt_window --text         the window shows one line of bold text in the desktop's
//                                 font: the least any window that shows text costs, the font
//                                 system's start included
//   bare_qt_window --animate      also a 446 x 374 window that repaints one 8 x 12 cell every
//                                 50 ms: the least any animation at that rate costs
//   bare_qt_window --tick         the window shows a count of minutes and seconds that a timer
//                                 lowers and repaints once a second: the least any program
//                                 with a read-out of the time left costs
#include <memory>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace {

class OneCellAnimation final : public QWidget {
public:
    OneCellAnimation() {
        setWindowTitle(QStringLiteral("animation"));
        setFixedSize(446, 374);
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            ++frame_;
            update(0, 0, 8, 12);
        });
        timer_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), frame_ % 2 ? Qt::darkGreen : Qt::black);
    }

private:
    QTimer timer_;
    int frame_ = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const bool animate = argc > 1 && qstrcmp(argv[1], "--animate") == 0;
    const bool text = argc > 1 && qstrcmp(argv[1], "--text") == 0;
    const bool tick = argc > 1 && qstrcmp(argv[1], "--tick") == 0;

    QWidget window;
    window.setWindowTitle(argc > 1 && !animate && !text && !tick ? QString::fromLocal8Bit(argv[1])
                                                                 : QStringLiteral("Tessaro"));
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.resize(160, 60);
    if (text) {
        auto* label = new QLabel(QStringLiteral(" Next Rest: "), &window);
        QFont font = label->font();
        font.setPixelSize(16);
        font.setBold(true);
        label->setFont(font);
        label->adjustSize();
    }
    QTimer clock;
    if (tick) {
        auto* readout = new QLabel(&window);
        QFont font = readout->font();
        font.setPixelSize(32);
        readout->setFont(font);
        readout->setGeometry(window.rect());
        readout->setAlignment(Qt::AlignCenter);
        int secondsLeft = 50 * 60;
        const auto show = [readout, &secondsLeft] {
            readout->setText(QStringLiteral("%1:%2")
                                 .arg(secondsLeft / 60, 2, 10, QLatin1Char('0'))
                                 .arg(secondsLeft % 60, 2, 10, QLatin1Char('0')));
            secondsLeft = secondsLeft > 0 ? secondsLeft - 1 : 50 * 60;
        };
        show();
        clock.setInterval(1000);
        QObject::connect(&clock, &QTimer::timeout, &window, show);
        clock.start();
    }
    window.show();

    QPixmap image(22, 22);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(2, 2, 18, 18);
    }
    QMenu menu;
    menu.addAction(QStringLiteral("Exit"), &app, &QApplication::quit);
    QSystemTrayIcon tray{QIcon(image)};
    tray.setContextMenu(&menu);
    tray.setToolTip(QStringLiteral("bare"));
    tray.show();

    std::unique_ptr<OneCellAnimation> animation;
    if (animate) {
        animation = std::make_unique<OneCellAnimation>();
        animation->show();
    }

    return app.exec();
}
