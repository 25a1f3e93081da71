#include "online/UpdateNotice.h"

#include "platform/desktop/Fonts.h"
#include "ui/TrayImages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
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

UpdateNotice::UpdateNotice(UpdateNoticeServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      services_(std::move(services)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::ArrowCursor);
    const QFont font = platform::tahoma(13);
    setFont(font);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* framePanel = new QFrame(this);
    framePanel->setFrameShape(QFrame::Panel);
    framePanel->setFrameShadow(QFrame::Raised);
    outer->addWidget(framePanel);
    auto* row = new QHBoxLayout(framePanel);
    row->setContentsMargins(3, 3, 0, 3);
    row->setSpacing(4);

    iconImage = new QLabel(framePanel);
    iconImage->setFixedSize(60, 60);
    iconImage->setAlignment(Qt::AlignCenter);
    // The program's icon is the tray's bell, drawn in code.
    iconImage->setPixmap(trayIcon(TrayImage::bell).pixmap(60, 60));
    row->addWidget(iconImage);

    auto* textPanel = new QWidget(framePanel);
    auto* texts = new QVBoxLayout(textPanel);
    texts->setContentsMargins(0, 0, 0, 0);
    titleCaption = new QLabel(services_.translate(QStringLiteral("UPDATE AVAILABLE")), textPanel);
    titleCaption->setTextFormat(Qt::PlainText);
    titleCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titleCaption->setFont(platform::tahoma(13, true));
    // As tall as the whole line, so the marks on capitals ("VERFÜGBAR") are not cut off.
    titleCaption->setContentsMargins(
        platform::textOverhang(titleCaption->font(), titleCaption->text()));
    texts->addWidget(titleCaption);
    downloadLink = new QLabel(services_.translate(QStringLiteral("Click to download")) + u' ' +
                                  services_.productName + u' ' + services_.serverVersion,
                              textPanel);
    // The version comes from the server: shown as it is, never as markup.
    downloadLink->setTextFormat(Qt::PlainText);
    downloadLink->setAlignment(Qt::AlignCenter);
    downloadLink->setWordWrap(true);
    QFont underlined = font;
    underlined.setUnderline(true);
    downloadLink->setFont(underlined);
    downloadLink->setContentsMargins(platform::textOverhang(underlined, downloadLink->text()));
    downloadLink->setCursor(Qt::PointingHandCursor);
    texts->addWidget(downloadLink, 1);
    row->addWidget(textPanel, 1);

    closePanel = new QWidget(framePanel);
    closePanel->setFixedWidth(22);
    auto* closeColumn = new QVBoxLayout(closePanel);
    closeColumn->setContentsMargins(0, 0, 0, 0);
    closeButton = new QToolButton(closePanel);
    closeButton->setFixedSize(22, 22);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setAutoRaise(true);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeColumn->addWidget(closeButton);
    closeColumn->addStretch();
    row->addWidget(closePanel);

    linkColour_ = palette().color(QPalette::WindowText);
    hoverColour_ = palette().color(QPalette::Highlight);

    for (QWidget* dragHandle : {static_cast<QWidget*>(framePanel), static_cast<QWidget*>(iconImage),
                                static_cast<QWidget*>(titleCaption), closePanel})
        dragHandle->installEventFilter(this);
    downloadLink->installEventFilter(this);
    // Followed from the keyboard too: Tab reaches the link, Enter or Space opens it, Escape
    // closes the notice as its close button does.
    downloadLink->setFocusPolicy(Qt::StrongFocus);
    closeButton->setAccessibleName(services_.translate(QStringLiteral("Close")));
    iconImage->setAccessibleName(services_.productName);
    connect(closeButton, &QToolButton::clicked, this, &UpdateNotice::dismiss);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    fullGeometry_ =
        QRect(screen.x() + screen.width() - kWidth - kEdge, screen.y() + kEdge, kWidth, kHeight);
    setGeometry(fullGeometry_);

    growTimer.setInterval(1);
    growTimer.setSingleShot(true);
    connect(&growTimer, &QTimer::timeout, this, &UpdateNotice::growIntoView);
    countdownTimer.setInterval(1000);
    connect(&countdownTimer, &QTimer::timeout, this, &UpdateNotice::countDown);
    hoverTimer.setInterval(100);
    connect(&hoverTimer, &QTimer::timeout, this, &UpdateNotice::updateLinkColour);
    growTimer.start();
    countdownTimer.start();
    hoverTimer.start();
}

