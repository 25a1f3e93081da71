#include "controls/SevenSegmentLabel.h"

#include "controls/AccessibleParts.h"
#include "controls/ScrollText.h"
#include "controls/SegmentCharset.h"
#include "controls/SegmentPainter.h"

#include <algorithm>
#include <QEvent>
#include <QPainter>
#include <utility>

namespace tessaro {

SevenSegmentLabel::SevenSegmentLabel(QWidget* parent)
    : QWidget(parent), buffer_(0, 0, QImage::Format_RGB32), text_(QStringLiteral("1234567890")),
      scrollTimer_(std::make_unique<IntervalTimer>()),
      scroll_(std::make_unique<SevenSegmentScroll>(this)) {
    // Every pixel comes from the buffer, so nothing needs erasing beneath the read-out.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(297, 41);
    outlinesStale_ = true;
    scrollTimer_->setInterval(500);
    scrollTimer_->setOnTick([this] { stepScroll(); });
    // A screen reader reads the cells as the text they show, e.g. "019:59", after the name
    // the owner gives the read-out; only when asked, as the text may change every second.
    describeForScreenReaders(
        this, {.role = QAccessible::StaticText, .shownText = [this] { return text_; }});
    needsRedraw_ = true;
}

SevenSegmentLabel::~SevenSegmentLabel() = default;

void SevenSegmentLabel::markChanged(bool geometryStale) {
    if (geometryStale) {
        outlinesStale_ = true;
    }
    needsRedraw_ = true;
    update();
}

void SevenSegmentLabel::setDigitCount(int value) {
    if (value == digitCount_) {
        return;
    }
    digitCount_ = std::max(value, 1);
    markChanged(true);
}

void SevenSegmentLabel::setSpace(int value) {
    if (value == space_) {
        return;
    }
    space_ = std::max(value, 1);
    markChanged(true);
}

void SevenSegmentLabel::setColorOff(const QColor& value) {
    if (value == colorOff_) {
        return;
    }
    colorOff_ = value;
    markChanged(false);
}

void SevenSegmentLabel::setColorOn(const QColor& value) {
    if (value == colorOn_) {
        return;
    }
    colorOn_ = value;
    markChanged(false);
}

void SevenSegmentLabel::setSegmentShape(SegmentShape value) {
    if (value == shape_) {
        return;
    }
    shape_ = value;
    markChanged(true);
}

void SevenSegmentLabel::setText(const QString& value) {
    if (value == text_) {
        return;
    }
    text_ = value;
    // A running count changes one cell a second: while the image is otherwise up to date, only
    // the cells whose character changed are painted again into it. The window still takes the
    // whole read-out: copied whole, the image goes to the window in one block, where a part of
    // it takes the toolkit's clipped path, which hands its rows to helper threads.
    if (paintedWhole_ && !needsRedraw_ && !outlinesStale_ && buffer_.size() == size() &&
        geometry_.digitCount() == digitCount_) {
        const QRegion changed = changedCells();
        staleCells_ += changed;
        if (!changed.isEmpty())
            update();
        return;
    }
    markChanged(true);
}

QChar SevenSegmentLabel::cellChar(const QString& text, int digit) const {
    return digit < text.size() ? foldAsciiCapital(text.at(digit)) : QChar(u' ');
}

QRect SevenSegmentLabel::cellBounds(int digit) const {
    QRect bounds;
    for (int element = 0; element < kBarCount; ++element) {
        const QPoint* outline = geometry_.elementPoints(digit, element);
        for (int i = 0; i < kPointsPerElement; ++i)
            bounds |= QRect(outline[i], QSize(1, 1));
    }
    const int side = 2 * thickness_;
    for (int element = kBarCount; element < kElementCount; ++element)
        bounds |= QRect(geometry_.point(digit, element, 0), QSize(side, side));
    return bounds.adjusted(-1, -1, 1, 1);
}

QRegion SevenSegmentLabel::changedCells() const {
    QRegion changed;
    for (int i = 0; i < digitCount_; ++i) {
        if (cellChar(text_, i) != cellChar(paintedText_, i))
            changed += cellBounds(i);
    }
    return changed.intersected(rect());
}

void SevenSegmentLabel::repaintCells(const QRegion& area) {
    paintedText_ = text_;
    QPainter painter(&buffer_);
    painter.setClipRegion(area);
    if (!transparent_) {
        for (const QRect& part : area)
            painter.fillRect(part, color());
    }
    // What a whole repaint would put inside the area: the background, then every cell that
    // reaches into it, in order.
    SegmentPainter cells(painter, shape_, thickness_, colorOn_, colorOff_);
    for (int i = 0; i < digitCount_; ++i) {
        if (area.intersects(cellBounds(i)))
            cells.paintCell(geometry_, i,
                            lampsForCell(cellChar(text_, i), allOff_, showClockDigits_));
    }
}

void SevenSegmentLabel::setThickness(int value) {
    if (value == thickness_) {
        return;
    }
    thickness_ = std::max(value, 2);
    markChanged(true);
}

void SevenSegmentLabel::setTransparent(bool value) {
    if (value == transparent_) {
        return;
    }
    transparent_ = value;
    markChanged(false);
}

void SevenSegmentLabel::setAllOff(bool value) {
    if (value == allOff_) {
        return;
    }
    allOff_ = value;
    markChanged(false);
}

void SevenSegmentLabel::setShowClockDigits(bool value) {
    if (value == showClockDigits_) {
        return;
    }
    showClockDigits_ = value;
    markChanged(false);
}

QColor SevenSegmentLabel::color() const {
    // The active group only: the read-out does not change colour when its window loses focus.
    return palette().color(QPalette::Active, QPalette::Window);
}

void SevenSegmentLabel::setColor(const QColor& value) {
    if (value == color()) {
        return;
    }
    keepOwnColor(value);
}

void SevenSegmentLabel::keepOwnColor(const QColor& color) {
    QPalette own = palette();
    own.setColor(QPalette::Window, color);
    // The palette change arrives in changeEvent, which repaints.
    setPalette(own);
}

bool SevenSegmentLabel::parentColor() const {
    return !palette().isBrushSet(QPalette::Active, QPalette::Window);
}

void SevenSegmentLabel::setParentColor(bool value) {
    if (value == parentColor()) {
        return;
    }
    if (!value) {
        keepOwnColor(color());
        return;
    }
    // Drop only the window role; any other role someone set on this widget stays its own.
    const QPalette current = palette();
    QPalette inherited;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (r != QPalette::Window && current.isBrushSet(g, r)) {
                inherited.setBrush(g, r, current.brush(g, r));
            }
        }
    }
    setPalette(inherited);
}

