#include "windows/AboutBox.h"

#include "platform/Fonts.h"
#include "windows/AboutPictures.h"
#include "windows/PopupGuard.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <utility>

namespace tessaro {

namespace {

constexpr int kClientWidth = 446;
constexpr int kClientHeight = 374;
constexpr int kRainIntervalMs = 50;
constexpr int kSlideIntervalMs = 5;
constexpr int kSlideStep = 5;
constexpr QRect kPanelEggGeometry{0, 0, 324, 220};
constexpr QRect kImageEggGeometry{2, 3, 320, 214};
constexpr QRect kPanel1Geometry{48, 42, 350, 291};
constexpr QRect kImage2Geometry{3, 3, 344, 105};
constexpr QRect kBevel1Geometry{9, 122, 34, 34};
constexpr QRect kImage1Geometry{10, 123, 32, 32};
constexpr QRect kLabel2Geometry{49, 122, 290, 40};
constexpr QRect kBitBtn1Geometry{49, 224, 122, 33};
constexpr QRect kBitBtn2Geometry{177, 224, 122, 33};
constexpr QRect kLabel5Geometry{3, 275, 344, 13};
const QColor kLime(0x00, 0xFF, 0x00);

// The free MS Sans Serif is a bitmap face with a single size: on a denser screen Qt would
// draw those small glyphs far apart, so there the desktop's sans-serif takes over.
QFont linkFont(qreal devicePixelRatio) {
    const QString family = QStringLiteral("MS Sans Serif");
    const bool drawable = QFontDatabase::isScalable(family) || qFuzzyCompare(devicePixelRatio, 1);
    QFont font = platform::designFont(drawable ? family : QStringLiteral("sans-serif"), 11);
    font.setUnderline(true);
    return font;
}

void paintBlack(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The buttons keep to the box's colours on every desktop theme: dark faces, white captions and
// the rain's green when the mouse is over them.
const QString kButtonStyle = QStringLiteral(
    "QPushButton { color: white; background-color: #161a17; border: 1px solid #3d4540;"
    " border-radius: 3px; padding: 0 8px; }"
    "QPushButton:focus { border-color: #7d8a82; }"
    "QPushButton:hover { background-color: #1b2a20; border-color: #2bd96e; }"
    "QPushButton:pressed { background-color: #0d2415; border-color: #2bd96e; }");

// "About %s" with the product in place of the first %s; %% stands for a percent sign.
QString formatWithProduct(const QString& pattern, const QString& product) {
    QString result;
    bool replaced = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == u'%' && i + 1 < pattern.size()) {
            const QChar next = pattern.at(i + 1);
            if (next == u'%') {
                result += u'%';
                ++i;
                continue;
            }
            if (next == u's' && !replaced) {
                result += product;
                replaced = true;
                ++i;
                continue;
            }
        }
        result += pattern.at(i);
    }
    return result;
}

bool isMouseButtonEvent(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

// The rain's drawing surface: an image the size of the client area, painted onto the window in
// paintEvent, because Qt draws on a window only while it paints. It remembers what changed, so
// a tick repaints a few cells instead of the window.
class TAboutBox::RainImage final : public RainCanvas {
public:
    void reset(QSize size, qreal devicePixelRatio) {
        finish();
        image = QImage(qRound(size.width() * devicePixelRatio),
                       qRound(size.height() * devicePixelRatio), QImage::Format_RGB32);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::black);
        glyphs_.clear();
        dirty_ = QRegion(QRect(QPoint(0, 0), size));
    }

    void FillBlack(const QRect& area) override {
        painter().fillRect(area, Qt::black);
        dirty_ += area;
    }

    // Characters come from a small alphabet in at most 253 shades, so each look is drawn once
    // and then copied: the rain draws hundreds of cells a second.
    void DrawChar(const QRect& cell, QChar c, const QColor& color) override {
        const quint64 key = (quint64(c.unicode()) << 32) | color.rgb();
        auto found = glyphs_.constFind(key);
        if (found == glyphs_.cend())
            found = glyphs_.insert(key, glyph(cell.size(), c, color));
        painter().drawImage(cell.topLeft(), *found);
        dirty_ += cell;
    }

    void finish() {
        if (painter_.isActive())
            painter_.end();
    }

    QRegion takeDirty() {
        finish();
        return std::exchange(dirty_, QRegion());
    }

    QImage image;

private:
    QPainter& painter() {
        if (!painter_.isActive())
            painter_.begin(&image);
        return painter_;
    }

    QImage glyph(QSize size, QChar c, const QColor& color) const {
        const qreal ratio = image.devicePixelRatio();
        QImage cell(qRound(size.width() * ratio), qRound(size.height() * ratio),
                    QImage::Format_RGB32);
        cell.setDevicePixelRatio(ratio);
        cell.fill(Qt::black);
        QPainter painter(&cell);
        painter.setFont(platform::tahoma(kRainFontPixels));
        painter.setPen(color);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString(c));
        return cell;
    }

