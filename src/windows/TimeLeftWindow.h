#pragma once

#include "platform/WindowManager.h"
#include "ui/TimeLeftView.h"
#include "windows/AwaitedPlace.h"
#include "windows/CornerPlacement.h"
#include "windows/ForegroundOverlaps.h"
#include "windows/TimeLeftSettings.h"
#include "windows/WindowDrag.h"

#include <memory>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QAction;
class QLabel;
class QScreen;

namespace tessaro {

class SevenSegmentLabel;

// The floating time-left window: "Next Rest:" with the work read-out and, when the idle row
// is on, "Idle Time:" with the idle read-out. Dragged by any part of it, resized by its
// frame; it keeps its place and size in the settings and never shows in the taskbar.
class TimeLeftWindow final : public QWidget, public TimeLeftView {
    Q_OBJECT

public:
    explicit TimeLeftWindow(TimeLeftServices services,
                            std::unique_ptr<ActiveWindowProbe> probe = {},
                            std::unique_ptr<platform::WindowManager> windowManager = {});
    ~TimeLeftWindow() override;

    // The font of the two captions, the only text the window measures.
    static QFont captionFont();

    // TimeLeftView
    void setCaptions(const QString& nextRest, const QString& idleTime) override;
    void setScreenSnap(bool on) override;
    void restorePlacement(qint64 minutes) override;
    void resetDisplay(qint64 minutes) override;
    void setWorkText(const QString& text) override;
    void setIdleText(const QString& text) override;
    void announceTimeLeft(const QString& words) override;
    void setCountingColours(bool enabled) override;
    void setRestNote(const QString& note) override;
    void setStayOnTop(bool on) override;
    bool isShown() const override;
    void bringToFront() override;
    void showWindow() override;
    void closeWindow() override;
    QColor segmentColourOn() const override;
    QColor segmentColourOff() const override;
    void setSegmentColours(const QColor& on, const QColor& off) override;
    void ensureHeightAtLeast(int height) override;
    void stopSavingSize() override;
    void setTrayAvailable(bool available) override;

    bool screenSnap() const { return screenSnap_; }

    // The parts, under the names the rest of the program uses for them. The window owns
    // them all.
    QWidget* workPanel = nullptr;         // work row
    QWidget* idlePanel = nullptr;         // idle row
    QWidget* workReadoutHolder = nullptr; // holds workReadout
    QWidget* idleReadoutHolder = nullptr; // holds idleReadout
    QWidget* separator = nullptr;         // strip between the rows
    QLabel* workCaption = nullptr;
    QLabel* idleCaption = nullptr;
    SevenSegmentLabel* workReadout = nullptr;
    SevenSegmentLabel* idleReadout = nullptr;
    QTimer stayOnTopTimer;
    QAction* terminateAction = nullptr;

    // Natural widths of the translated captions and the width the current layout gives them.
    int nextRestLabelWidth = 0;
    int idleLabelWidth = 0;
    int widestLabelWidth = 0;
    int labelColumnWidth = 0;

    bool terminating = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildRows();
    SevenSegmentLabel* buildReadout(QWidget* holder);
    void routeMouseToWindow(QWidget* part);

    void layOut();
    void openMenuOrBeginDrag(QMouseEvent* event);
    // The Menu key or Shift+F10: the menu opens over the window, where the keyboard's user
    // looks, not at the pointer.
    void openMenuOverWindow();
    void continueDrag(QMouseEvent* event);
    void endDrag(QMouseEvent* event);
    void offerStillHereBalloon();
    void recordPositionUnlessDragging();
    void recordPositionIfMoved();
    void keepOnTop();
    WId nativeId() const;
    void applyWindowManagerHints();
    void waitForFrame();
    void placeInCorner();
    void acceptFocusIfHeldBack();
    // A manager that places windows itself (sway) is asked for the frame's place and reports
    // it back; until then its own reports are not written down.
    void askManagerFor(QPoint frame);
    bool followManagersReport();
    // Fixes the size while a manager that tiles other windows (sway, native Wayland) maps the
    // window, so that it floats at its own size; the size is freed once the window is shown.
    void pinSizeWhileMapping();
    void unpinSize();
    void watchWorkAreas(QScreen* screen);
    void terminateNow();

    // Every position the program asks for goes through here: snapped when snapping is on,
    // then written to the settings.
    void moveWindowTo(QPoint requested);
    QRect ownWorkArea() const;
    // The place of the frame's top-left corner, also before the toolkit knows of the frame.
    QPoint framePosition() const;
    // The size of the whole window, frame and all, as the settings keep it; before the frame
    // is known, the inside's.
    QSize outerSize() const;
    std::optional<QMargins> knownFrame() const;
    // The manager has framed the window: a saved outer size becomes the inside's size, and the
    // outer size is written.
    void takeFrame(const QMargins& frame);
    void takeFrameOnce(const QMargins& frame);
    // The frame's place and size, also where only the window manager knows the frame.
    QRect frameRect() const;

    TimeLeftServices services_;
    TimeLeftSettings settings_;
    std::unique_ptr<ActiveWindowProbe> probe_;
    std::unique_ptr<platform::WindowManager> windowManager_;
    bool trayAvailable_ = true;
    bool stayOnTop_ = false;
    // The saved outer size (a side not saved is 0), until the frame it includes is known; the
    // inside holds it meanwhile.
    std::optional<QSize> pendingOuterSize_;
    // The frame of the current showing has been taken into the size and the settings.
    bool frameTaken_ = false;
    // Where the frame was put at start-up, before the manager framed the window.
    QPoint askedFramePlace_;
    // The window was shown anew and the manager has not taken it on yet: its hints go again as
    // requests once it has (see showEvent).
    bool hintsAwaitManager_ = false;
    // The sides of the place that came from the default, not from the settings: they follow
    // the frame, the work area and the size until the user moves the window.
    CornerPlacement corner_;
    AwaitedPlace awaited_;
    // Shown without the focus until the manager has taken the window on.
    bool focusHeldBack_ = false;
    bool sizePinned_ = false;
    QElapsedTimer clock_;
    QTimer frameWait_;
    int frameWaitTicks_ = 0;
    bool screenSnap_ = false;
    bool idleRowShown_ = false;
    WindowDrag drag_;
    QPoint lastRecordedPosition_;
};

} // namespace tessaro