UpdateNotice::~UpdateNotice() = default;

void UpdateNotice::growIntoView() {
    growTimer.stop();
    setGeometry(centreLine(fullGeometry_));
    show();
    auto* grow = new QPropertyAnimation(this, "geometry", this);
    grow->setDuration(kEffectMs);
    grow->setStartValue(centreLine(fullGeometry_));
    grow->setEndValue(fullGeometry_);
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void UpdateNotice::countDown() {
    --secondsLeft_;
    if (secondsLeft_ > 0)
        return;
    countdownTimer.stop();
    const QRect current = geometry();
    auto* shrink = new QPropertyAnimation(this, "geometry", this);
    shrink->setDuration(kEffectMs);
    shrink->setStartValue(current);
    shrink->setEndValue(centreLine(current));
    connect(shrink, &QPropertyAnimation::finished, this, &QWidget::close);
    shrink->start(QAbstractAnimation::DeleteWhenStopped);
}

void UpdateNotice::updateLinkColour() {
    const bool over = downloadLink->rect().contains(downloadLink->mapFromGlobal(QCursor::pos()));
    setLinkColour(over ? hoverColour_ : linkColour_);
}

void UpdateNotice::setLinkColour(const QColor& colour) {
    QPalette linkPalette = downloadLink->palette();
    linkPalette.setColor(QPalette::WindowText, colour);
    downloadLink->setPalette(linkPalette);
}

void UpdateNotice::openDownloadPage() {
    const QString address = services_.downloadUrl.isEmpty()
                                ? QStringLiteral("http://") + services_.webHost
                                : services_.downloadUrl;
    services_.openUrl(QUrl(address));
    close();
}

void UpdateNotice::dismiss() {
    close();
}

void UpdateNotice::closeEvent(QCloseEvent* event) {
    // Nothing is left to count down or to colour once the window is gone.
    countdownTimer.stop();
    hoverTimer.stop();
    QWidget::closeEvent(event);
}

void UpdateNotice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool UpdateNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == downloadLink) {
        // The link takes its own presses, so they never reach the panel behind it and start a
        // drag; like any link it follows only a click released over it.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
                return false;
            openDownloadPage();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* release = static_cast<QMouseEvent*>(event);
            if (release->button() == Qt::LeftButton &&
                downloadLink->rect().contains(release->position().toPoint()))
                openDownloadPage();
            return true;
        }
        default:
            return false;
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return startDrag(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return continueDrag(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return endDrag(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

void UpdateNotice::mousePressEvent(QMouseEvent* event) {
    startDrag(event);
}
void UpdateNotice::mouseMoveEvent(QMouseEvent* event) {
    continueDrag(event);
}
void UpdateNotice::mouseReleaseEvent(QMouseEvent* event) {
    endDrag(event);
}

bool UpdateNotice::startDrag(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        return false;
    dragging_ = true;
    const QPoint at = event->globalPosition().toPoint();
    dragX_ = at.x();
    dragY_ = at.y();
    return true;
}

bool UpdateNotice::continueDrag(QMouseEvent* event) {
    if (!dragging_)
        return false;
    const QPoint at = event->globalPosition().toPoint();
    move(pos() + QPoint(at.x() - dragX_, at.y() - dragY_));
    dragX_ = at.x();
    dragY_ = at.y();
    return true;
}

bool UpdateNotice::endDrag(QMouseEvent*) {
    dragging_ = false;
    return false;
}

} // namespace tessaro
