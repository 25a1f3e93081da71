#include "windows/TimeLeftWindow.h"

#include "controls/SevenSegmentLabel.h"
#include "core/WorkIdleEngine.h"
#include "platform/desktop/Fonts.h"
#include "windows/ScaleDimension.h"
#include "windows/TimeLeftLayout.h"
#include "windows/WindowPlacement.h"
#include "windows/X11ActiveWindowProbe.h"

#include <algorithm>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace tessaro {

namespace {

const QColor kLightYellow(255, 255, 128);
const QColor kPausedRed(255, 0, 0);
const QColor kCaptionGrey(128, 128, 128);
const QColor kSeparatorMaroon(128, 0, 0);

constexpr int kDesignWidth = 265;
constexpr int kDesignHeight = 85;
constexpr int kMinimumWidth = 100;
constexpr int kReadoutCells = 6;
constexpr int kStayOnTopInterval = 500;

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

QWidget* makePanel(QWidget* parent, const QColor& colour) {
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    setBackground(panel, colour);
    return panel;
}

QLabel* makeCaption(QWidget* row) {
    auto* label = new QLabel(row);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(platform::tahoma(16, true));
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kLightYellow);
    palette.setColor(QPalette::WindowText, kCaptionGrey);
    label->setPalette(palette);
    return label;
}

QString padded(const QString& caption) {
    return u' ' + caption + u' ';
}

void place(QLabel* caption, QWidget* holder, SevenSegmentLabel* readout, const RowLayout& row) {
    caption->setGeometry(row.caption);
    holder->setGeometry(row.holder);
    readout->setGeometry(row.readout);
}

} // namespace

