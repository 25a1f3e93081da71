#pragma once

#include "app/TimeLeftView.h"
#include "windows/ForegroundOverlaps.h"
#include "windows/TimeLeftSettings.h"
#include "windows/WindowDrag.h"

#include <memory>
#include <QTimer>
#include <QWidget>

class QAction;
class QLabel;

namespace tessaro {

class TZof7SegmentLabel;

// The floating time-left window: "Next Rest:" with the work read-out and, when the idle row
// is on, "Idle Time:" with the idle read-out. Dragged by any part of it, resized by its
// frame; it keeps its place and size in the settings and never shows in the taskbar.
class TForm2 final : public QWidget, public TimeLeftView {
    Q_OBJECT

public:
    explicit TForm2(TimeLeftServices services, std::unique_ptr<ActiveWindowProbe> probe = {});
    ~TForm2() override;

    // TimeLeftView
    void setCaptions(const QString& nextRest, const QString& idleTime) override;
    void setScreenSnap(bool on) override;
    void restorePlacement(qint64 minutes) override;
    void SaatSifirla(qint64 minutes) override;
    void setWorkText(const QString& text) override;
    void setIdleText(const QString& text) override;
    void setCountingColours(bool enabled) override;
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

    bool ScreenSnap() const { return screenSnap_; }

    // The parts, under the names the rest of the program uses for them. The window owns
    // them all.
    QWidget* Panel1 = nullptr; // work row
    QWidget* Panel2 = nullptr; // idle row
    QWidget* Panel3 = nullptr; // holds My7Seg1
    QWidget* Panel4 = nullptr; // holds My7Seg2
    QWidget* Panel5 = nullptr; // strip between the rows
    QLabel* Label2 = nullptr;  // work caption
    QLabel* Label3 = nullptr;  // idle caption
    TZof7SegmentLabel* My7Seg1 = nullptr;
    TZof7SegmentLabel* My7Seg2 = nullptr;
    QTimer TimerStayOnTop;
    QAction* Terminate1 = nullptr;

    // Natural widths of the translated captions and the width the current layout gives them.
    int NextRestLabelWidth = 0;
    int IdleLabelWidth = 0;
    int WidestLabelWidth = 0;
    int LabelColumnWidth = 0;

    bool Terminating = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildRows();
    TZof7SegmentLabel* buildReadout(QWidget* holder);
    void routeMouseToForm(QWidget* part);

    void FormResize();
    void FormMouseDown(QMouseEvent* event);
    void FormMouseMove(QMouseEvent* event);
    void FormMouseUp(QMouseEvent* event);
    void FormClose();
    void WMMove();
    void TimerStayOnTopTimer();
    void Terminate1Execute();

    // Every position the program asks for goes through here: snapped when snapping is on,
    // then written to the settings.
    void moveWindowTo(QPoint requested);
    QRect ownWorkArea() const;

    TimeLeftServices services_;
    TimeLeftSettings settings_;
    std::unique_ptr<ActiveWindowProbe> probe_;
    bool screenSnap_ = false;
    bool idleRowShown_ = false;
    WindowDrag drag_;
    QPoint lastRecordedPosition_;
};

} // namespace tessaro
