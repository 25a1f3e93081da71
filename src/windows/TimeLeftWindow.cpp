#include "windows/TimeLeftWindow.h"

#include "controls/AccessibleParts.h"
#include "controls/SevenSegmentLabel.h"
#include "core/WorkIdleEngine.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/X11WindowManager.h"
#include "windows/ScaleDimension.h"
#include "windows/TimeLeftLayout.h"
#include "windows/WindowPlacement.h"
#include "windows/X11ActiveWindowProbe.h"

#include <algorithm>
#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <utility>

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
// How often, and how many times, the first placement looks for the window manager's frame.
constexpr int kFrameWaitInterval = 50;
constexpr int kFrameWaitTicks = 60;
// How long after its first frame a window whose size was fixed for the mapping keeps it fixed:
// the frame is on its way to the compositor, and the freed size goes after it.
constexpr int kUnpinDelay = 500;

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
    label->setFont(TimeLeftWindow::captionFont());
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

TimeLeftWindow::TimeLeftWindow(TimeLeftServices services, std::unique_ptr<ActiveWindowProbe> probe,
                               std::unique_ptr<platform::WindowManager> windowManager)
    : QWidget(nullptr,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      services_(std::move(services)), settings_(services_.settings), probe_(std::move(probe)),
      windowManager_(std::move(windowManager)) {
    if (!probe_)
        probe_ = std::make_unique<X11ActiveWindowProbe>();
    if (!windowManager_)
        windowManager_ = std::make_unique<platform::X11WindowManager>();
    clock_.start();
    frameWait_.setInterval(kFrameWaitInterval);
    connect(&frameWait_, &QTimer::timeout, this, [this] { waitForFrame(); });
    // A panel that starts after the window, or changes its size, moves the corner.
    for (QScreen* screen : QGuiApplication::screens())
        watchWorkAreas(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this,
            [this](QScreen* screen) { watchWorkAreas(screen); });
    // The window comes up by itself, at login or from a command, while the user is typing
    // elsewhere: it must leave the keyboard where it is. A click on it still gives it the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(services_.productName);
    // A window of its own to a screen reader, not a pane; until the controller tells the time
    // left in words, it hears the program's name.
    describeForScreenReaders(this, {.role = QAccessible::Window});
    setAccessibleName(services_.productName);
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

QFont TimeLeftWindow::captionFont() {
    return platform::tahoma(16, true);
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
    // The read-outs are read as "Next Rest: 019:59" when a screen reader asks for them.
    workReadout->setAccessibleName(nextRest);
    idleReadout->setAccessibleName(idleTime);
    nextRestLabelWidth = QFontMetrics(workCaption->font()).horizontalAdvance(workCaption->text());
    idleLabelWidth = QFontMetrics(idleCaption->font()).horizontalAdvance(idleCaption->text());
    widestLabelWidth = std::max(nextRestLabelWidth, idleLabelWidth);
}

void TimeLeftWindow::setScreenSnap(bool on) {
    screenSnap_ = on;
}

void TimeLeftWindow::restorePlacement(qint64 minutes) {
    // The settings hold the outer size; until the manager has framed the window the inside
    // takes it, and gives up the frame's share once that is known. A first start keeps the
    // design size for the inside.
    const std::optional<int> savedWidth = settings_.savedWidth();
    const std::optional<int> savedHeight = settings_.savedHeight();
    resize(savedWidth.value_or(scaleDimension(kDesignWidth)),
           savedHeight.value_or(scaleDimension(kDesignHeight)));
    if (savedWidth || savedHeight)
        pendingOuterSize_ = QSize(savedWidth.value_or(0), savedHeight.value_or(0));
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QPoint unsavedPlace =
        primary ? defaultPlace(frameSize(), primary->availableGeometry()) : QPoint();
    resetDisplay(minutes);
    corner_.keep(!settings_.savedLeft().has_value(), !settings_.savedTop().has_value());
    // From here on the place and size go to the settings; the order of the flags decides
    // that setting the left edge writes Left and setting the top edge writes both.
    settings_.saveSizeOnResize = true;
    settings_.saveLeftOnMove = true;
    moveWindowTo(QPoint(settings_.savedLeft().value_or(unsavedPlace.x()), pos().y()));
    settings_.saveTopOnMove = true;
    moveWindowTo(QPoint(pos().x(), settings_.savedTop().value_or(unsavedPlace.y())));
    // A place saved with a monitor that is gone no longer shows the window anywhere.
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->geometry();
    if (!screens.isEmpty() && !isOnAnyScreen(frameGeometry(), screens)) {
        corner_.keep(true, true);
        moveWindowTo(unsavedPlace);
    }
    askedFramePlace_ = pos();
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
    settings_.recordResize(outerSize());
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

void TimeLeftWindow::announceTimeLeft(const QString& words) {
    // A change of the window's name is what a screen reader announces.
    if (accessibleName() != words)
        setAccessibleName(words);
}

void TimeLeftWindow::setRestNote(const QString& note) {
    // The read-outs keep the count where it stopped; the note says why, on hovering, and to a
    // screen reader.
    setToolTip(note);
    if (accessibleDescription() != note)
        setAccessibleDescription(note);
}

void TimeLeftWindow::setCountingColours(bool enabled) {
    const QColor colour = enabled ? kLightYellow : kPausedRed;
    for (QWidget* part : {static_cast<QWidget*>(this), workPanel, idlePanel,
                          static_cast<QWidget*>(workCaption), static_cast<QWidget*>(idleCaption)}) {
        setBackground(part, colour);
    }
}

void TimeLeftWindow::setStayOnTop(bool on) {
    stayOnTop_ = on;
    if (windowManager_->isRunning()) {
        // Asked of the manager, the window stays as it is; a change of the toolkit's flags
        // would take it off the screen and map it anew, which the manager may place elsewhere
        // and strip of its other hints.
        windowManager_->setAbove(nativeId(), on);
    } else if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on) {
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

WId TimeLeftWindow::nativeId() const {
    // The widget's own id is left stale when a change of flags gives it a new native
    // window; the window handle always has the current one.
    return windowHandle() ? windowHandle()->winId() : WId(0);
}

void TimeLeftWindow::keepOnTop() {
    if (!isVisible())
        return;
    if (foregroundOverlaps(frameGeometry(), nativeId(), probe_->activeWindow())) {
        // The top-most state itself came with the window's flags; this only restacks, and
        // never takes the keyboard from the window the user is typing in.
        windowManager_->raiseWithoutActivating(nativeId());
    }
}

void TimeLeftWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window is not mapped yet: the hints are in place when the window manager first
    // looks, also after a change of flags has given the window a new native one. A window
    // shown again right after it was hidden (a change of flags does that) races the manager,
    // which clears the state of a window it lets go only when it gets round to it, perhaps
    // after these hints were written; so they go once more, as requests, once it is mapped.
    applyWindowManagerHints();
    hintsAwaitManager_ = true;
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    focusHeldBack_ = windowManager_->showWithoutFocus(nativeId());
    if (windowManager_->floatsOnlyFixedSizes())
        pinSizeWhileMapping();
    // A manager that places windows itself puts a window it maps where it likes; the place the
    // window had is asked for again once the manager has taken it on.
    if (windowManager_->placesWindowsItself())
        awaited_.expect(lastRecordedPosition_);
    if (corner_.keeping())
        corner_.shownAgain();
    frameTaken_ = false;
    frameWaitTicks_ = 0;
    frameWait_.start();
}

void TimeLeftWindow::applyWindowManagerHints() {
    // Without a tray the taskbar entry is the way back to a minimised window.
    windowManager_->setSkipTaskbar(nativeId(), trayAvailable_);
    windowManager_->setOnAllWorkspaces(nativeId());
    if (windowManager_->isRunning())
        windowManager_->setAbove(nativeId(), stayOnTop_);
}

void TimeLeftWindow::waitForFrame() {
    // The default place and the saved size are for the whole frame, which exists only once the
    // window manager has put it around the window; without a window manager there is none and
    // place and size stand.
    if (const std::optional<QMargins> frame = windowManager_->frameExtents(nativeId())) {
        frameWait_.stop();
        // Framed, the window has been taken on: the manager's choice of focus is behind it.
        acceptFocusIfHeldBack();
        takeFrameOnce(*frame);
        if (corner_.keeping())
            placeInCorner();
        else if (const std::optional<QPoint> place = awaited_.awaited())
            askManagerFor(*place);
        return;
    }
    if (!windowManager_->isRunning()) {
        frameWait_.stop();
        corner_.release();
        awaited_.forget();
        acceptFocusIfHeldBack();
        frameTaken_ = true;
        takeFrame(knownFrame().value_or(QMargins()));
        return;
    }
    // A manager slow to adopt the window places it when its report of the framed window
    // comes in.
    if (++frameWaitTicks_ >= kFrameWaitTicks) {
        frameWait_.stop();
        acceptFocusIfHeldBack();
        // A manager that never takes the window on is not waited for any longer.
        if (!awaited_.asked())
            awaited_.forget();
    }
}

void TimeLeftWindow::acceptFocusIfHeldBack() {
    if (!focusHeldBack_)
        return;
    focusHeldBack_ = false;
    windowManager_->acceptFocusOnClick(nativeId());
}

void TimeLeftWindow::askManagerFor(QPoint frame) {
    awaited_.await(frame, clock_.elapsed());
    windowManager_->moveFrame(nativeId(), frame);
}

bool TimeLeftWindow::followManagersReport() {
    switch (awaited_.reported(framePosition(), clock_.elapsed())) {
    case AwaitedPlace::Report::onTheWay:
        if (corner_.keeping())
            placeInCorner();
        else if (const std::optional<QPoint> place = awaited_.awaited())
            windowManager_->moveFrame(nativeId(), *place);
        return false;
    case AwaitedPlace::Report::usersMove:
        corner_.release();
        return true;
    case AwaitedPlace::Report::arrived:
        break;
    }
    return true;
}

void TimeLeftWindow::pinSizeWhileMapping() {
    sizePinned_ = true;
    setMinimumSize(size());
    setMaximumSize(size());
}

void TimeLeftWindow::unpinSize() {
    if (!sizePinned_)
        return;
    sizePinned_ = false;
    setMinimumSize(scaleDimension(kMinimumWidth), 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TimeLeftWindow::placeInCorner() {
    if (!corner_.keeping() || !isVisible())
        return;
    const std::optional<QMargins> frame = windowManager_->frameExtents(nativeId());
    if (!frame)
        return;
    frameWait_.stop();
    acceptFocusIfHeldBack();
    takeFrameOnce(*frame);
    // The toolkit learns of the frame only when the window manager's next report of the
    // window's place comes in, and until then takes the place of the frame for that of the
    // inside; so the inside is placed, from the frame the manager has already announced.
    if (const std::optional<QPoint> inside = corner_.placeFor(geometry().topLeft(), size(), *frame,
                                                              ownWorkArea(), clock_.elapsed())) {
        if (windowManager_->placesWindowsItself()) {
            askManagerFor(*inside - QPoint(frame->left(), frame->top()));
            return;
        }
        setGeometry(QRect(*inside, size()));
        recordPositionUnlessDragging();
    }
}

void TimeLeftWindow::watchWorkAreas(QScreen* screen) {
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { placeInCorner(); });
}

bool TimeLeftWindow::isShown() const {
    return isVisible() && !isMinimized();
}

void TimeLeftWindow::setTrayAvailable(bool available) {
    if (trayAvailable_ == available)
        return;
    trayAvailable_ = available;
    if (isVisible())
        windowManager_->setSkipTaskbar(nativeId(), trayAvailable_);
}

void TimeLeftWindow::bringToFront() {
    // A manager that places windows itself keeps floating windows on top by itself.
    if (isVisible() && !windowManager_->placesWindowsItself())
        raise();
}

void TimeLeftWindow::showWindow() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary && windowManager_->placesWindowsItself()) {
        // The manager reports the frame late, or not at all while the window is hidden: the
        // place asked for last is where it is going.
        const QPoint at = awaited_.awaited().value_or(framePosition());
        const QPoint back = bringBackOnScreen(at, frameRect().size(), primary->virtualGeometry(),
                                              primary->availableGeometry());
        if (back != at)
            moveWindowTo(back);
    } else if (primary) {
        const QPoint back = bringBackOnScreen(pos(), frameSize(), primary->virtualGeometry(),
                                              primary->availableGeometry());
        if (back.x() != pos().x())
            moveWindowTo(QPoint(back.x(), pos().y()));
        if (back.y() != pos().y())
            moveWindowTo(QPoint(pos().x(), back.y()));
    }
    if (isMinimized()) {
        // Restoring a minimised window where it is counts as activating it for some window
        // managers (openbox); withdrawn and mapped anew, it comes back as it came at the start.
        hide();
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    if (!windowManager_->placesWindowsItself())
        raise();
}

void TimeLeftWindow::closeWindow() {
    if (!trayAvailable_) {
        // Hidden, the window could not be brought back by anything; minimised, its taskbar
        // entry brings it back.
        showMinimized();
        return;
    }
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
    // Under a window manager Alt+F4 never reaches the window as a key: the manager takes it and
    // sends a close request. A close request that comes while the window has the focus and Alt
    // is held down is that Alt+F4.
    if (isActiveWindow() && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier)) {
        terminateNow();
        return;
    }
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
    // The program's own resizing keeps the corner; one through the frame is the user's, and if
    // it moves the window, the move ends the keeping.
    if (!event->spontaneous()) {
        // Sway puts a window whose size the program changes in the middle of the output; it is
        // asked back when it says so.
        if (isVisible() && windowManager_->placesWindowsItself() && !corner_.keeping())
            awaited_.await(awaited_.awaited().value_or(lastRecordedPosition_), clock_.elapsed());
        placeInCorner();
    }
}

void TimeLeftWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The read-out has a size of its own, which the user may change with the frame; some
    // managers (Openbox) offer maximising whatever the window's hints say, and a maximised
    // read-out is a screen full of digits. The manager is asked to undo it, as it kept the
    // place from before: the toolkit's own idea of that place may already be the maximised
    // one, when the new size reached it before the new state did.
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        windowManager_->restoreFromMaximised(nativeId());
}

void TimeLeftWindow::moveWindowTo(QPoint requested) {
    if (isVisible() && windowManager_->placesWindowsItself()) {
        // Sway takes no place from the window itself once it is shown.
        askManagerFor(screenSnap_ ? snapToWorkArea(requested, frameRect().size(), ownWorkArea())
                                  : requested);
        return;
    }
    move(screenSnap_ ? snapToWorkArea(requested, outerSize(), ownWorkArea()) : requested);
    // Some platforms report the move before move() returns, others only once the window
    // system has done it; either way it is written once, and not at all when nothing moved.
    recordPositionUnlessDragging();
}

QRect TimeLeftWindow::ownWorkArea() const {
    const QScreen* own = screen();
    if (!own)
        return QRect();
    // Qt applies the window manager's work area to one monitor only; every other monitor would
    // count its panels as free space.
    const std::optional<QRect> managed = windowManager_->workArea();
    const QRect area = managed ? own->geometry() & *managed : QRect();
    return area.isEmpty() ? own->availableGeometry() : area;
}

std::optional<QMargins> TimeLeftWindow::knownFrame() const {
    // The frame the manager has announced, which is what the size is restored with; else the
    // toolkit's idea of the frame (also a frame it draws itself, as on Wayland). On a scaled
    // desktop the toolkit rounds the frame's device pixels its own way, and a size saved with
    // one rounding and restored with the other would shrink at every start.
    if (const std::optional<QMargins> announced = windowManager_->frameExtents(nativeId()))
        return announced;
    const QRect outer = frameGeometry();
    const QRect inside = geometry();
    if (outer != inside) {
        return QMargins(inside.left() - outer.left(), inside.top() - outer.top(),
                        outer.right() - inside.right(), outer.bottom() - inside.bottom());
    }
    return std::nullopt;
}

QSize TimeLeftWindow::outerSize() const {
    if (pendingOuterSize_)
        return size();
    return size().grownBy(knownFrame().value_or(QMargins()));
}

void TimeLeftWindow::takeFrameOnce(const QMargins& frame) {
    if (frameTaken_)
        return;
    frameTaken_ = true;
    takeFrame(frame);
}

void TimeLeftWindow::takeFrame(const QMargins& frame) {
    if (pendingOuterSize_) {
        const QSize outer = *pendingOuterSize_;
        pendingOuterSize_.reset();
        const QSize inside =
            QSize(outer.width() > 0 ? outer.width() - frame.left() - frame.right() : width(),
                  outer.height() > 0 ? outer.height() - frame.top() - frame.bottom() : height())
                .expandedTo(minimumSize())
                .expandedTo(QSize(1, 1));
        if (inside != size()) {
            // The inside is placed, not only resized: the toolkit may not know the frame yet,
            // and would take the frame's place for the inside's. The frame stays where it was
            // put; the resize writes the outer size.
            setGeometry(QRect(askedFramePlace_ + QPoint(frame.left(), frame.top()), inside));
            return;
        }
    }
    settings_.recordResize(outerSize());
}

QPoint TimeLeftWindow::framePosition() const {
    // Until the toolkit has heard of the frame its own idea of the frame's place is the inside's;
    // the place written must be the frame's, which the next start puts back as such. Sway never
    // tells the toolkit of its frame at all.
    if (frameGeometry() == geometry()) {
        if (const std::optional<QMargins> frame = windowManager_->frameExtents(nativeId()))
            return geometry().topLeft() - QPoint(frame->left(), frame->top());
    }
    return pos();
}

QRect TimeLeftWindow::frameRect() const {
    if (frameGeometry() == geometry()) {
        if (const std::optional<QMargins> frame = windowManager_->frameExtents(nativeId()))
            return geometry().marginsAdded(*frame);
    }
    return QRect(pos(), frameSize());
}

void TimeLeftWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A native Wayland window is where the compositor put it, which nobody tells the program:
    // the place saved for the next start under X stays as it is.
    if (event->spontaneous() && !windowManager_->reportsWindowPlaces())
        return;
    if (windowManager_->placesWindowsItself()) {
        // The manager's reports on the way to the place asked for are not written down.
        if (!event->spontaneous() || followManagersReport())
            recordPositionUnlessDragging();
        return;
    }
    // Only the window system's reports say where the window is; the toolkit's own echo of a
    // move asked for comes before the window system has carried it out.
    if (corner_.keeping() && event->spontaneous()) {
        const std::optional<QMargins> frame = windowManager_->frameExtents(nativeId());
        if (frame && corner_.moved(geometry().topLeft(), *frame, clock_.elapsed()))
            placeInCorner();
    }
    // Also the moves nobody here asked for: the window manager's.
    recordPositionUnlessDragging();
}

