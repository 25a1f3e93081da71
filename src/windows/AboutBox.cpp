#include "windows/AboutBox.h"

#include "localisation/TranslationCatalogue.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/PlatformFactory.h"
#include "windows/AboutPictures.h"
#include "windows/PopupGuard.h"

#include <algorithm>
#include <cstring>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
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
#include <vector>

namespace tessaro {

namespace {

constexpr int kClientWidth = 446;
constexpr int kClientHeight = 374;
constexpr int kRainIntervalMs = 50;
// The rain's cell: eight pixels wide, twelve high.
constexpr QSize kCell{8, 12};
constexpr int kSlideIntervalMs = 5;
constexpr int kSlideStep = 5;
constexpr QRect kHiddenPicturePanelGeometry{0, 0, 324, 220};
constexpr QRect kHiddenPictureGeometry{2, 3, 320, 214};
constexpr QRect kInfoPanelGeometry{48, 42, 350, 291};
constexpr QRect kLogoGeometry{3, 3, 344, 105};
constexpr QRect kIconFrameGeometry{9, 122, 34, 34};
constexpr QRect kAppIconGeometry{10, 123, 32, 32};
constexpr QRect kProductCaptionGeometry{49, 122, 290, 40};
constexpr QRect kOkButtonGeometry{49, 224, 122, 33};
constexpr QRect kInfoButtonGeometry{177, 224, 122, 33};
constexpr QRect kSiteLinkGeometry{3, 275, 344, 13};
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

// The rain's drawing surface: an image the size of the client area, which paintEvent copies
// onto the window whenever Qt repaints it. A tick's changed cells reach the screen one of two
// ways: straight onto the window through a blitter, each look sent to the display once; or,
// without one, as the region a repaint has to cover. While no repaint is waiting for them, the
// cells' new looks are only noted, and go into the image when something paints from it.
class AboutBox::RainImage final : public RainCanvas {
public:
    enum class Output {
        Repaint, // the changed cells are collected for a repaint
        Screen,  // they are drawn onto the window at once
        Nowhere, // the window cannot be seen: its next expose repaints it whole
    };

    void reset(QSize size, qreal devicePixelRatio) {
        finish();
        image = QImage(qRound(size.width() * devicePixelRatio),
                       qRound(size.height() * devicePixelRatio), QImage::Format_RGB32);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::black);
        glyphs_.clear();
        gridColumns_ = (size.width() + kCell.width() - 1) / kCell.width();
        gridRows_ = (size.height() + kCell.height() - 1) / kCell.height();
        notedLooks_.assign(static_cast<std::size_t>(gridColumns_ * gridRows_), kNoLook);
        notedCells_.clear();
        dirtyCells_.clear();
        dirtyArea_ = QRegion(QRect(QPoint(0, 0), size));
    }

    // The blitter only for Output::Screen.
    void setOutput(Output output, platform::TileBlitter* screen) {
        output_ = output;
        screen_ = output == Output::Screen ? screen : nullptr;
        if (output_ != Output::Repaint)
            dirtyCells_.clear();
    }

    Output output() const { return output_; }
    qreal devicePixelRatio() const { return image.devicePixelRatio(); }
    QSize size() const { return image.deviceIndependentSize().toSize(); }

    // A new blitter knows none of the tiles sent so far.
    void forgetTiles() {
        for (Glyph& known : glyphs_)
            known.tile = -1;
    }

    // The blitter works in whole device pixels: at a fractional ratio the cells would not meet.
    bool onWholePixels() const {
        const qreal ratio = image.devicePixelRatio();
        return qFuzzyCompare(ratio, qreal(qRound(ratio))) && qRound(ratio) >= 1;
    }

    QRect devicePixels(const QRect& area) const {
        const int scale = qRound(image.devicePixelRatio());
        return QRect(area.topLeft() * scale, area.size() * scale);
    }

    // The image with every cell drawn so far.
    const QImage& picture() {
        applyNotedLooks();
        finish();
        return image;
    }

    void fillBlack(const QRect& area) override {
        if (!note(area, kBlackLook)) {
            applyNotedLooks();
            if (!copyRows(area, nullptr))
                painter().fillRect(area, Qt::black);
        }
        if (!screen_)
            markDirty(area);
        else if (onImage(area))
            screen_->fillBlack(devicePixels(area));
    }