    // Small enough that a lower-case letter with its descender stays inside the 12-pixel cell.
    static constexpr int kRainFontPixels = 11;

    QPainter painter_;
    QRegion dirty_;
    QHash<quint64, QImage> glyphs_;
};

TAboutBox::TAboutBox(AboutBoxServices services, QWidget* parent, AboutBoxDrivers drivers)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)),
      popups_(drivers.popups ? *drivers.popups : processPopupGuard()),
      outCanvas(std::make_unique<RainImage>()) {
    rain_ = std::make_unique<MatrixRain>(drivers.rain ? *drivers.rain : processRainState(),
                                         drivers.random ? *drivers.random : processRainRandom(),
                                         *outCanvas);
    FormCreate();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate() {
    setFixedSize(kClientWidth, kClientHeight);
    paintBlack(this);
    setFont(platform::tahoma(11));
    createControls();

    // The rain's grid takes the window's size now. The window manager has not framed the
    // window yet, so that is the client area: 446 × 374 pixels, 55 × 31 cells, 110 drops.
    rain_->state().RainAlphabet = QStringLiteral("qeq");
    outCanvas->reset(size(), devicePixelRatioF());
    rain_->MatrixStart(frameGeometry().size());
    tmTimer.setInterval(kRainIntervalMs);
    connect(&tmTimer, &QTimer::timeout, this, &TAboutBox::tmTimerTimer);
    tmTimer.start();

    setWindowTitle(
        formatWithProduct(services_.translate(QStringLiteral("About %s")), services_.productName));
    Image1->setPixmap(applicationIcon(devicePixelRatioF()));
    Label2->setText(services_.productName + u' ' + services_.shortVersion);

    BitBtn1->setText(services_.translate(QStringLiteral("OK")));
    BitBtn2->setText(services_.translate(QStringLiteral("Info")));
    Credits1->setText(services_.translate(QStringLiteral("Acknowledgements...")));
    Howtouninstall1->setText(services_.translate(QStringLiteral("How to uninstall...")));
    LicensePrivacyPolicy1->setText(services_.translate(QStringLiteral("License...")));

    HighDPIImageYukle();

    PanelEgg->move((width() - PanelEgg->width()) / 2, (height() - PanelEgg->height()) / 2);

    TimerEgg.setInterval(kSlideIntervalMs);
    connect(&TimerEgg, &QTimer::timeout, this, &TAboutBox::TimerEggTimer);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TAboutBox::createControls() {
    PanelEgg = new QWidget(this);
    PanelEgg->setGeometry(kPanelEggGeometry);
    paintBlack(PanelEgg);
    // Its thin margins around the picture are no handle for dragging.
    PanelEgg->setAttribute(Qt::WA_NoMousePropagation);
    PanelEgg->hide();
    ImageEgg = new QLabel(PanelEgg);
    ImageEgg->setGeometry(kImageEggGeometry);
    ImageEgg->setScaledContents(true);

    // Created after the hidden picture, so it lies above it.
    Panel1 = new QWidget(this);
    Panel1->setGeometry(kPanel1Geometry);
    paintBlack(Panel1);

    Image2 = new QLabel(Panel1);
    Image2->setGeometry(kImage2Geometry);
    Image2->setScaledContents(true);

    Bevel1 = new QFrame(Panel1);
    Bevel1->setGeometry(kBevel1Geometry);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette bevel = Bevel1->palette();
    bevel.setColor(QPalette::WindowText, QColor(0x3D, 0x45, 0x40));
    Bevel1->setPalette(bevel);
    Image1 = new QLabel(Panel1);
    Image1->setGeometry(kImage1Geometry);
    Image1->setAlignment(Qt::AlignCenter);

    Label2 = new QLabel(Panel1);
    Label2->setGeometry(kLabel2Geometry);
    Label2->setFont(platform::tahoma(16));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BitBtn1 = new QPushButton(Panel1);
    BitBtn1->setGeometry(kBitBtn1Geometry);
    BitBtn1->setFont(platform::tahoma(16));
    BitBtn1->setStyleSheet(kButtonStyle);
    connect(BitBtn1, &QPushButton::clicked, this, &TAboutBox::BitBtn1Click);

    BitBtn2 = new QPushButton(Panel1);
    BitBtn2->setGeometry(kBitBtn2Geometry);
    BitBtn2->setFont(platform::tahoma(16));
    BitBtn2->setStyleSheet(kButtonStyle);
    // Right to left puts the arrow after the caption.
    BitBtn2->setLayoutDirection(Qt::RightToLeft);
    BitBtn2->setIconSize(kArrowSize);
    connect(BitBtn2, &QPushButton::clicked, this, &TAboutBox::BitBtn2Click);

    Label5 = new QLabel(Panel1);
    Label5->setGeometry(kLabel5Geometry);
    Label5->setFont(linkFont(devicePixelRatioF()));
    QPalette lime = Label5->palette();
    lime.setColor(QPalette::WindowText, kLime);
    Label5->setPalette(lime);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setText(services_.webHost);
    Label5->setToolTip(QStringLiteral("http://") + services_.webHost + u'/');

    PopupMenu1 = new QMenu(this);
    Credits1 = PopupMenu1->addAction(QString());
    Howtouninstall1 = PopupMenu1->addAction(QString());
    LicensePrivacyPolicy1 = PopupMenu1->addAction(QString());
    connect(Credits1, &QAction::triggered, this, &TAboutBox::Credits1Click);
    connect(Howtouninstall1, &QAction::triggered, this, &TAboutBox::Howtouninstall1Click);
    connect(LicensePrivacyPolicy1, &QAction::triggered, this,
            &TAboutBox::LicensePrivacyPolicy1Click);

    for (QWidget* handle : {static_cast<QWidget*>(ImageEgg), Panel1, static_cast<QWidget*>(Image1),
                            static_cast<QWidget*>(Image2), static_cast<QWidget*>(Label2),
                            static_cast<QWidget*>(Label5), static_cast<QWidget*>(BitBtn1),
                            static_cast<QWidget*>(BitBtn2)})
        handle->installEventFilter(this);
}

void TAboutBox::HighDPIImageYukle() {
    const qreal ratio = devicePixelRatioF();
    Image2->clear();
    Image2->setPixmap(drawQuelimaLogo(ratio));
    ImageEgg->clear();
    ImageEgg->setPixmap(drawCat(ratio));
    BitBtn2->setIcon(QIcon(drawMenuArrow(ratio)));
}

void TAboutBox::FormAfterMonitorDpiChanged() {
    HighDPIImageYukle();
    Image1->setPixmap(applicationIcon(devicePixelRatioF()));
    Label5->setFont(linkFont(devicePixelRatioF()));
    // The drawn letters were made for the old density; the rain fills the new image again.
    outCanvas->reset(size(), devicePixelRatioF());
    update();
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The screen the window opened on may be denser than the one it was created for.
    if (!qFuzzyCompare(devicePixelRatioF(), outCanvas->image.devicePixelRatio()))
        FormAfterMonitorDpiChanged();
    if (QWindow* window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, &TAboutBox::FormAfterMonitorDpiChanged,
                Qt::UniqueConnection);
    }
}

void TAboutBox::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TAboutBox::FormResize() {
    // Qt reports the size set at creation once more when the window first shows; only a real
    // change of size starts the drops afresh.
    if (!rain_ || outCanvas->image.deviceIndependentSize().toSize() == size())
        return;
    outCanvas->reset(size(), devicePixelRatioF());
    rain_->MatrixSetup(size());
    update();
}

void TAboutBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal ratio = outCanvas->image.devicePixelRatio();
    for (const QRect& area : event->region()) {
        const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                            area.height() * ratio);
        painter.drawImage(QRectF(area), outCanvas->image, source);
    }
}