TimeLeftWindow::TimeLeftWindow(TimeLeftServices services, std::unique_ptr<ActiveWindowProbe> probe)
    : QWidget(nullptr,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      services_(std::move(services)), settings_(services_.settings), probe_(std::move(probe)) {
    if (!probe_)
        probe_ = std::make_unique<X11ActiveWindowProbe>();
    setWindowTitle(services_.productName);
    setFont(platform::tahoma(11));
    setMinimumWidth(scaleDimension(kMinimumWidth));
    buildRows();

    stayOnTopTimer.setInterval(kStayOnTopInterval);
    connect(&stayOnTopTimer, &QTimer::timeout, this, [this] { keepOnTop(); });

    terminateAction = new QAction(QStringLiteral("Terminate"), this);
    terminateAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    terminateAction->setShortcutContext(Qt::WindowShortcut);
    connect(terminateAction, &QAction::triggered, this, [this] { terminateNow(); });
    addAction(terminateAction);

    lastRecordedPosition_ = pos();
    // A drag writes its place when it ends; a program that ends first writes it on its way out.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { recordPositionIfMoved(); });
}

TimeLeftWindow::~TimeLeftWindow() {
    recordPositionIfMoved();
}

void TimeLeftWindow::buildRows() {
    workPanel = makePanel(this, Qt::black);
    separator = makePanel(this, kSeparatorMaroon);
    idlePanel = makePanel(this, Qt::black);
    workCaption = makeCaption(workPanel);
    idleCaption = makeCaption(idlePanel);
    workCaption->setText(padded(QStringLiteral("Next Rest:")));
    idleCaption->setText(padded(QStringLiteral("Idle Time:")));
    workReadoutHolder = makePanel(workPanel, Qt::black);
    idleReadoutHolder = makePanel(idlePanel, Qt::black);
    workReadout = buildReadout(workReadoutHolder);
    idleReadout = buildReadout(idleReadoutHolder);
    for (QWidget* part : {workPanel, idlePanel, workReadoutHolder, idleReadoutHolder, separator}) {
        routeMouseToWindow(part);
    }
    routeMouseToWindow(workCaption);
    routeMouseToWindow(idleCaption);
}

SevenSegmentLabel* TimeLeftWindow::buildReadout(QWidget* holder) {
    auto* readout = new SevenSegmentLabel(holder);
    readout->setColor(Qt::black);
    readout->setDigitCount(kReadoutCells);
    readout->setColorOff(
        settings_.segmentColour(QStringLiteral("7SegmentOff"), QStringLiteral("$00050505")));
    readout->setColorOn(
        settings_.segmentColour(QStringLiteral("7SegmentOn"), QStringLiteral("$00E5E5D5")));
    routeMouseToWindow(readout);
    return readout;
}

void TimeLeftWindow::routeMouseToWindow(QWidget* part) {
    part->installEventFilter(this);
}

void TimeLeftWindow::setCaptions(const QString& nextRest, const QString& idleTime) {
    workCaption->setText(padded(nextRest));
    idleCaption->setText(padded(idleTime));
    nextRestLabelWidth = QFontMetrics(workCaption->font()).horizontalAdvance(workCaption->text());
    idleLabelWidth = QFontMetrics(idleCaption->font()).horizontalAdvance(idleCaption->text());
    widestLabelWidth = std::max(nextRestLabelWidth, idleLabelWidth);
}

void TimeLeftWindow::setScreenSnap(bool on) {
    screenSnap_ = on;
}

void TimeLeftWindow::restorePlacement(qint64 minutes) {
    resize(settings_.savedWidth().value_or(scaleDimension(kDesignWidth)),
           settings_.savedHeight().value_or(scaleDimension(kDesignHeight)));
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QPoint unsavedPlace =
        primary ? defaultPlace(frameSize(), primary->availableGeometry()) : QPoint();
    resetDisplay(minutes);
    // From here on the place and size go to the settings; the order of the flags decides
    // that setting the left edge writes Left and setting the top edge writes both.
    settings_.saveSizeOnResize = true;
    settings_.saveLeftOnMove = true;
    moveWindowTo(QPoint(settings_.savedLeft().value_or(unsavedPlace.x()), pos().y()));
    settings_.saveTopOnMove = true;
    moveWindowTo(QPoint(pos().x(), settings_.savedTop().value_or(unsavedPlace.y())));
}

void TimeLeftWindow::resetDisplay(qint64 minutes) {
    idleRowShown_ = settings_.idleRowShown();
    labelColumnWidth = idleRowShown_ ? widestLabelWidth : nextRestLabelWidth;
    workReadout->setText(readoutText(minutes * 60));
    idlePanel->setVisible(idleRowShown_);
    separator->setVisible(idleRowShown_);
    if (idleRowShown_)
        idleReadout->setText(readoutText(0));
    layOut();
}

void TimeLeftWindow::layOut() {
    const TimeLeftLayout layout =
        layOutTimeLeft({size(), idleRowShown_, labelColumnWidth, screenDpi()});
    settings_.recordResize(size());
    workPanel->setGeometry(layout.workPanel);
    separator->setGeometry(layout.separator);
    idlePanel->setGeometry(layout.idlePanel);
    place(workCaption, workReadoutHolder, workReadout, layout.workRow);
    place(idleCaption, idleReadoutHolder, idleReadout, layout.idleRow);
    workCaption->setVisible(layout.captionsVisible);
    idleCaption->setVisible(layout.captionsVisible);
    for (SevenSegmentLabel* readout : {workReadout, idleReadout}) {
        readout->setThickness(layout.thickness);
        // Resizing only marks the read-out's outlines stale; its image is rebuilt on request.
        readout->setNeedsRedraw(true);
        readout->update();
    }
}

void TimeLeftWindow::setWorkText(const QString& text) {
    workReadout->setText(text);
}

void TimeLeftWindow::setIdleText(const QString& text) {
    idleReadout->setText(text);
}

void TimeLeftWindow::setCountingColours(bool enabled) {
    const QColor colour = enabled ? kLightYellow : kPausedRed;
    for (QWidget* part : {static_cast<QWidget*>(this), workPanel, idlePanel,
                          static_cast<QWidget*>(workCaption), static_cast<QWidget*>(idleCaption)}) {
        setBackground(part, colour);
    }
}

void TimeLeftWindow::setStayOnTop(bool on) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on) {
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        // Changing the flags of a window takes it off the screen.
        if (wasVisible)
            show();
    }
    if (on)
        stayOnTopTimer.start();
    else
        stayOnTopTimer.stop();
}

void TimeLeftWindow::keepOnTop() {
    if (!isVisible())
        return;
    // The widget's own id is left stale when a change of flags gives it a new native
    // window; the window handle always has the current one.
    const WId ownId = windowHandle() ? windowHandle()->winId() : WId(0);
    if (foregroundOverlaps(frameGeometry(), ownId, probe_->activeWindow())) {
        raise();
        // Nothing else may send our requests to the X server before the next tick.
        QGuiApplication::sync();
    }
}