    // Characters come from a small alphabet in at most 253 shades, so each look is drawn once
    // and then copied: the rain draws hundreds of cells a second.
    void drawChar(const QRect& cell, QChar c, QRgb color) override {
        const quint64 key = (quint64(c.unicode()) << 32) | color;
        auto found = glyphs_.find(key);
        if (found == glyphs_.end())
            found = glyphs_.insert(key, Glyph{glyph(cell.size(), c, color)});
        const QImage& picture = found->picture;
        if (!note(cell, key)) {
            applyNotedLooks();
            if (!copyRows(cell, &picture))
                painter().drawImage(cell.topLeft(), picture);
        }
        if (screen_) {
            if (!onImage(cell))
                return;
            if (found->tile < 0) {
                found->tile = screen_->addTile(
                    reinterpret_cast<const quint32*>(picture.constBits()), picture.size(),
                    picture.bytesPerLine() / qsizetype(sizeof(QRgb)));
            }
            screen_->drawTile(found->tile, devicePixels(cell).topLeft());
        } else {
            markDirty(cell);
        }
    }

    void finish() {
        if (painter_.isActive())
            painter_.end();
    }

    // What changed since the last call. Cells in a row that touch become one rectangle, and
    // the rows are handed to the region ready-made: adding a hundred cells to a region one at
    // a time costs more than painting them.
    QRegion takeDirty() {
        finish();
        QRegion region = std::exchange(dirtyArea_, QRegion());
        if (dirtyCells_.empty())
            return region;
        std::sort(dirtyCells_.begin(), dirtyCells_.end(), [](const QRect& a, const QRect& b) {
            return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
        });
        std::vector<QRect> rows;
        for (const QRect& cell : dirtyCells_) {
            if (!rows.empty() && rows.back().y() == cell.y() && cell.x() <= rows.back().right() + 1)
                rows.back().setRight(std::max(rows.back().right(), cell.right()));
            else
                rows.push_back(cell);
        }
        dirtyCells_.clear();
        QRegion cells;
        cells.setRects(rows.data(), static_cast<int>(rows.size()));
        return region.isEmpty() ? cells : region + cells;
    }

private:
    // Whether any of the area lies on the window: the rain's grid reaches below it.
    bool onImage(const QRect& area) const {
        return area.right() >= 0 && area.bottom() >= 0 &&
               area.left() < gridColumns_ * kCell.width() &&
               area.top() < gridRows_ * kCell.height();
    }

    // Notes a whole cell's new look instead of drawing it, while no repaint waits for it.
    bool note(const QRect& cell, quint64 look) {
        if (output_ == Output::Repaint || cell.size() != kCell || cell.x() < 0 || cell.y() < 0 ||
            cell.x() % kCell.width() != 0 || cell.y() % kCell.height() != 0)
            return false;
        const int column = cell.x() / kCell.width();
        const int row = cell.y() / kCell.height();
        // A drop's last rows lie below the window: there is nothing to note.
        if (column >= gridColumns_ || row >= gridRows_)
            return true;
        const int index = row * gridColumns_ + column;
        quint64& noted = notedLooks_[static_cast<std::size_t>(index)];
        if (noted == kNoLook)
            notedCells_.push_back(index);
        noted = look;
        return true;
    }

    void applyNotedLooks() {
        for (const int index : notedCells_) {
            quint64& look = notedLooks_[static_cast<std::size_t>(index)];
            const QRect cell(
                QPoint(index % gridColumns_ * kCell.width(), index / gridColumns_ * kCell.height()),
                kCell);
            const QImage* source = nullptr;
            if (look != kBlackLook)
                source = &glyphs_.find(look)->picture;
            if (!copyRows(cell, source)) {
                if (source)
                    painter().drawImage(cell.topLeft(), *source);
                else
                    painter().fillRect(cell, Qt::black);
            }
            look = kNoLook;
        }
        notedCells_.clear();
    }

    // Looks of a noted cell besides a letter's key: none noted, or black.
    static constexpr quint64 kNoLook = ~quint64(0);
    static constexpr quint64 kBlackLook = kNoLook - 1;

    QImage image;

    QPainter& painter() {
        if (!painter_.isActive())
            painter_.begin(&image);
        return painter_;
    }

    QImage glyph(QSize size, QChar c, QRgb color) const {
        const qreal ratio = image.devicePixelRatio();
        QImage cell(qRound(size.width() * ratio), qRound(size.height() * ratio),
                    QImage::Format_RGB32);
        cell.setDevicePixelRatio(ratio);
        cell.fill(Qt::black);
        QPainter painter(&cell);
        painter.setFont(platform::tahoma(kRainFontPixels));
        painter.setPen(QColor(color));
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString(c));
        return cell;
    }

