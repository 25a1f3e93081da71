#pragma once

#include "app/BreakAlertView.h"
#include "windows/WindowDrag.h"

#include <QDialog>
#include <QPropertyAnimation>
#include <QTimer>

class QLabel;
class QPushButton;

namespace tessaro {

// The break alert: the alert text in large letters, the sound at the first second, "Start
// Working" after a five-second countdown, the break clock, and "Ignore", which shrinks the
// window into the top right corner once. Top-most and modal; every break gets a new one.
class TForm4 final : public QDialog, public BreakAlertView {
    Q_OBJECT

public:
    explicit TForm4(BreakAlertServices services);
    ~TForm4() override;

    // BreakAlertView
    void showModal() override;

    // The handlers, called by the timers and the buttons.
    void Timer1Timer();
    void Timer2Timer();
    void Button1Click();
    void Button2Click();

    QLabel* Label1 = nullptr;       // alert text
    QWidget* Panel1 = nullptr;      // bottom bar
    QLabel* Label2 = nullptr;       // break clock
    QPushButton* Button1 = nullptr; // countdown, then "Start Working"
    QPushButton* Button2 = nullptr; // "Ignore"
    QTimer Timer1;                  // countdown
    QTimer Timer2;                  // break clock
    // "Ignore" slides the window out, shrinks it, and slides it in at its new place.
    QPropertyAnimation SlideOut;
    QPropertyAnimation SlideIn;

    qint64 ElapsedSeconds() const { return elapsedSeconds_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormMouseDown(QMouseEvent* event);
    void FormMouseMove(QMouseEvent* event);
    void FormMouseUp(QMouseEvent* event);
    void layOut();
    void shrinkIntoCorner();
    void becomeTranslucent();

    BreakAlertServices services_;
    qint64 elapsedSeconds_ = 0;
    bool shownOnce_ = false;
    bool closed_ = false;
    WindowDrag drag_;
};

} // namespace tessaro
