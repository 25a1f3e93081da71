/*
 * Builds and runs the floating time-left window: two black rows, each a caption label beside a
 * holder panel with a seven-segment read-out, split by a maroon strip. Every child part sends its
 * mouse events to the window through an event filter, so a press anywhere opens the menu or starts
 * a drag, and each drag step goes through moveWindowTo. setCaptions measures the caption widths
 * that SaatSifirla and FormResize lay out with; until it runs those widths are 0. Each resize is
 * handed to the settings and each change of place is recorded by WMMove. When stay-on-top is on, a
 * timer raises the window while the active window overlaps it.
 */
#include "windows/TimeLeftForm.h"

#include "app/WorkIdleEngine.h"
#include "controls/SevenSegmentLabel.h"
#include "platform/Fonts.h"
#include "windows/ScaleDimension.h"
#include "windows/TimeLeftLayout.h"
#include "windows/WindowPlacement.h"
#include "windows/X11ActiveWindowProbe.h"

#include <algorithm>
#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace tessaro {

namespace {

// Yellow marks counting and red marks paused; setCountingColours switches between them.
const QColor kLightYellow(255, 255, 128);
const QColor kPausedRed(255, 0, 0);
const QColor kCaptionGrey(128, 128, 128);
const QColor kSeparatorMaroon(128, 0, 0);

// Client size before scaling, used when the settings hold no size.
constexpr int kDesignWidth = 265;
constexpr int kDesignHeight = 85;
constexpr int kMinimumWidth = 100;
constexpr int kReadoutCells = 6;
// Milliseconds between stay-on-top checks.
constexpr int kStayOnTopInterval = 500;

// Only the palette's Window role changes, and it shows only where the widget fills its background.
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

// Plain text so a translated caption is never read as markup; grey on the counting yellow.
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

// The spaces count in the widths setCaptions measures, leaving a gap at each end of the caption.
QString padded(const QString& caption) {
    return u' ' + caption + u' ';
}

// Caption and holder are in row coordinates; the read-out is in its holder's coordinates.
void place(QLabel* caption, QWidget* holder, TZof7SegmentLabel* readout, const RowLayout& row) {
    caption->setGeometry(row.caption);
    holder->setGeometry(row.holder);
    readout->setGeometry(row.readout);
}

} // namespace