    // Small enough that a lower-case letter with its descender stays inside the 12-pixel cell.
    static constexpr int kRainFontPixels = 11;

    // A cell is a few rows of pixels: copying them (or blacking them out, without a source)
    // costs far less than a painter's call. Only for a cell on a whole-pixel grid; the caller
    // paints anything else.
    bool copyRows(const QRect& cell, const QImage* source) {
        const qreal ratio = image.devicePixelRatio();
        const int scale = qRound(ratio);
        if (cell.size() != kCell || !qFuzzyCompare(ratio, qreal(scale)) || scale < 1)
            return false;
        const QRect target =
            QRect(cell.x() * scale, cell.y() * scale, cell.width() * scale, cell.height() * scale)
                .intersected(image.rect());
        if (target.isEmpty())
            return true;
        if (source && source->size() != kCell * scale)
            return false;
        finish();
        const int left = target.x() - cell.x() * scale;
        const int top = target.y() - cell.y() * scale;
        const std::size_t bytes = static_cast<std::size_t>(target.width()) * sizeof(QRgb);
        // Whole images, not scanLine() per row: that checks for a shared copy every time.
        const qsizetype stride = image.bytesPerLine();
        uchar* line = image.bits() + target.y() * stride + target.x() * qsizetype(sizeof(QRgb));
        const qsizetype sourceStride = source ? source->bytesPerLine() : 0;
        const uchar* from =
            source ? source->constBits() + top * sourceStride + left * qsizetype(sizeof(QRgb))
                   : nullptr;
        for (int row = 0; row < target.height(); ++row, line += stride) {
            if (from) {
                std::memcpy(line, from, bytes);
                from += sourceStride;
            } else {
                std::memset(line, 0, bytes);
            }
        }
        return true;
    }

    // The rain's cells all have one size and sit on one grid, which is what lets takeDirty()
    // build its region row by row; anything else goes into the region as it comes.
    void markDirty(const QRect& area) {
        if (output_ != Output::Repaint)
            return;
        if (area.size() == kCell && area.x() % kCell.width() == 0 && area.y() % kCell.height() == 0)
            dirtyCells_.push_back(area);
        else
            dirtyArea_ += area;
    }

    Output output_ = Output::Repaint;
    platform::TileBlitter* screen_ = nullptr;
    QPainter painter_;
    int gridColumns_ = 0;
    int gridRows_ = 0;
    std::vector<quint64> notedLooks_;
    std::vector<int> notedCells_;
    std::vector<QRect> dirtyCells_;
    QRegion dirtyArea_;
    struct Glyph {
        QImage picture;
        // Its number with the blitter, once sent there.
        int tile = -1;
    };
    QHash<quint64, Glyph> glyphs_;
};

AboutBox::AboutBox(AboutBoxServices services, QWidget* parent, AboutBoxDrivers drivers)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)),
      popups_(drivers.popups ? *drivers.popups : processPopupGuard()),
      rainImage_(std::make_unique<RainImage>()),
      changedCells_(std::make_unique<ChangedCellsOnly>(*rainImage_, kCell)),
      openBlitter_(drivers.blitters ? std::move(drivers.blitters) : platform::createTileBlitter) {
    rain_ = std::make_unique<MatrixRain>(drivers.rain ? *drivers.rain : processRainState(),
                                         drivers.random ? *drivers.random : processRainRandom(),
                                         *changedCells_);
    setUp();
}

AboutBox::~AboutBox() = default;

