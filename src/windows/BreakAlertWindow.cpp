#include "windows/BreakAlertWindow.h"

#include "controls/AccessibleParts.h"
#include "core/IniFile.h"
#include "localisation/TranslationCatalogue.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/X11WindowManager.h"
#include "platform/SoundPlayer.h"
#include "windows/BreakAlertRules.h"
#include "windows/CaptionFitting.h"
#include "windows/ScaleDimension.h"

#include <algorithm>
#include <QAccessible>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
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
// Postpone is as wide as its caption needs, and never narrower than Ignore.
constexpr int kPostponeSmallestWidth = kIgnoreWidth;
constexpr int kAlertTextPixels = 64; // 48 points
constexpr int kClockPixels = 13;
constexpr int kButtonPixels = 11;
constexpr int kSlideOutMs = 10;
constexpr int kSlideInMs = 500;
constexpr qreal kIgnoredOpacity = 128.0 / 255.0;
// Long enough for the window manager to have mapped the alert without focusing it.
constexpr int kFocusOnClickDelayMs = 500;
// How often, and how many times, an alert held without the focus looks for the manager to have
// taken it on before it lets a click give it the focus anyway.
constexpr int kFocusWaitInterval = 50;
constexpr int kFocusWaitTicks = 60;

} // namespace

BreakAlertWindow::BreakAlertWindow(BreakAlertServices services,
                                   std::unique_ptr<platform::WindowManager> windowManager)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      services_(std::move(services)), windowManager_(std::move(windowManager)) {
    if (!windowManager_)
        windowManager_ = std::make_unique<platform::X11WindowManager>();
    keyClock_.start();
    placeClock_.start();
    focusWait_.setInterval(kFocusWaitInterval);
    connect(&focusWait_, &QTimer::timeout, this, [this] { waitToAcceptFocus(); });
    setUp();
}

BreakAlertWindow::~BreakAlertWindow() = default;

void BreakAlertWindow::setUp() {
    setWindowTitle(services_.productName);
    setFixedSize(scaleDimension(kClientWidth), scaleDimension(kClientHeight));
    // Once the user gives the alert the focus, the window itself holds it, so that Enter means
    // "Start Working" and nothing else until the user tabs to "Ignore".
    setFocusPolicy(Qt::StrongFocus);
    // The alert comes up on top but leaves the keyboard with the window the user types in: it
    // is shown as a window that takes no focus, which window managers do not activate, and
    // then lets the user give it the focus with a click.
    setAttribute(Qt::WA_ShowWithoutActivating);

    alertText = new QLabel(this);
    // The user's own text is shown as typed; markup in it is no markup.
    alertText->setTextFormat(Qt::PlainText);
    alertText->setAlignment(Qt::AlignCenter);
    alertText->setWordWrap(true);
    alertText->setFont(platform::tahoma(scaleDimension(kAlertTextPixels), true));
    alertText->setAutoFillBackground(true);
    QPalette yellow = alertText->palette();
    yellow.setColor(QPalette::Window, kAlertYellow);
    alertText->setPalette(yellow);
    alertText->setText(services_.translate(QStringLiteral("BREAK TIME!")));
    if (services_.settings.valueExists(QStringLiteral("Settings"), QStringLiteral("Alert"))) {
        const QString saved = services_.settings.readString(QStringLiteral("Settings"),
                                                            QStringLiteral("Alert"), QString());
        // Save in the settings dialog writes the default text in the language of that moment;
        // after a change of language it must not stay in the old one.
        if (!services_.isDefaultAlertText || !services_.isDefaultAlertText(saved))
            alertText->setText(saved);
    }

    bottomBar = new QWidget(this);
    breakClock = new QLabel(bottomBar);
    breakClock->setFont(platform::tahoma(scaleDimension(kClockPixels), true));
    startWorkingButton = new QPushButton(QStringLiteral("5"), bottomBar);
    startWorkingButton->setFont(platform::tahoma(scaleDimension(kButtonPixels), true));
    startWorkingButton->setEnabled(false);
    startWorkingButton->setDefault(true);
    ignoreButton = new QPushButton(services_.translate(QStringLiteral("Ignore")), bottomBar);
    ignoreButton->setFont(platform::tahoma(scaleDimension(kButtonPixels), true));
    connect(startWorkingButton, &QPushButton::clicked, this, &BreakAlertWindow::startWorking);
    connect(ignoreButton, &QPushButton::clicked, this, &BreakAlertWindow::ignore);
    for (QObject* part :
         {static_cast<QObject*>(alertText), static_cast<QObject*>(bottomBar),
          static_cast<QObject*>(breakClock), static_cast<QObject*>(startWorkingButton),
          static_cast<QObject*>(ignoreButton)})
        part->installEventFilter(this);
    if (services_.postponeMinutes > 0) {
        postponeButton =
            new QPushButton(fillPlaceholders(services_.translate(QStringLiteral("Postpone %s min")),
                                             {QString::number(services_.postponeMinutes)}),
                            bottomBar);
        postponeButton->setFont(platform::tahoma(scaleDimension(kButtonPixels), true));
        connect(postponeButton, &QPushButton::clicked, this, &BreakAlertWindow::postpone);
        postponeButton->installEventFilter(this);
        // Tab goes from "Start Working" to Ignore and then to Postpone, the rarer choice.
        setTabOrder(ignoreButton, postponeButton);
        showWhetherPostponeMayBePressed();
    }

    nameForScreenReaders();
    elapsedSeconds_ = 0;
    layOut();

    slideOut.setTargetObject(this);
    slideOut.setPropertyName("pos");
    slideOut.setDuration(kSlideOutMs);
    connect(&slideOut, &QPropertyAnimation::finished, this, &BreakAlertWindow::shrinkIntoCorner);
    slideIn.setTargetObject(this);
    slideIn.setPropertyName("pos");
    slideIn.setDuration(kSlideInMs);
    connect(&slideIn, &QPropertyAnimation::finished, this, &BreakAlertWindow::becomeTranslucent);

    countdownTimer.setInterval(1000);
    connect(&countdownTimer, &QTimer::timeout, this, &BreakAlertWindow::countDown);
    countdownTimer.start();
    breakClockTimer.setInterval(1000);
    connect(&breakClockTimer, &QTimer::timeout, this, &BreakAlertWindow::tickBreakClock);
    breakClockTimer.start();
}