// The customize hint drops the default decorations, so only the title and the close button remain.
TForm2::TForm2(TimeLeftServices services, std::unique_ptr<ActiveWindowProbe> probe)
    : QWidget(nullptr,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      services_(std::move(services)), settings_(services_.settings), probe_(std::move(probe)) {
    // Without a probe supplied, the X11 one is used, so the stay-on-top check always has one to
    // ask.
    if (!probe_)
        probe_ = std::make_unique<X11ActiveWindowProbe>();
    setWindowTitle(services_.productName);
    setFont(platform::tahoma(11));
    setMinimumWidth(ScaleDimension(kMinimumWidth));
    buildRows();

    // Only configured here; setStayOnTop starts and stops it.
    TimerStayOnTop.setInterval(kStayOnTopInterval);
    connect(&TimerStayOnTop, &QTimer::timeout, this, [this] { TimerStayOnTopTimer(); });

    // Alt+F4 ends the program instead of hiding the window; the window-level context keeps the
    // shortcut to this window while it is active.
    Terminate1 = new QAction(QStringLiteral("Terminate"), this);
    Terminate1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    Terminate1->setShortcutContext(Qt::WindowShortcut);
    connect(Terminate1, &QAction::triggered, this, [this] { Terminate1Execute(); });
    addAction(Terminate1);

    // The baseline for WMMove's comparisons, so a first move to the same place writes nothing.
    lastRecordedPosition_ = pos();
}

TForm2::~TForm2() = default;

// Parents are made before their children: rows, then captions and holders, then the read-outs in
// the holders. Geometry comes later, from FormResize.
void TForm2::buildRows() {
    Panel1 = makePanel(this, Qt::black);
    Panel5 = makePanel(this, kSeparatorMaroon);
    Panel2 = makePanel(this, Qt::black);
    Label2 = makeCaption(Panel1);
    Label3 = makeCaption(Panel2);
    Label2->setText(padded(QStringLiteral("Next Rest:")));
    Label3->setText(padded(QStringLiteral("Idle Time:")));
    Panel3 = makePanel(Panel1, Qt::black);
    Panel4 = makePanel(Panel2, Qt::black);
    My7Seg1 = buildReadout(Panel3);
    My7Seg2 = buildReadout(Panel4);
    // The filter consumes these children's mouse events and runs the window's own handlers, so the
    // whole window drags as one.
    for (QWidget* part : {Panel1, Panel2, Panel3, Panel4, Panel5}) {
        routeMouseToForm(part);
    }
    routeMouseToForm(Label2);
    routeMouseToForm(Label3);
}

// Both read-outs start from the same colour pair, read from the settings with the given default
// texts as fallback.
TZof7SegmentLabel* TForm2::buildReadout(QWidget* holder) {
    auto* readout = new TZof7SegmentLabel(holder);
    readout->SetColor(Qt::black);
    readout->SetDigitCount(kReadoutCells);
    readout->SetColorOff(
        settings_.segmentColour(QStringLiteral("7SegmentOff"), QStringLiteral("$00050505")));
    readout->SetColorOn(
        settings_.segmentColour(QStringLiteral("7SegmentOn"), QStringLiteral("$00E5E5D5")));
    routeMouseToForm(readout);
    return readout;
}

void TForm2::routeMouseToForm(QWidget* part) {
    part->installEventFilter(this);
}

void TForm2::setCaptions(const QString& nextRest, const QString& idleTime) {
    Label2->setText(padded(nextRest));
    Label3->setText(padded(idleTime));
    // Measured on the padded text in each label's own font; SaatSifirla picks which width the
    // caption column uses.
    NextRestLabelWidth = QFontMetrics(Label2->font()).horizontalAdvance(Label2->text());
    IdleLabelWidth = QFontMetrics(Label3->font()).horizontalAdvance(Label3->text());
    WidestLabelWidth = std::max(NextRestLabelWidth, IdleLabelWidth);
}

void TForm2::setScreenSnap(bool on) {
    screenSnap_ = on;
}

// Size comes before place, so the default place is worked out from the size just set.
void TForm2::restorePlacement(qint64 minutes) {
    // Each side falls back on its own: a saved width with no saved height keeps the design height.
    resize(settings_.savedWidth().value_or(ScaleDimension(kDesignWidth)),
           settings_.savedHeight().value_or(ScaleDimension(kDesignHeight)));
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QPoint defaultPlace =
        primary ? DefaultPlace(frameSize(), primary->availableGeometry()) : QPoint();
    SaatSifirla(minutes);
    // From here on the place and size go to the settings; the order of the flags decides
    // that setting the left edge writes Left and setting the top edge writes both.
    settings_.SaveSizeOnResize = true;
    settings_.SaveLeftOnMove = true;
    // Each edge falls back separately, so a file with Left but no Top keeps the saved x and takes
    // the default y.
    moveWindowTo(QPoint(settings_.savedLeft().value_or(defaultPlace.x()), pos().y()));
    settings_.SaveTopOnMove = true;
    moveWindowTo(QPoint(pos().x(), settings_.savedTop().value_or(defaultPlace.y())));
}

// Re-reads the idle-row setting on every call, so a change takes effect at the next reset. minutes
// * 60 hands readoutText seconds: 20 minutes gives readoutText(1200).
void TForm2::SaatSifirla(qint64 minutes) {
    idleRowShown_ = settings_.idleRowShown();
    // With the work row alone, the column is only as wide as its own caption.
    LabelColumnWidth = idleRowShown_ ? WidestLabelWidth : NextRestLabelWidth;
    My7Seg1->SetText(readoutText(minutes * 60));
    Panel2->setVisible(idleRowShown_);
    Panel5->setVisible(idleRowShown_);
    // A hidden idle read-out keeps its old text; a shown one starts at zero.
    if (idleRowShown_)
        My7Seg2->SetText(readoutText(0));
    FormResize();
}

// Recomputed in full on every resize and reset from client size, idle row, column width and screen
// DPI.
void TForm2::FormResize() {
    const TimeLeftLayout layout =
        LayOutTimeLeft({size(), idleRowShown_, LabelColumnWidth, ScreenDpi()});
    // The size goes to the settings before the parts are placed; the save flag decides whether it
    // is written.
    settings_.recordResize(size());
    Panel1->setGeometry(layout.Panel1);
    Panel5->setGeometry(layout.Panel5);
    Panel2->setGeometry(layout.Panel2);
    place(Label2, Panel3, My7Seg1, layout.workRow);
    // The idle row is placed even while hidden, so it is ready when it shows.
    place(Label3, Panel4, My7Seg2, layout.idleRow);
    Label2->setVisible(layout.captionsVisible);
    Label3->setVisible(layout.captionsVisible);
    // Both read-outs take one thickness, so their digits match although the idle row is shorter.
    for (TZof7SegmentLabel* readout : {My7Seg1, My7Seg2}) {
        readout->SetThickness(layout.thickness);
        // Resizing only marks the read-out's outlines stale; its image is rebuilt on request.
        readout->SetRedraw(true);
        readout->update();
    }
}

void TForm2::setWorkText(const QString& text) {
    My7Seg1->SetText(text);
}

void TForm2::setIdleText(const QString& text) {
    My7Seg2->SetText(text);
}

// Only the backgrounds behind the captions change; the holders, the strip and the segment colours
// stay as they are.
void TForm2::setCountingColours(bool enabled) {
    const QColor colour = enabled ? kLightYellow : kPausedRed;
    for (QWidget* part : {static_cast<QWidget*>(this), Panel1, Panel2,
                          static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3)}) {
        setBackground(part, colour);
    }
}

void TForm2::setStayOnTop(bool on) {
    // The flags are touched only when they differ, since each change re-creates the native window;
    // the timer is still started or stopped on every call.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on) {
        // Read before the flag change, which hides the window.
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        // Changing the flags of a window takes it off the screen.
        if (wasVisible)
            show();
    }
    if (on)
        TimerStayOnTop.start();
    else
        TimerStayOnTop.stop();
}