void TimeLeftWindow::recordPositionUnlessDragging() {
    // A drag moves the window many times a second; its place is written once, when it ends.
    if (!drag_.dragging)
        recordPositionIfMoved();
}

void TimeLeftWindow::recordPositionIfMoved() {
    const QPoint place = framePosition();
    if (place == lastRecordedPosition_)
        return;
    lastRecordedPosition_ = place;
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
    // Where the manager reports the window late, the drag goes on from the place last asked for.
    const QPoint from = windowManager_->placesWindowsItself()
                            ? awaited_.awaited().value_or(framePosition())
                            : pos();
    if (const std::optional<QPoint> requested = drag_.step(from, *event)) {
        corner_.release();
        moveWindowTo(*requested);
    }
}

void TimeLeftWindow::endDrag(QMouseEvent* /*event*/) {
    drag_.stop();
    recordPositionIfMoved();
}

bool TimeLeftWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        // Only the window manager maps a managed window: the first exposure after a show is
        // the sign that it has taken the window on.
        if (event->type() == QEvent::Expose && hintsAwaitManager_ && windowHandle()->isExposed()) {
            hintsAwaitManager_ = false;
            applyWindowManagerHints();
        }
        // The first frame shown goes to the compositor as the window maps; the size it was
        // mapped with has done its work once that frame is on its way.
        if (event->type() == QEvent::Expose && sizePinned_ && windowHandle()->isExposed())
            QTimer::singleShot(kUnpinDelay, this, [this] { unpinSize(); });
        return false;
    }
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

void TimeLeftWindow::openMenuOverWindow() {
    if (services_.hooks.openMenuAt)
        services_.hooks.openMenuAt(mapToGlobal(QPoint(width() / 2, height() / 2)));
}

void TimeLeftWindow::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (menuKey || shiftF10) {
        event->accept();
        openMenuOverWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TimeLeftWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The right button opens the menu as it is pressed; only the keyboard's request comes here.
    if (event->reason() == QContextMenuEvent::Keyboard)
        openMenuOverWindow();
    event->accept();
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