void BreakAlertWindow::layOut() {
    const int barHeight = scaleDimension(kBarHeight);
    const int margin = scaleDimension(kMargin);
    const int gap = scaleDimension(kButtonGap);
    const int buttonHeight = scaleDimension(kButtonHeight);
    alertText->setGeometry(margin, margin, width() - 2 * margin, height() - barHeight - 2 * margin);
    bottomBar->setGeometry(0, height() - barHeight, width(), barHeight);
    startWorkingButton->setGeometry(width() - gap - scaleDimension(kStartWorkingWidth), gap,
                                    scaleDimension(kStartWorkingWidth), buttonHeight);
    ignoreButton->setGeometry(startWorkingButton->x() - gap - scaleDimension(kIgnoreWidth), gap,
                              scaleDimension(kIgnoreWidth), buttonHeight);
    breakClock->adjustSize();
    breakClock->move(margin, (barHeight - breakClock->height()) / 2);
    if (postponeButton)
        placePostponeButton((ignoreButton->isHidden() ? startWorkingButton : ignoreButton)->x() -
                            gap);
}

void BreakAlertWindow::placePostponeButton(int rightEdge) {
    // From the right edge given leftwards, as far as the break clock's widest text leaves room.
    const int gap = scaleDimension(kButtonGap);
    const int clockRight =
        scaleDimension(kMargin) +
        QFontMetrics(breakClock->font()).horizontalAdvance(QStringLiteral("00:00:00"));
    const int room = rightEdge - clockRight - scaleDimension(kMargin);
    QFont font = platform::tahoma(scaleDimension(kButtonPixels), true);
    postponeButton->setFont(font);
    postponeButton->setGeometry(rightEdge - scaleDimension(kPostponeSmallestWidth), gap,
                                scaleDimension(kPostponeSmallestWidth),
                                scaleDimension(kButtonHeight));
    // What the style's frame takes of the button's width, and what the caption needs.
    const int frame = postponeButton->width() - pushButtonCaptionRoom(*postponeButton).width();
    FontCaptionMeasure centred(font, FontCaptionMeasure::Placement::centred);
    const int wanted = std::max(scaleDimension(kPostponeSmallestWidth),
                                centred.textWidth(postponeButton->text()) + frame);
    const int width = std::min(wanted, std::max(room, 0));
    postponeButton->setGeometry(rightEdge - width, gap, width, scaleDimension(kButtonHeight));
    if (width < wanted) {
        // The alert shrunk into its corner: the caption takes a smaller size rather than the
        // clock's place.
        const QSize captionRoom = pushButtonCaptionRoom(*postponeButton);
        font.setPixelSize(shrinkFontToBox(centred, postponeButton->text(), captionRoom.width(),
                                          captionRoom.height(), font.pixelSize()));
        postponeButton->setFont(font);
    }
}

void BreakAlertWindow::showModal() {
    // The monitor the user works on is the one holding the pointer.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    screenGeometry_ = screen->geometry();
    move(screenGeometry_.center() - rect().center());
    exec();
}

void BreakAlertWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Before the window is mapped, so that the window manager reads it from the start.
    windowManager_->offerOnlyMove(winId());
    if (windowManager_->showWithoutFocus(winId())) {
        focusWaitTicks_ = 0;
        focusWait_.start();
    } else {
        QTimer::singleShot(kFocusOnClickDelayMs, this,
                           [this] { windowManager_->acceptFocusOnClick(winId()); });
    }
    if (!shownOnce_) {
        shownOnce_ = true;
        announceBreak();
    }
}

void BreakAlertWindow::waitToAcceptFocus() {
    // Framed, the alert has been taken on, and the manager's choice of focus is behind it.
    if (!windowManager_->frameExtents(winId()) && ++focusWaitTicks_ < kFocusWaitTicks)
        return;
    focusWait_.stop();
    windowManager_->acceptFocusOnClick(winId());
}

void BreakAlertWindow::nameForScreenReaders() {
    // An alert whose text is its description: a screen reader says it once, as it opens.
    tessaro::describeForScreenReaders(this, {.role = QAccessible::AlertMessage});
    setAccessibleName(windowTitle());
    setAccessibleDescription(alertText->text());
    // The button counts down in digits; its name stays what it does, and its state says
    // whether it may be pressed yet. A name that changed with every digit would be announced
    // every second.
    startWorkingButton->setAccessibleName(services_.translate(QStringLiteral("Start Working")));
    // The break clock is read when asked, never announced as it ticks. A name given before
    // would have made the toolkit's own description of the label already.
    tessaro::describeForScreenReaders(
        breakClock,
        {.role = QAccessible::StaticText, .shownText = [this] { return breakClock->text(); }});
    breakClock->setAccessibleName(services_.translate(QStringLiteral("Break so far:")));
}

void BreakAlertWindow::announceBreak() {
    services_.addLog(QStringLiteral("Break time."));
    setFocus();
    QAccessibleEvent opened(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&opened);
}

void BreakAlertWindow::countDown() {
    const CountdownStep step = countdownStep(startWorkingButton->text(),
                                             services_.translate(QStringLiteral("Start Working")));
    startWorkingButton->setText(step.caption);
    if (step.enableButton)
        startWorkingButton->setEnabled(true);
    if (step.playSound)
        services_.playAlertSound();
    if (postponeButton)
        showWhetherPostponeMayBePressed();
}

void BreakAlertWindow::showWhetherPostponeMayBePressed() {
    const bool allowed = !services_.mayPostpone || services_.mayPostpone();
    // A break may end only once the countdown is over, through Postpone as through "Start
    // Working".
    postponeButton->setEnabled(allowed && startWorkingButton->isEnabled());
    postponeButton->setToolTip(allowed ? QString() : services_.postponeRefusal);
    if (postponeButton->accessibleDescription() != postponeButton->toolTip())
        postponeButton->setAccessibleDescription(postponeButton->toolTip());
}

void BreakAlertWindow::tickBreakClock() {
    ++elapsedSeconds_;
    if (elapsedSeconds_ > 9) {
        breakClock->setText(breakClockText(elapsedSeconds_));
        breakClock->adjustSize();
    }
}

void BreakAlertWindow::startWorking() {
    leaveBreak();
}

void BreakAlertWindow::postpone() {
    if (closed_)
        return;
    postponeChosen_ = true;
    leaveBreak();
}

void BreakAlertWindow::postponeFromOutside() {
    postpone();
}

void BreakAlertWindow::leaveBreak() {
    if (services_.soundPlayer.isPlaying())
        services_.soundPlayer.stop();
    services_.handBackMainWindow();
    services_.bringTimeLeftToFront();
    close();
}

void BreakAlertWindow::ignore() {
    ignored_ = true;
    ignoreButton->hide();
    // A manager that places windows itself would put every step of a slide in the middle of the
    // screen: the alert goes to its corner in one move.
    if (windowManager_->placesWindowsItself()) {
        shrinkIntoCorner();
        return;
    }
    slideOut.setStartValue(pos());
    slideOut.setEndValue(pos() - QPoint(0, frameGeometry().height()));
    slideOut.start();
}