void AboutBox::setUp() {
    setFixedSize(kClientWidth, kClientHeight);
    paintBlack(this);
    setFont(platform::tahoma(11));
    createControls();

    // The rain's grid takes the window's size now. The window manager has not framed the
    // window yet, so that is the client area: 446 × 374 pixels, 55 × 31 cells, 110 drops.
    rain_->state().rainAlphabet = QStringLiteral("qeq");
    rainImage_->reset(size(), devicePixelRatioF());
    rain_->start(frameGeometry().size());
    rainTimer.setInterval(kRainIntervalMs);
    connect(&rainTimer, &QTimer::timeout, this, &AboutBox::tickRain);
    rainTimer.start();

    setWindowTitle(
        fillPlaceholders(services_.translate(QStringLiteral("About %s")), {services_.productName}));
    appIcon->setPixmap(applicationIcon(devicePixelRatioF()));
    productCaption->setText(services_.productName + u' ' + services_.shortVersion);
    productCaption->setTextFormat(Qt::PlainText);
    productCaption->setContentsMargins(
        platform::textOverhang(productCaption->font(), productCaption->text()));

    okButton->setText(services_.translate(QStringLiteral("OK")));
    infoButton->setText(services_.translate(QStringLiteral("Info")));
    acknowledgementsAction->setText(services_.translate(QStringLiteral("Acknowledgements...")));
    uninstallAction->setText(services_.translate(QStringLiteral("How to uninstall...")));
    licenseAction->setText(services_.translate(QStringLiteral("License...")));

    drawPictures();

    hiddenPicturePanel->move((width() - hiddenPicturePanel->width()) / 2,
                             (height() - hiddenPicturePanel->height()) / 2);

    slideTimer.setInterval(kSlideIntervalMs);
    connect(&slideTimer, &QTimer::timeout, this, &AboutBox::slideInfoPanel);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void AboutBox::createControls() {
    hiddenPicturePanel = new QWidget(this);
    hiddenPicturePanel->setGeometry(kHiddenPicturePanelGeometry);
    paintBlack(hiddenPicturePanel);
    // Its thin margins around the picture are no handle for dragging.
    hiddenPicturePanel->setAttribute(Qt::WA_NoMousePropagation);
    hiddenPicturePanel->hide();
    hiddenPicture = new QLabel(hiddenPicturePanel);
    hiddenPicture->setGeometry(kHiddenPictureGeometry);
    hiddenPicture->setScaledContents(true);

    // Created after the hidden picture, so it lies above it.
    infoPanel = new QWidget(this);
    infoPanel->setGeometry(kInfoPanelGeometry);
    paintBlack(infoPanel);

    logo = new QLabel(infoPanel);
    logo->setGeometry(kLogoGeometry);
    logo->setScaledContents(true);

    iconFrame = new QFrame(infoPanel);
    iconFrame->setGeometry(kIconFrameGeometry);
    iconFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette bevel = iconFrame->palette();
    bevel.setColor(QPalette::WindowText, QColor(0x3D, 0x45, 0x40));
    iconFrame->setPalette(bevel);
    appIcon = new QLabel(infoPanel);
    appIcon->setGeometry(kAppIconGeometry);
    appIcon->setAlignment(Qt::AlignCenter);

    productCaption = new QLabel(infoPanel);
    productCaption->setGeometry(kProductCaptionGeometry);
    productCaption->setFont(platform::tahoma(16));
    productCaption->setWordWrap(true);
    productCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    okButton = new QPushButton(infoPanel);
    okButton->setGeometry(kOkButtonGeometry);
    okButton->setFont(platform::tahoma(16));
    okButton->setStyleSheet(kButtonStyle);
    connect(okButton, &QPushButton::clicked, this, &AboutBox::closeBox);

    infoButton = new QPushButton(infoPanel);
    infoButton->setGeometry(kInfoButtonGeometry);
    infoButton->setFont(platform::tahoma(16));
    infoButton->setStyleSheet(kButtonStyle);
    // Right to left puts the arrow after the caption.
    infoButton->setLayoutDirection(Qt::RightToLeft);
    infoButton->setIconSize(kArrowSize);
    connect(infoButton, &QPushButton::clicked, this, &AboutBox::openInfoMenu);

    siteLink = new QLabel(infoPanel);
    siteLink->setGeometry(kSiteLinkGeometry);
    siteLink->setFont(linkFont(devicePixelRatioF()));
    QPalette lime = siteLink->palette();
    lime.setColor(QPalette::WindowText, kLime);
    siteLink->setPalette(lime);
    siteLink->setAlignment(Qt::AlignCenter);
    siteLink->setCursor(Qt::PointingHandCursor);
    siteLink->setTextFormat(Qt::PlainText);
    siteLink->setText(services_.webHost);
    fitSiteLink();
    siteLink->setToolTip(QStringLiteral("http://") + services_.webHost + u'/');

    infoMenu = new QMenu(this);
    acknowledgementsAction = infoMenu->addAction(QString());
    uninstallAction = infoMenu->addAction(QString());
    licenseAction = infoMenu->addAction(QString());
    connect(acknowledgementsAction, &QAction::triggered, this, &AboutBox::openAcknowledgements);
    connect(uninstallAction, &QAction::triggered, this, &AboutBox::openUninstallHelp);
    connect(licenseAction, &QAction::triggered, this, &AboutBox::openLicense);

    for (QWidget* handle : {static_cast<QWidget*>(hiddenPicture), infoPanel,
                            static_cast<QWidget*>(appIcon), static_cast<QWidget*>(logo),
                            static_cast<QWidget*>(productCaption), static_cast<QWidget*>(siteLink),
                            static_cast<QWidget*>(okButton), static_cast<QWidget*>(infoButton)})
        handle->installEventFilter(this);
}

void AboutBox::fitSiteLink() {
    // The design's line is lower than the face's whole line with its underline: the link
    // grows around the same middle until nothing of it is cut off.
    const QMargins overhang = platform::textOverhang(siteLink->font(), siteLink->text());
    const int needed = platform::textLineHeight(siteLink->font(), siteLink->text()) +
                       overhang.top() + overhang.bottom();
    QRect box = kSiteLinkGeometry;
    const int extra = std::max(0, needed - box.height());
    box.adjust(0, -extra / 2, 0, extra - extra / 2);
    siteLink->setGeometry(box);
    siteLink->setContentsMargins(overhang);
}

void AboutBox::drawPictures() {
    const qreal ratio = devicePixelRatioF();
    logo->clear();
    logo->setPixmap(drawQuelimaLogo(ratio));
    hiddenPicture->clear();
    hiddenPicture->setPixmap(drawCat(ratio));
    infoButton->setIcon(QIcon(drawMenuArrow(ratio)));
}

void AboutBox::adaptToPixelDensity() {
    drawPictures();
    appIcon->setPixmap(applicationIcon(devicePixelRatioF()));
    siteLink->setFont(linkFont(devicePixelRatioF()));
    fitSiteLink();
    // The drawn letters were made for the old density; the rain fills the new image again.
    dropBlitter();
    rainImage_->reset(size(), devicePixelRatioF());
    changedCells_->forget(rect());
    update();
}

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The screen the window opened on may be denser than the one it was created for.
    if (!qFuzzyCompare(devicePixelRatioF(), rainImage_->devicePixelRatio()))
        adaptToPixelDensity();
    if (QWindow* window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, &AboutBox::adaptToPixelDensity,
                Qt::UniqueConnection);
        // Qt answers an expose from its own copy of the window, which holds the rain as it was
        // at the last repaint, not as the blitter has drawn it since.
        window->installEventFilter(this);
    }
}

