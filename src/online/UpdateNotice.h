#pragma once

#include "ui/OnlineWindows.h"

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
class UpdateNotice final : public QWidget {
    Q_OBJECT
public:
    explicit UpdateNotice(UpdateNoticeServices services, QWidget* parent = nullptr);
    ~UpdateNotice() override;

    void openDownloadPage();
    void dismiss();
    void growIntoView();
    void countDown();
    void updateLinkColour();

    QLabel* iconImage;
    QLabel* titleCaption;
    QLabel* downloadLink;
    QWidget* closePanel;
    QToolButton* closeButton;
    QTimer growTimer;
    QTimer countdownTimer;
    QTimer hoverTimer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool startDrag(QMouseEvent* event);
    bool continueDrag(QMouseEvent* event);
    bool endDrag(QMouseEvent* event);
    void setLinkColour(const QColor& colour);

    UpdateNoticeServices services_;
    qint64 secondsLeft_ = 11;
    QRect fullGeometry_;
    QColor linkColour_;
    QColor hoverColour_;
    bool dragging_ = false;
    int dragX_ = 0;
    int dragY_ = 0;
};

} // namespace tessaro