bool TimeLeftWindow::isShown() const {
    return isVisible();
}

void TimeLeftWindow::bringToFront() {
    if (isVisible())
        raise();
}

void TimeLeftWindow::showWindow() {
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        const QPoint back = bringBackOnScreen(pos(), frameSize(), primary->virtualGeometry(),
                                              primary->availableGeometry());
        if (back.x() != pos().x())
            moveWindowTo(QPoint(back.x(), pos().y()));
        if (back.y() != pos().y())
            moveWindowTo(QPoint(pos().x(), back.y()));
    }
    show();
    raise();
    activateWindow();
}

void TimeLeftWindow::closeWindow() {
    hide();
    offerStillHereBalloon();
}

QColor TimeLeftWindow::segmentColourOn() const {
    return workReadout->colorOn();
}

QColor TimeLeftWindow::segmentColourOff() const {
    return workReadout->colorOff();
}

void TimeLeftWindow::setSegmentColours(const QColor& on, const QColor& off) {
    for (SevenSegmentLabel* readout : {workReadout, idleReadout}) {
        readout->setColorOff(off);
        readout->setColorOn(on);
    }
}

void TimeLeftWindow::ensureHeightAtLeast(int minimumHeight) {
    if (height() < minimumHeight)
        resize(width(), minimumHeight);
}

void TimeLeftWindow::stopSavingSize() {
    // Nor the place: a drag under way, or the way out, must not bring back the file that the
    // reset has just removed.
    settings_.saveSizeOnResize = false;
    settings_.saveLeftOnMove = false;
    settings_.saveTopOnMove = false;
}

void TimeLeftWindow::offerStillHereBalloon() {
    if (terminating)
        return;
    if (settings_.balloonWanted() && services_.hooks.showBalloon)
        services_.hooks.showBalloon(QStringLiteral("Still Here"), services_.titleText);
}

void TimeLeftWindow::closeEvent(QCloseEvent* event) {
    // Only the close button (or the window manager's close) means "hide me"; the program's
    // own closing of every window on its way out passes quietly.
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    event->ignore();
    closeWindow();
}

void TimeLeftWindow::terminateNow() {
    terminating = true;
    if (services_.hooks.terminate)
        services_.hooks.terminate();
}

void TimeLeftWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void TimeLeftWindow::moveWindowTo(QPoint requested) {
    move(screenSnap_ ? snapToWorkArea(requested, frameSize(), ownWorkArea()) : requested);
    // Some platforms report the move before move() returns, others only once the window
    // system has done it; either way it is written once, and not at all when nothing moved.
    recordPositionUnlessDragging();
}

QRect TimeLeftWindow::ownWorkArea() const {
    const QScreen* own = screen();
    return own ? own->availableGeometry() : QRect();
}

void TimeLeftWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Also the moves nobody here asked for: the window manager's.
    recordPositionUnlessDragging();
}

void TimeLeftWindow::recordPositionUnlessDragging() {
    // A drag moves the window many times a second; its place is written once, when it ends.
    if (!drag_.dragging)
        recordPositionIfMoved();
}

void TimeLeftWindow::recordPositionIfMoved() {
    if (pos() == lastRecordedPosition_)
        return;
    lastRecordedPosition_ = pos();
    settings_.recordMove(lastRecordedPosition_);
}

void TimeLeftWindow::openMenuOrBeginDrag(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (services_.hooks.openMenuAt)
            services_.hooks.openMenuAt(QCursor::pos());
        return;
    }
    drag_.start(*event);
}

void TimeLeftWindow::continueDrag(QMouseEvent* event) {
    if (const std::optional<QPoint> requested = drag_.step(pos(), *event))
        moveWindowTo(*requested);
}

void TimeLeftWindow::endDrag(QMouseEvent* /*event*/) {
    drag_.stop();
    recordPositionIfMoved();
}

bool TimeLeftWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        openMenuOrBeginDrag(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        continueDrag(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        endDrag(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TimeLeftWindow::mousePressEvent(QMouseEvent* event) {
    openMenuOrBeginDrag(event);
}

void TimeLeftWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    openMenuOrBeginDrag(event);
}

void TimeLeftWindow::mouseMoveEvent(QMouseEvent* event) {
    continueDrag(event);
}

void TimeLeftWindow::mouseReleaseEvent(QMouseEvent* event) {
    endDrag(event);
}

} // namespace tessaro