void AboutBox::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    restartRainOnResize();
}

void AboutBox::restartRainOnResize() {
    // Qt reports the size set at creation once more when the window first shows; only a real
    // change of size starts the drops afresh.
    if (!rain_ || rainImage_->size() == size())
        return;
    dropBlitter();
    rainImage_->reset(size(), devicePixelRatioF());
    rain_->restartDrops(size());
    update();
}

void AboutBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& image = rainImage_->picture();
    const qreal ratio = image.devicePixelRatio();
    for (const QRect& area : event->region()) {
        const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                            area.height() * ratio);
        painter.drawImage(QRectF(area), image, source);
    }
}

void AboutBox::tickRain() {
    chooseRainOutput();
    followCover();
    rain_->tick();
    switch (rainImage_->output()) {
    case RainImage::Output::Repaint:
        // Cells the panels cover in part are drawn, but only their visible part reaches the
        // screen.
        update(rainImage_->takeDirty() - childrenRegion());
        break;
    case RainImage::Output::Screen:
        blitter_->flush();
        break;
    case RainImage::Output::Nowhere:
        break;
    }
}

bool AboutBox::drawsRainDirectly() const {
    return rainImage_->output() == RainImage::Output::Screen;
}

void AboutBox::chooseRainOutput() {
    const QWindow* window = windowHandle();
    if (!window || !window->isExposed()) {
        rainImage_->setOutput(RainImage::Output::Nowhere, nullptr);
        return;
    }
    // Qt may have made the native window anew since the blitter was opened.
    if (blitter_ && blitter_->window() != internalWinId())
        dropBlitter();
    if (!blitterTried_ && rainImage_->onWholePixels()) {
        blitterTried_ = true;
        blitter_ = openBlitter_(internalWinId());
        rainImage_->forgetTiles();
        blitterClip_ = QRegion();
        if (blitter_)
            blitter_->clipTo({});
    }
    rainImage_->setOutput(blitter_ ? RainImage::Output::Screen : RainImage::Output::Repaint,
                          blitter_.get());
}

void AboutBox::dropBlitter() {
    rainImage_->setOutput(RainImage::Output::Nowhere, nullptr);
    blitter_.reset();
    blitterTried_ = false;
}

