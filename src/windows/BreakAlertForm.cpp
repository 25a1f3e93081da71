/*
 * Builds and runs the break alert dialog. Construction lays out the yellow alert text over a
 * bottom bar holding the break clock and two buttons, connects two one-second timers and prepares
 * two position animations. The countdown timer drives the first button through countdownStep until
 * it reads "Start Working" and is enabled, while the clock timer counts seconds for
 * breakClockText. "Ignore" chains SlideOut, shrinkIntoCorner, SlideIn and becomeTranslucent. Mouse
 * input on the window and its filtered children feeds one WindowDrag, and closing runs FormClose
 * once, which stops both timers before services_.closed.
 */
#include "windows/BreakAlertForm.h"

#include "app/IniFile.h"
#include "platform/Fonts.h"
#include "platform/SoundPlayer.h"
#include "windows/BreakAlertRules.h"
#include "windows/ScaleDimension.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace tessaro {

namespace {

const QColor kAlertYellow(255, 255, 128);
constexpr int kClientWidth = 597;
constexpr int kClientHeight = 380;
constexpr int kMargin = 10;
constexpr int kBarHeight = 38;
constexpr int kButtonGap = 3;
constexpr int kButtonHeight = 32;
constexpr int kStartWorkingWidth = 131;
constexpr int kIgnoreWidth = 106;
constexpr int kAlertTextPixels = 64; // 48 points
constexpr int kClockPixels = 13;
constexpr int kButtonPixels = 11;
constexpr int kSlideOutMs = 10;
constexpr int kSlideInMs = 500;
constexpr qreal kIgnoredOpacity = 128.0 / 255.0;

} // namespace

TForm4::TForm4(BreakAlertServices services)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint),
      services_(std::move(services)) {
    // Everything, timers included, is set up and started here, before showModal is ever called.
    FormCreate();
}

TForm4::~TForm4() = default;

void TForm4::FormCreate() {
    setWindowTitle(services_.productName);
    setFixedSize(ScaleDimension(kClientWidth), ScaleDimension(kClientHeight));
    // The window itself holds the keyboard focus, so that Enter means "Start Working" and
    // nothing else until the user tabs to "Ignore".
    setFocusPolicy(Qt::StrongFocus);

    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(platform::tahoma(ScaleDimension(kAlertTextPixels), true));
    Label1->setAutoFillBackground(true);
    QPalette yellow = Label1->palette();
    yellow.setColor(QPalette::Window, kAlertYellow);
    Label1->setPalette(yellow);
    Label1->setText(services_.translate(QStringLiteral("BREAK TIME!")));
    // A stored Alert entry replaces the translated default text whatever its content.
    if (services_.settings.ValueExists(QStringLiteral("Settings"), QStringLiteral("Alert")))
        Label1->setText(services_.settings.ReadString(QStringLiteral("Settings"),
                                                      QStringLiteral("Alert"), QString()));

    Panel1 = new QWidget(this);
    Label2 = new QLabel(Panel1);
    Label2->setFont(platform::tahoma(ScaleDimension(kClockPixels), true));
    // "5" is the countdown's first state: countdownStep recognises only the captions "5" to "1",
    // so this text must match those literals.
    Button1 = new QPushButton(QStringLiteral("5"), Panel1);
    Button1->setFont(platform::tahoma(ScaleDimension(kButtonPixels), true));
    Button1->setEnabled(false);
    Button1->setDefault(true);
    Button2 = new QPushButton(services_.translate(QStringLiteral("Ignore")), Panel1);
    Button2->setFont(platform::tahoma(ScaleDimension(kButtonPixels), true));
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    // Button2 is not filtered, so presses on "Ignore" go to the button itself and never start a
    // drag.
    for (QObject* part : {static_cast<QObject*>(Label1), static_cast<QObject*>(Panel1),
                          static_cast<QObject*>(Label2), static_cast<QObject*>(Button1)})
        part->installEventFilter(this);

    elapsedSeconds_ = 0;
    layOut();

    SlideOut.setTargetObject(this);
    SlideOut.setPropertyName("pos");
    SlideOut.setDuration(kSlideOutMs);
    // The finished signals chain the steps: only when SlideOut ends does the window shrink and
    // SlideIn start, and only when SlideIn ends does the window turn translucent.
    connect(&SlideOut, &QPropertyAnimation::finished, this, &TForm4::shrinkIntoCorner);
    SlideIn.setTargetObject(this);
    SlideIn.setPropertyName("pos");
    SlideIn.setDuration(kSlideInMs);
    connect(&SlideIn, &QPropertyAnimation::finished, this, &TForm4::becomeTranslucent);

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TForm4::Timer1Timer);
    // Both timers start at construction, so the first tick comes one second after the dialog is
    // created.
    Timer1.start();
    Timer2.setInterval(1000);
    connect(&Timer2, &QTimer::timeout, this, &TForm4::Timer2Timer);
    Timer2.start();
}