void TAboutBox::tmTimerTimer() {
    rain_->MatrixTick();
    // What the panels cover is drawn into the image but need not reach the screen.
    update(outCanvas->takeDirty() - childrenRegion());
}

void TAboutBox::Image1DblClick() {
    if (TimerEgg.isActive())
        return;
    PanelEgg->show();
    TimerEgg.start();
}

void TAboutBox::TimerEggTimer() {
    Panel1->move(Panel1->x() + kSlideStep, Panel1->y());
    if (width() < Panel1->x())
        TimerEgg.stop();
}

void TAboutBox::ImageEggDblClick() {
    if (TimerEgg.isActive())
        return;
    PanelEgg->hide();
    Panel1->move((width() - Panel1->width()) / 2, Panel1->y());
}

void TAboutBox::BitBtn1Click() {
    close();
}

void TAboutBox::BitBtn1KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
}

void TAboutBox::BitBtn2KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
}

void TAboutBox::BitBtn2Click() {
    ShowMenuBelowButton(BitBtn2, PopupMenu1);
}

void TAboutBox::ShowMenuBelowButton(QPushButton* button, QMenu* menu) {
    popups_.ShowMenuBelowButton(button, menu, [button, menu] {
        menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    });
}

QUrl TAboutBox::siteAddress(const QString& scheme, const QString& path) const {
    return QUrl(scheme + QStringLiteral("://") + services_.webHost + path);
}