// A hidden window is skipped; otherwise a true result from ForegroundOverlaps, given the frame,
// the current native id and the active window, raises this one.
void TForm2::TimerStayOnTopTimer() {
    if (!isVisible())
        return;
    // The widget's own id is left stale when a change of flags gives it a new native
    // window; the window handle always has the current one.
    const WId ownId = windowHandle() ? windowHandle()->winId() : WId(0);
    if (ForegroundOverlaps(frameGeometry(), ownId, probe_->activeWindow())) {
        raise();
        // Nothing else may send our requests to the X server before the next tick.
        QGuiApplication::sync();
    }
}

bool TForm2::isShown() const {
    return isVisible();
}

void TForm2::bringToFront() {
    if (isVisible())
        raise();
}

// A correction from BringBackOnScreen is applied one axis at a time through moveWindowTo, so each
// changed edge is snapped and recorded; then the window is shown, raised and activated.
void TForm2::showWindow() {
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        const QPoint back = BringBackOnScreen(pos(), frameSize(), primary->virtualGeometry(),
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

// Hidden, not destroyed, so showWindow can bring it back as it was.
void TForm2::closeWindow() {
    hide();
    FormClose();
}

QColor TForm2::segmentColourOn() const {
    return My7Seg1->ColorOn();
}

QColor TForm2::segmentColourOff() const {
    return My7Seg1->ColorOff();
}

void TForm2::setSegmentColours(const QColor& on, const QColor& off) {
    for (TZof7SegmentLabel* readout : {My7Seg1, My7Seg2}) {
        readout->SetColorOff(off);
        readout->SetColorOn(on);
    }
}

void TForm2::ensureHeightAtLeast(int minimumHeight) {
    if (height() < minimumHeight)
        resize(width(), minimumHeight);
}

void TForm2::stopSavingSize() {
    settings_.SaveSizeOnResize = false;
}

// No balloon while terminating; otherwise it needs both the setting and a hook, and a missing hook
// passes silently.
void TForm2::FormClose() {
    if (Terminating)
        return;
    if (settings_.balloonWanted() && services_.hooks.showBalloon)
        services_.hooks.showBalloon(QStringLiteral("Still Here"), services_.titleText);
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Only the close button (or the window manager's close) means "hide me"; the program's
    // own closing of every window on its way out passes quietly.
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    // Ignoring the event keeps the window alive; closeWindow only hides it.
    event->ignore();
    closeWindow();
}

void TForm2::Terminate1Execute() {
    // Set before the hook runs, so a closeWindow reached during termination offers no balloon.
    Terminating = true;
    if (services_.hooks.terminate)
        services_.hooks.terminate();
}

void TForm2::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, then the layout for the new size.
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm2::moveWindowTo(QPoint requested) {
    // Snapping uses the frame size and the work area of the screen the window is on now.
    move(screenSnap_ ? SnapToWorkArea(requested, frameSize(), ownWorkArea()) : requested);
    // Some platforms report the move before move() returns, others only once the window
    // system has done it; either way it is written once, and not at all when nothing moved.
    if (pos() != lastRecordedPosition_)
        WMMove();
}

// An empty rect when the window has no screen yet.
QRect TForm2::ownWorkArea() const {
    const QScreen* own = screen();
    return own ? own->availableGeometry() : QRect();
}

void TForm2::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Also the moves nobody here asked for: the window manager's.
    if (pos() != lastRecordedPosition_)
        WMMove();
}

// The only writer of lastRecordedPosition_, so moveWindowTo and moveEvent both compare against
// what the settings last got.
void TForm2::WMMove() {
    lastRecordedPosition_ = pos();
    settings_.recordMove(lastRecordedPosition_);
}

// The right button opens the menu at the cursor and never starts a drag; any other button, a
// double click included, starts one.
void TForm2::FormMouseDown(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (services_.hooks.openMenuAt)
            services_.hooks.openMenuAt(QCursor::pos());
        return;
    }
    drag_.start(*event);
}

void TForm2::FormMouseMove(QMouseEvent* event) {
    // A step that yields no place leaves the window where it is; one that does goes through
    // moveWindowTo, so snapping and recording apply to drags too.
    if (const std::optional<QPoint> requested = drag_.step(pos(), *event))
        moveWindowTo(*requested);
}

void TForm2::FormMouseUp(QMouseEvent* /*event*/) {
    drag_.stop();
}

// Mouse events from the child parts are consumed here so the children never act on them; all other
// events pass on.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        FormMouseDown(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        FormMouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        FormMouseUp(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TForm2::mousePressEvent(QMouseEvent* event) {
    FormMouseDown(event);
}

void TForm2::mouseDoubleClickEvent(QMouseEvent* event) {
    FormMouseDown(event);
}

void TForm2::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove(event);
}

void TForm2::mouseReleaseEvent(QMouseEvent* event) {
    FormMouseUp(event);
}

} // namespace tessaro