void SevenSegmentLabel::stepScroll() {
    if (scroll_->direction() == ScrollDirection::Left) {
        moveLeft(true);
    } else {
        moveRight(true);
    }
}

void SevenSegmentLabel::moveLeft(bool loop) {
    setText(textMovedLeft(text_, loop));
}

void SevenSegmentLabel::moveRight(bool loop) {
    setText(textMovedRight(text_, loop));
}

void SevenSegmentLabel::resizeEvent(QResizeEvent* event) {
    outlinesStale_ = true;
    QWidget::resizeEvent(event);
}

void SevenSegmentLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        needsRedraw_ = true;
        update();
    }
}

void SevenSegmentLabel::calcOutlines() {
    geometry_.calcOutlines(size(), digitCount_, space_, thickness_, shape_);
    ++geometryRecalcs_;
}

void SevenSegmentLabel::resizeBuffer(QSize size) {
    if (buffer_.size() == size) {
        return;
    }
    // A transparent read-out keeps its old pixels; the part that is new gets the background
    // rather than whatever memory the image happened to get.
    QImage resized(size, QImage::Format_RGB32);
    if (resized.isNull()) {
        buffer_ = resized;
        return;
    }
    resized.fill(color());
    if (!buffer_.isNull()) {
        QPainter copy(&resized);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(QPoint(0, 0), buffer_);
    }
    buffer_ = resized;
}

void SevenSegmentLabel::rebuildBuffer() {
    needsRedraw_ = false;
    ++bufferRebuilds_;
    resizeBuffer(size());
    if (outlinesStale_) {
        outlinesStale_ = false;
        calcOutlines();
    }
    staleCells_ = QRegion();
    paintedWhole_ = !buffer_.isNull();
    paintedText_ = text_;
    if (buffer_.isNull()) {
        return;
    }
    QPainter painter(&buffer_);
    if (!transparent_) {
        painter.fillRect(buffer_.rect(), color());
    }
    SegmentPainter cells(painter, shape_, thickness_, colorOn_, colorOff_);
    for (int i = 0; i < digitCount_; ++i)
        cells.paintCell(geometry_, i, lampsForCell(cellChar(text_, i), allOff_, showClockDigits_));
}

void SevenSegmentLabel::paintEvent(QPaintEvent* /*event*/) {
    if (needsRedraw_) {
        rebuildBuffer();
    } else if (!staleCells_.isEmpty()) {
        repaintCells(std::exchange(staleCells_, QRegion()));
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect client = rect();
    const QRect copied = client.intersected(buffer_.rect());
    painter.drawImage(copied.topLeft(), buffer_, copied);
    // After a resize without setNeedsRedraw the image may be smaller than the read-out.
    const QRegion uncovered = QRegion(client).subtracted(copied);
    for (const QRect& r : uncovered) {
        painter.fillRect(r, color());
    }
}

} // namespace tessaro