void AboutBox::followCover() {
    const QRegion covered = childrenRegion();
    if (blitter_) {
        // The blitter draws past Qt, so it must keep off the panels itself.
        const QRegion free = QRegion(rect()) - covered;
        if (free != blitterClip_) {
            blitterClip_ = free;
            std::vector<QRect> clip;
            for (const QRect& area : free)
                clip.push_back(rainImage_->devicePixels(area));
            blitter_->clipTo(clip);
        }
    }
    changedCells_->setCovered(covered);
}

void AboutBox::revealHiddenPicture() {
    if (slideTimer.isActive())
        return;
    hiddenPicturePanel->show();
    followCover();
    slideTimer.start();
}

void AboutBox::slideInfoPanel() {
    infoPanel->move(infoPanel->x() + kSlideStep, infoPanel->y());
    followCover();
    if (width() < infoPanel->x())
        slideTimer.stop();
}

void AboutBox::coverHiddenPicture() {
    if (slideTimer.isActive())
        return;
    hiddenPicturePanel->hide();
    infoPanel->move((width() - infoPanel->width()) / 2, infoPanel->y());
    followCover();
}

void AboutBox::closeBox() {
    close();
}

void AboutBox::handleOkButtonKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
}

void AboutBox::handleInfoButtonKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
}

void AboutBox::openInfoMenu() {
    showMenuBelowButton(infoButton, infoMenu);
}

void AboutBox::showMenuBelowButton(QPushButton* button, QMenu* menu) {
    popups_.showMenuBelowButton(button, menu, [button, menu] {
        menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    });
}

QUrl AboutBox::siteAddress(const QString& scheme, const QString& path) const {
    return QUrl(scheme + QStringLiteral("://") + services_.webHost + path);
}

void AboutBox::openSite() {
    services_.openUrl(siteAddress(QStringLiteral("http"), QStringLiteral("/")));
}

void AboutBox::openAcknowledgements() {
    services_.openUrl(siteAddress(QStringLiteral("https"),
                                  QStringLiteral("/blog/credits-and-acknowledgements/")));
}

void AboutBox::openUninstallHelp() {
    services_.openUrl(siteAddress(QStringLiteral("http"),
                                  QStringLiteral("/blog/how-to-uninstall-quelima-software/")));
}

void AboutBox::openLicense() {
    const QFileInfo license(services_.licenseFile);
    if (license.isFile()) {
        services_.openUrl(QUrl::fromLocalFile(license.absoluteFilePath()));
        return;
    }
    QMessageBox box(QMessageBox::Critical, services_.translate(QStringLiteral("License")),
                    services_.translate(QStringLiteral("File not found!")), QMessageBox::Ok, this);
    box.exec();
}

void AboutBox::beginDrag(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        return;
    drag_.start(*event);
}

void AboutBox::continueDrag(QMouseEvent* event) {
    if (const std::optional<QPoint> target = drag_.step(pos(), *event))
        move(*target);
}

void AboutBox::endDrag(QMouseEvent* /*event*/) {
    drag_.stop();
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && windowHandle()->isExposed())
            update(QRegion(rect()) - childrenRegion());
        return false;
    }
    if (watched == okButton || watched == infoButton) {
        if (event->type() != QEvent::KeyPress)
            return QDialog::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == okButton)
            handleOkButtonKey(key);
        else
            handleInfoButtonKey(key);
        // Escape has done its work; the dialog must not see it a second time.
        return key->key() == Qt::Key_Escape;
    }
    if (!isMouseButtonEvent(event))
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);

    // The web address is a link, not a handle: a left click on it opens the site.
    if (watched == siteLink) {
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
            siteLink->rect().contains(mouse->position().toPoint()))
            openSite();
        return true;
    }

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        beginDrag(mouse);
        break;
    case QEvent::MouseButtonDblClick:
        beginDrag(mouse);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == appIcon)
                revealHiddenPicture();
            else if (watched == hiddenPicture)
                coverHiddenPicture();
        }
        break;
    case QEvent::MouseMove:
        continueDrag(mouse);
        break;
    default:
        endDrag(mouse);
        break;
    }
    return true;
}

void AboutBox::mousePressEvent(QMouseEvent* event) {
    beginDrag(event);
}

void AboutBox::mouseMoveEvent(QMouseEvent* event) {
    continueDrag(event);
}

void AboutBox::mouseReleaseEvent(QMouseEvent* event) {
    endDrag(event);
}

} // namespace tessaro
