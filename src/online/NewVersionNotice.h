#pragma once

#include "app/UpdateChecker.h"

#include <QColor>
#include <QPoint>
#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace tessaro {

// The "UPDATE AVAILABLE" panel in the top-right corner of the primary screen: a link to the
// download page and a close button. It grows into view, can be dragged, and shrinks away
// eleven seconds after it was made unless the user closed it first.
class TNewVer final : public QWidget {
    Q_OBJECT
public:
    explicit TNewVer(UpdateNoticeServices services, QWidget* parent = nullptr);
    ~TNewVer() override;

    void Label2Click();
    void Button1Click();
    void TimerStartTimer();
    void TimerCloseTimer();
    void TimerLinkTimer();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QWidget* Panel3;
    QToolButton* Button1;
    QTimer TimerStart;
    QTimer TimerClose;
    QTimer TimerLink;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool FormMouseDown(QMouseEvent* event);
    bool FormMouseMove(QMouseEvent* event);
    bool FormMouseUp(QMouseEvent* event);
    void setLinkColour(const QColor& colour);

    UpdateNoticeServices services_;
    qint64 NoticeSecondsLeft = 11;
    QRect fullGeometry_;
    QColor linkColour_;
    QColor hoverColour_;
    bool dragging = false;
    int dx = 0;
    int dy = 0;
};

} // namespace tessaro