void BreakAlertWindow::shrinkIntoCorner() {
    // Hiding would end the modal loop; above the screen's top edge the window is out of sight.
    const bool managerPlaces = windowManager_->placesWindowsItself();
    const std::optional<QMargins> managersFrame =
        managerPlaces ? windowManager_->frameExtents(winId()) : std::nullopt;
    const QSize frame = managersFrame ? QSize(managersFrame->left() + managersFrame->right(),
                                              managersFrame->top() + managersFrame->bottom())
                                      : frameGeometry().size() - size();
    if (screenGeometry_.isNull())
        screenGeometry_ = screen()->geometry();
    const QRect outer = ignoredAlertFrame(size() + frame, screenGeometry_);
    setFixedSize(outer.size() - frame);
    QFont font = alertText->font();
    font.setPixelSize(font.pixelSize() / 2);
    alertText->setFont(font);
    if (managerPlaces) {
        // Sway puts the shrunk window in the middle first; it is asked again when it says so.
        moveFrameTo(outer.topLeft());
        becomeTranslucent();
        return;
    }
    // The slide comes down from above the screen's top edge to the corner.
    slideIn.setStartValue(outer.topLeft() - QPoint(0, outer.height()));
    slideIn.setEndValue(outer.topLeft());
    move(slideIn.startValue().toPoint());
    slideIn.start();
}

void BreakAlertWindow::becomeTranslucent() {
    setWindowOpacity(kIgnoredOpacity);
}

void BreakAlertWindow::closeEvent(QCloseEvent* event) {
    finish();
    QDialog::closeEvent(event);
}

void BreakAlertWindow::finish() {
    if (closed_)
        return;
    closed_ = true;
    countdownTimer.stop();
    breakClockTimer.stop();
    if (postponeChosen_ && services_.postponed)
        services_.postponed();
    else
        services_.closed();
}

void BreakAlertWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            keyRule_.focusGained(keyClock_.elapsed());
        else
            keyRule_.focusLost();
    } else if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // A minimised alert would hide the break while the count stays stopped.
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
        });
    }
}

void BreakAlertWindow::keyPressEvent(QKeyEvent* event) {
    if (filterKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool BreakAlertWindow::filterKey(QKeyEvent* event) {
    // The break ends through "Start Working" only, not through Escape.
    if (event->key() == Qt::Key_Escape)
        return true;
    const bool deliberate = keyRule_.keyMayPress(keyClock_.elapsed());
    const bool pressesButton = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                               event->key() == Qt::Key_Space;
    if (!pressesButton)
        return false;
    if (!deliberate)
        return true;
    // A focused "Ignore" or Postpone takes its own keys; anywhere else Enter and Space mean
    // "Start Working" once it may be pressed.
    if (focusWidget() == ignoreButton || (postponeButton && focusWidget() == postponeButton))
        return false;
    if (startWorkingButton->isEnabled())
        startWorkingButton->click();
    return true;
}

void BreakAlertWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut();
}

void BreakAlertWindow::beginDrag(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton)
        return;
    drag_.start(*event);
}

void BreakAlertWindow::continueDrag(QMouseEvent* event) {
    const QPoint from = windowManager_->placesWindowsItself()
                            ? awaited_.awaited().value_or(framePosition())
                            : pos();
    if (const std::optional<QPoint> target = drag_.step(from, *event))
        moveFrameTo(*target);
}

void BreakAlertWindow::moveFrameTo(QPoint topLeft) {
    if (!windowManager_->placesWindowsItself()) {
        move(topLeft);
        return;
    }
    awaited_.await(topLeft, placeClock_.elapsed());
    windowManager_->moveFrame(winId(), topLeft);
}

QPoint BreakAlertWindow::framePosition() {
    if (const std::optional<QMargins> frame = windowManager_->frameExtents(winId()))
        return geometry().topLeft() - QPoint(frame->left(), frame->top());
    return pos();
}

void BreakAlertWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (!event->spontaneous() || !windowManager_->placesWindowsItself())
        return;
    // The manager's own moves on the way (sway's into the middle after a resize) are undone.
    if (awaited_.reported(framePosition(), placeClock_.elapsed()) == AwaitedPlace::Report::onTheWay)
        windowManager_->moveFrame(winId(), *awaited_.awaited());
}

void BreakAlertWindow::endDrag(QMouseEvent* /*event*/) {
    drag_.stop();
}

bool BreakAlertWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        return filterKey(static_cast<QKeyEvent*>(event));
    if (watched == ignoreButton)
        return QDialog::eventFilter(watched, event);
    const bool mouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseMove ||
                       event->type() == QEvent::MouseButtonRelease;
    // The clock and the buttons are not handles: a press there, or on "Start Working" or
    // Postpone while disabled, must not reach the bar beneath and start a drag.
    if (watched == breakClock)
        return mouse;
    if (watched == startWorkingButton || (postponeButton && watched == postponeButton))
        return mouse && !static_cast<QWidget*>(watched)->isEnabled();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        beginDrag(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        continueDrag(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        endDrag(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void BreakAlertWindow::mousePressEvent(QMouseEvent* event) {
    beginDrag(event);
}

void BreakAlertWindow::mouseMoveEvent(QMouseEvent* event) {
    continueDrag(event);
}

void BreakAlertWindow::mouseReleaseEvent(QMouseEvent* event) {
    endDrag(event);
}

} // namespace tessaro
