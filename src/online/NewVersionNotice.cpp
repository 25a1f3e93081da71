#include "online/NewVersionNotice.h"

#include "app/TrayImages.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaro {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 68;
constexpr int kEdge = 5;
constexpr int kEffectMs = 100;

QRect centreLine(const QRect& full) {
    return QRect(full.center().x(), full.top(), 1, full.height());
}

} // namespace

TNewVer::TNewVer(UpdateNoticeServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      services_(std::move(services)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::ArrowCursor);
    const QFont font = platform::tahoma(13);
    setFont(font);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    outer->addWidget(Panel1);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(3, 3, 0, 3);
    row->setSpacing(4);

    Image1 = new QLabel(Panel1);
    Image1->setFixedSize(60, 60);
    Image1->setAlignment(Qt::AlignCenter);
    // The program's icon is the tray's bell, drawn in code.
    Image1->setPixmap(trayIcon(TrayImage::bell).pixmap(60, 60));
    row->addWidget(Image1);

    auto* Panel2 = new QWidget(Panel1);
    auto* texts = new QVBoxLayout(Panel2);
    texts->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(services_.translate(QStringLiteral("UPDATE AVAILABLE")), Panel2);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(platform::tahoma(13, true));
    texts->addWidget(Label1);
    Label2 = new QLabel(services_.translate(QStringLiteral("Click to download")) + u' ' +
                            services_.productName + u' ' + services_.serverVersion,
                        Panel2);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    QFont underlined = font;
    underlined.setUnderline(true);
    Label2->setFont(underlined);
    Label2->setCursor(Qt::PointingHandCursor);
    texts->addWidget(Label2, 1);
    row->addWidget(Panel2, 1);

    Panel3 = new QWidget(Panel1);
    Panel3->setFixedWidth(22);
    auto* closeColumn = new QVBoxLayout(Panel3);
    closeColumn->setContentsMargins(0, 0, 0, 0);
    Button1 = new QToolButton(Panel3);
    Button1->setFixedSize(22, 22);
    Button1->setCursor(Qt::PointingHandCursor);
    Button1->setAutoRaise(true);
    Button1->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeColumn->addWidget(Button1);
    closeColumn->addStretch();
    row->addWidget(Panel3);

    linkColour_ = palette().color(QPalette::WindowText);
    hoverColour_ = palette().color(QPalette::Highlight);

    for (QWidget* dragHandle : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Image1),
                                static_cast<QWidget*>(Label1), Panel3})
        dragHandle->installEventFilter(this);
    Label2->installEventFilter(this);
    connect(Button1, &QToolButton::clicked, this, &TNewVer::Button1Click);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    fullGeometry_ =
        QRect(screen.x() + screen.width() - kWidth - kEdge, screen.y() + kEdge, kWidth, kHeight);
    setGeometry(fullGeometry_);

    TimerStart.setInterval(1);
    TimerStart.setSingleShot(true);
    connect(&TimerStart, &QTimer::timeout, this, &TNewVer::TimerStartTimer);
    TimerClose.setInterval(1000);
    connect(&TimerClose, &QTimer::timeout, this, &TNewVer::TimerCloseTimer);
    TimerLink.setInterval(100);
    connect(&TimerLink, &QTimer::timeout, this, &TNewVer::TimerLinkTimer);
    TimerStart.start();
    TimerClose.start();
    TimerLink.start();
}

TNewVer::~TNewVer() = default;

void TNewVer::TimerStartTimer() {
    TimerStart.stop();
    setGeometry(centreLine(fullGeometry_));
    show();
    auto* grow = new QPropertyAnimation(this, "geometry", this);
    grow->setDuration(kEffectMs);
    grow->setStartValue(centreLine(fullGeometry_));
    grow->setEndValue(fullGeometry_);
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void TNewVer::TimerCloseTimer() {
    --NoticeSecondsLeft;
    if (NoticeSecondsLeft > 0)
        return;
    TimerClose.stop();
    const QRect current = geometry();
    auto* shrink = new QPropertyAnimation(this, "geometry", this);
    shrink->setDuration(kEffectMs);
    shrink->setStartValue(current);
    shrink->setEndValue(centreLine(current));
    connect(shrink, &QPropertyAnimation::finished, this, &QWidget::close);
    shrink->start(QAbstractAnimation::DeleteWhenStopped);
}

void TNewVer::TimerLinkTimer() {
    const bool over = Label2->rect().contains(Label2->mapFromGlobal(QCursor::pos()));
    setLinkColour(over ? hoverColour_ : linkColour_);
}

void TNewVer::setLinkColour(const QColor& colour) {
    QPalette linkPalette = Label2->palette();
    linkPalette.setColor(QPalette::WindowText, colour);
    Label2->setPalette(linkPalette);
}

void TNewVer::Label2Click() {
    const QString address = services_.downloadUrl.isEmpty()
                                ? QStringLiteral("http://") + services_.webHost
                                : services_.downloadUrl;
    services_.openUrl(QUrl(address));
    close();
}

void TNewVer::Button1Click() {
    close();
}

void TNewVer::closeEvent(QCloseEvent* event) {
    // Nothing is left to count down or to colour once the window is gone.
    TimerClose.stop();
    TimerLink.stop();
    QWidget::closeEvent(event);
}

bool TNewVer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label2) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Label2Click();
            return true;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return FormMouseDown(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return FormMouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return FormMouseUp(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

void TNewVer::mousePressEvent(QMouseEvent* event) {
    FormMouseDown(event);
}
void TNewVer::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove(event);
}
void TNewVer::mouseReleaseEvent(QMouseEvent* event) {
    FormMouseUp(event);
}

bool TNewVer::FormMouseDown(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        return false;
    dragging = true;
    const QPoint at = event->globalPosition().toPoint();
    dx = at.x();
    dy = at.y();
    return true;
}

bool TNewVer::FormMouseMove(QMouseEvent* event) {
    if (!dragging)
        return false;
    const QPoint at = event->globalPosition().toPoint();
    move(pos() + QPoint(at.x() - dx, at.y() - dy));
    dx = at.x();
    dy = at.y();
    return true;
}

bool TNewVer::FormMouseUp(QMouseEvent*) {
    dragging = false;
    return false;
}

} // namespace tessaro