// Every position is derived from the current size, so resizeEvent calls this again after
// shrinkIntoCorner. Buttons are placed leftwards from the right edge: with ScaleDimension leaving
// values unchanged, Button1 starts at 597 − 3 − 131 = 463 and Button2 at 463 − 3 − 106 = 354.
void TForm4::layOut() {
    const int barHeight = ScaleDimension(kBarHeight);
    const int margin = ScaleDimension(kMargin);
    const int gap = ScaleDimension(kButtonGap);
    const int buttonHeight = ScaleDimension(kButtonHeight);
    Label1->setGeometry(margin, margin, width() - 2 * margin, height() - barHeight - 2 * margin);
    Panel1->setGeometry(0, height() - barHeight, width(), barHeight);
    Button1->setGeometry(width() - gap - ScaleDimension(kStartWorkingWidth), gap,
                         ScaleDimension(kStartWorkingWidth), buttonHeight);
    Button2->setGeometry(Button1->x() - gap - ScaleDimension(kIgnoreWidth), gap,
                         ScaleDimension(kIgnoreWidth), buttonHeight);
    Label2->adjustSize();
    // Centres the clock vertically in the bar: (38 − its height) / 2.
    Label2->move(margin, (barHeight - Label2->height()) / 2);
}

void TForm4::showModal() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centres the client rectangle, not the frame, on the primary screen; exec then blocks until
    // the dialog closes.
    move(screen.center() - rect().center());
    exec();
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The flag keeps the log entry and the focus request to the first show.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TForm4::FormShow() {
    services_.addLog(QStringLiteral("Break time."));
    setFocus();
}

void TForm4::Timer1Timer() {
    const CountdownStep step =
        countdownStep(Button1->text(), services_.translate(QStringLiteral("Start Working")));
    Button1->setText(step.caption);
    if (step.enableButton)
        Button1->setEnabled(true);
    if (step.playSound)
        services_.playAlertSound();
}

void TForm4::Timer2Timer() {
    ++elapsedSeconds_;
    // breakClockText is empty up to nine seconds, so the label first changes on the tenth tick;
    // 3725 seconds shows 01:02:05.
    if (elapsedSeconds_ > 9) {
        Label2->setText(breakClockText(elapsedSeconds_));
        Label2->adjustSize();
    }
}

void TForm4::Button1Click() {
    // The sound is stopped before the main window is handed back; close then runs closeEvent and
    // FormClose.
    if (services_.mp.isPlaying())
        services_.mp.stop();
    services_.handBackMainWindow();
    services_.bringTimeLeftToFront();
    close();
}

void TForm4::Button2Click() {
    Button2->hide();
    SlideOut.setStartValue(pos());
    // The end point lies one full frame height above the start, so the window leaves upwards.
    SlideOut.setEndValue(pos() - QPoint(0, frameGeometry().height()));
    SlideOut.start();
}

void TForm4::shrinkIntoCorner() {
    // Hiding would end the modal loop; above the screen's top edge the window is out of sight.
    const QSize frame = frameGeometry().size() - size();
    const QRect outer =
        ignoredAlertFrame(frameGeometry().size(), QGuiApplication::primaryScreen()->geometry());
    setFixedSize(outer.size() - frame);
    QFont font = Label1->font();
    // Halves the alert text, 64 to 32 pixels at unit scale, to fit the halved window.
    font.setPixelSize(font.pixelSize() / 2);
    Label1->setFont(font);
    // The slide comes down from above the screen's top edge to the corner.
    SlideIn.setStartValue(outer.topLeft() - QPoint(0, outer.height()));
    SlideIn.setEndValue(outer.topLeft());
    // The window jumps to the slide's start above the screen first, so it is out of sight before
    // sliding down.
    move(SlideIn.startValue().toPoint());
    SlideIn.start();
}

void TForm4::becomeTranslucent() {
    setWindowOpacity(kIgnoredOpacity);
}

void TForm4::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

void TForm4::FormClose() {
    // closed_ keeps services_.closed to a single call should closeEvent arrive more than once.
    if (closed_)
        return;
    closed_ = true;
    Timer1.stop();
    Timer2.stop();
    services_.closed();
}

void TForm4::keyPressEvent(QKeyEvent* event) {
    // The break ends through "Start Working" only, not through Escape.
    if (event->key() == Qt::Key_Escape) {
        // Accepting here keeps QDialog from rejecting, and so closing, the dialog on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm4::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut();
}

void TForm4::FormMouseDown(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton)
        return;
    drag_.start(*event);
}

void TForm4::FormMouseMove(QMouseEvent* event) {
    if (const std::optional<QPoint> target = drag_.step(pos(), *event))
        move(*target);
}

void TForm4::FormMouseUp(QMouseEvent* /*event*/) {
    drag_.stop();
}

// Returning true swallows the event: Label2 always, and Button1 while disabled, take mouse events
// so they never reach Panel1. Presses on Label1 and Panel1 become drag steps and are consumed too.
bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    const bool mouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseMove ||
                       event->type() == QEvent::MouseButtonRelease;
    // The clock and the buttons are not handles: a press there, or on "Start Working" while
    // it is still disabled, must not reach the bar beneath and start a drag.
    if (watched == Label2 || watched == Button1)
        return mouse && !(watched == Button1 && Button1->isEnabled());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        FormMouseDown(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        FormMouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        FormMouseUp(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// Presses on the dialog's own area feed the same drag as those on its filtered children.
void TForm4::mousePressEvent(QMouseEvent* event) {
    FormMouseDown(event);
}

void TForm4::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove(event);
}

void TForm4::mouseReleaseEvent(QMouseEvent* event) {
    FormMouseUp(event);
}

} // namespace tessaro