void TAboutBox::Label5Click() {
    services_.openUrl(siteAddress(QStringLiteral("http"), QStringLiteral("/")));
}

void TAboutBox::Credits1Click() {
    services_.openUrl(siteAddress(QStringLiteral("https"),
                                  QStringLiteral("/blog/credits-and-acknowledgements/")));
}

void TAboutBox::Howtouninstall1Click() {
    services_.openUrl(siteAddress(QStringLiteral("http"),
                                  QStringLiteral("/blog/how-to-uninstall-quelima-software/")));
}

void TAboutBox::LicensePrivacyPolicy1Click() {
    const QFileInfo license(services_.licenseFile);
    if (license.isFile()) {
        services_.openUrl(QUrl::fromLocalFile(license.absoluteFilePath()));
        return;
    }
    QMessageBox box(QMessageBox::Critical, services_.translate(QStringLiteral("License")),
                    services_.translate(QStringLiteral("File not found!")), QMessageBox::Ok, this);
    box.exec();
}

void TAboutBox::FormMouseDown(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        return;
    drag_.start(*event);
}

void TAboutBox::FormMouseMove(QMouseEvent* event) {
    if (const std::optional<QPoint> target = drag_.step(pos(), *event))
        move(*target);
}

void TAboutBox::FormMouseUp(QMouseEvent* /*event*/) {
    drag_.stop();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BitBtn1 || watched == BitBtn2) {
        if (event->type() != QEvent::KeyPress)
            return QDialog::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == BitBtn1)
            BitBtn1KeyDown(key);
        else
            BitBtn2KeyDown(key);
        // Escape has done its work; the dialog must not see it a second time.
        return key->key() == Qt::Key_Escape;
    }
    if (!isMouseButtonEvent(event))
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);

    // The web address is a link, not a handle: a left click on it opens the site.
    if (watched == Label5) {
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
            Label5->rect().contains(mouse->position().toPoint()))
            Label5Click();
        return true;
    }

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        FormMouseDown(mouse);
        break;
    case QEvent::MouseButtonDblClick:
        FormMouseDown(mouse);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == Image1)
                Image1DblClick();
            else if (watched == ImageEgg)
                ImageEggDblClick();
        }
        break;
    case QEvent::MouseMove:
        FormMouseMove(mouse);
        break;
    default:
        FormMouseUp(mouse);
        break;
    }
    return true;
}

void TAboutBox::mousePressEvent(QMouseEvent* event) {
    FormMouseDown(event);
}

void TAboutBox::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove(event);
}

void TAboutBox::mouseReleaseEvent(QMouseEvent* event) {
    FormMouseUp(event);
}

} // namespace tessaro
