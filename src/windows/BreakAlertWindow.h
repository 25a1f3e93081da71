#pragma once

#include "platform/WindowManager.h"
#include "ui/BreakAlertView.h"
#include "windows/AwaitedPlace.h"
#include "windows/BreakAlertRules.h"
#include "windows/WindowDrag.h"

#include <memory>
#include <QDialog>
#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QTimer>

class QLabel;
class QPushButton;

namespace tessaro {

// The break alert: the alert text in large letters, the sound at the first second, "Start
// Working" after a five-second countdown, the break clock, and "Ignore", which shrinks the
// window into the top right corner once. Where Postpone is offered, a third button beside them
// closes the alert for some minutes; it may be pressed when "Start Working" may. Top-most and
// modal; every break gets a new one.
class BreakAlertWindow final : public QDialog, public BreakAlertView {
    Q_OBJECT

public:
    explicit BreakAlertWindow(BreakAlertServices services,
                              std::unique_ptr<platform::WindowManager> windowManager = {});
    ~BreakAlertWindow() override;

    // BreakAlertView
    void showModal() override;
    void postponeFromOutside() override;
    bool wasIgnored() const override { return ignored_; }

    // The handlers, called by the timers and the buttons.
    void countDown();
    void tickBreakClock();
    void startWorking();
    void ignore();
    void postpone();

    QLabel* alertText = nullptr;
    QWidget* bottomBar = nullptr;
    QLabel* breakClock = nullptr;
    QPushButton* startWorkingButton = nullptr; // countdown, then "Start Working"
    QPushButton* ignoreButton = nullptr;
    QPushButton* postponeButton = nullptr; // only where Postpone is offered
    QTimer countdownTimer;
    QTimer breakClockTimer;
    // "Ignore" slides the window out, shrinks it, and slides it in at its new place.
    QPropertyAnimation slideOut;
    QPropertyAnimation slideIn;

    qint64 elapsedSeconds() const { return elapsedSeconds_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setUp();
    void nameForScreenReaders();
    void announceBreak();
    void finish();
    // Back to work or postponed: the sound stops, the main window and the front go back.
    void leaveBreak();
    void showWhetherPostponeMayBePressed();
    void placePostponeButton(int rightEdge);
    void beginDrag(QMouseEvent* event);
    void continueDrag(QMouseEvent* event);
    void endDrag(QMouseEvent* event);
    bool filterKey(QKeyEvent* event);
    void layOut();
    void shrinkIntoCorner();
    void becomeTranslucent();
    void waitToAcceptFocus();
    // Moves the frame's top-left corner there, through the manager where it places windows
    // itself (sway).
    void moveFrameTo(QPoint topLeft);
    QPoint framePosition();

    BreakAlertServices services_;
    std::unique_ptr<platform::WindowManager> windowManager_;
    DeliberateKeyRule keyRule_;
    QElapsedTimer keyClock_;
    // Shown without the focus, the window waits for the manager to take it on before it lets a
    // click give it the focus.
    QTimer focusWait_;
    int focusWaitTicks_ = 0;
    AwaitedPlace awaited_;
    QElapsedTimer placeClock_;
    // The screen the alert opened on: the one the user was working on.
    QRect screenGeometry_;
    qint64 elapsedSeconds_ = 0;
    bool shownOnce_ = false;
    bool closed_ = false;
    bool ignored_ = false;
    bool postponeChosen_ = false;
    WindowDrag drag_;
};

} // namespace tessaro
