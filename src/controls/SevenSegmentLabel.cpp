#include "controls/SevenSegmentLabel.h"

#include "controls/ScrollText.h"
#include "controls/SegmentCharset.h"
#include "controls/SegmentPainter.h"

#include <algorithm>
#include <QEvent>
#include <QPainter>

namespace tessaro {

TZof7SegmentLabel::TZof7SegmentLabel(QWidget* parent)
    : QWidget(parent), FBuffer(0, 0, QImage::Format_RGB32), FText(QStringLiteral("1234567890")),
      FScrollTimer(std::make_unique<IntervalTimer>()),
      FScroll(std::make_unique<TZof7SegmentLabelScroll>(this)) {
    // Every pixel comes from the buffer, so nothing needs erasing beneath the read-out.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(297, 41);
    FRecalcDigits = true;
    FScrollTimer->SetInterval(500);
    FScrollTimer->SetOnTimer([this] { OnScrollTimer(); });
    // A screen reader reads the cells as the text they show, e.g. "019:59".
    setAccessibleName(FText);
    FRedraw = true;
}

TZof7SegmentLabel::~TZof7SegmentLabel() = default;

void TZof7SegmentLabel::Changed(bool geometryStale) {
    if (geometryStale) {
        FRecalcDigits = true;
    }
    FRedraw = true;
    update();
}

void TZof7SegmentLabel::SetDigitCount(int Value) {
    if (Value == FDigits) {
        return;
    }
    FDigits = std::max(Value, 1);
    Changed(true);
}

void TZof7SegmentLabel::SetSpace(int Value) {
    if (Value == FSpace) {
        return;
    }
    FSpace = std::max(Value, 1);
    Changed(true);
}

void TZof7SegmentLabel::SetColorOff(const QColor& Value) {
    if (Value == FColorOff) {
        return;
    }
    FColorOff = Value;
    Changed(false);
}

void TZof7SegmentLabel::SetColorOn(const QColor& Value) {
    if (Value == FColorOn) {
        return;
    }
    FColorOn = Value;
    Changed(false);
}

void TZof7SegmentLabel::SetSegmentShape(TZof7SegmentShape Value) {
    if (Value == FShape) {
        return;
    }
    FShape = Value;
    Changed(true);
}

void TZof7SegmentLabel::SetText(const QString& Value) {
    if (Value == FText) {
        return;
    }
    FText = Value;
    setAccessibleName(FText);
    Changed(true);
}

void TZof7SegmentLabel::SetThickness(int Value) {
    if (Value == FThickness) {
        return;
    }
    FThickness = std::max(Value, 2);
    Changed(true);
}

void TZof7SegmentLabel::SetTransparent(bool Value) {
    if (Value == FTransparent) {
        return;
    }
    FTransparent = Value;
    Changed(false);
}

void TZof7SegmentLabel::SetAllOff(bool Value) {
    if (Value == FAllOff) {
        return;
    }
    FAllOff = Value;
    Changed(false);
}

void TZof7SegmentLabel::SetShowClockDigits(bool Value) {
    if (Value == FShowClockD) {
        return;
    }
    FShowClockD = Value;
    Changed(false);
}

QColor TZof7SegmentLabel::Color() const {
    // The active group only: the read-out does not change colour when its window loses focus.
    return palette().color(QPalette::Active, QPalette::Window);
}

void TZof7SegmentLabel::SetColor(const QColor& Value) {
    if (Value == Color()) {
        return;
    }
    KeepOwnColor(Value);
}

void TZof7SegmentLabel::KeepOwnColor(const QColor& color) {
    QPalette own = palette();
    own.setColor(QPalette::Window, color);
    // The palette change arrives in changeEvent, which repaints.
    setPalette(own);
}

bool TZof7SegmentLabel::ParentColor() const {
    return !palette().isBrushSet(QPalette::Active, QPalette::Window);
}

void TZof7SegmentLabel::SetParentColor(bool Value) {
    if (Value == ParentColor()) {
        return;
    }
    if (!Value) {
        KeepOwnColor(Color());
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

void TZof7SegmentLabel::OnScrollTimer() {
    if (FScroll->Direction() == TZof7SegmentLabelScrollDirection::sdLeft) {
        MoveLeft(true);
    } else {
        MoveRight(true);
    }
}

void TZof7SegmentLabel::MoveLeft(bool Loop) {
    SetText(TextMovedLeft(FText, Loop));
}

void TZof7SegmentLabel::MoveRight(bool Loop) {
    SetText(TextMovedRight(FText, Loop));
}

void TZof7SegmentLabel::resizeEvent(QResizeEvent* event) {
    FRecalcDigits = true;
    QWidget::resizeEvent(event);
}

void TZof7SegmentLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        FRedraw = true;
        update();
    }
}

void TZof7SegmentLabel::CalcDigitsPoints() {
    FDigitsPoints.CalcDigitsPoints(size(), FDigits, FSpace, FThickness, FShape);
    ++FGeometryRecalcs;
}

void TZof7SegmentLabel::ResizeBuffer(QSize size) {
    if (FBuffer.size() == size) {
        return;
    }
    // A transparent read-out keeps its old pixels; the part that is new gets the background
    // rather than whatever memory the image happened to get.
    QImage resized(size, QImage::Format_RGB32);
    if (resized.isNull()) {
        FBuffer = resized;
        return;
    }
    resized.fill(Color());
    if (!FBuffer.isNull()) {
        QPainter copy(&resized);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(QPoint(0, 0), FBuffer);
    }
    FBuffer = resized;
}

void TZof7SegmentLabel::RebuildBuffer() {
    FRedraw = false;
    ++FBufferRebuilds;
    ResizeBuffer(size());
    if (FRecalcDigits) {
        FRecalcDigits = false;
        CalcDigitsPoints();
    }
    if (FBuffer.isNull()) {
        return;
    }
    QPainter painter(&FBuffer);
    if (!FTransparent) {
        painter.fillRect(FBuffer.rect(), Color());
    }
    SegmentPainter cells(painter, FShape, FThickness, FColorOn, FColorOff);
    for (int i = 0; i < FDigits; ++i) {
        const QChar ch = i < FText.size() ? FoldAsciiCapital(FText.at(i)) : QChar(u' ');
        cells.PaintCell(FDigitsPoints, i, LampsForCell(ch, FAllOff, FShowClockD));
    }
}

void TZof7SegmentLabel::paintEvent(QPaintEvent* /*event*/) {
    if (FRedraw) {
        RebuildBuffer();
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect client = rect();
    const QRect copied = client.intersected(FBuffer.rect());
    painter.drawImage(copied.topLeft(), FBuffer, copied);
    // After a resize without Redraw the image may be smaller than the read-out.
    const QRegion uncovered = QRegion(client).subtracted(copied);
    for (const QRect& r : uncovered) {
        painter.fillRect(r, Color());
    }
}

} // namespace tessaro
