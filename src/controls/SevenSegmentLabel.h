#pragma once

#include "controls/IntervalTimer.h"
#include "controls/SegmentGeometry.h"
#include "controls/SevenSegmentScroll.h"

#include <memory>
#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>
#include <QWidget>

namespace tessaro {

// A row of seven-segment LED cells showing a short text, one character per cell. It paints
// into an image of its own and copies that to the screen, rebuilding the image only when
// something visible changed (needsRedraw) and the outlines only when they went stale
// (outlinesStale). It lives on its parent's surface and never asks for a native window.
class SevenSegmentLabel : public QWidget {
    Q_OBJECT

public:
    explicit SevenSegmentLabel(QWidget* parent = nullptr);
    ~SevenSegmentLabel() override;

    // Every setter ignores the value it already holds (compared before clamping), so callers
    // may set the same text every second without costing a repaint.
    int digitCount() const { return digitCount_; }
    void setDigitCount(int value); // at least 1
    int space() const { return space_; }
    void setSpace(int value); // at least 1
    QColor colorOff() const { return colorOff_; }
    void setColorOff(const QColor& value);
    QColor colorOn() const { return colorOn_; }
    void setColorOn(const QColor& value);
    SegmentShape segmentShape() const { return shape_; }
    void setSegmentShape(SegmentShape value);
    QString text() const { return text_; }
    void setText(const QString& value); // compared exactly, letter case included
    int thickness() const { return thickness_; }
    void setThickness(int value); // at least 2
    // Skips the background fill: between the segments the image keeps what it held before.
    bool transparent() const { return transparent_; }
    void setTransparent(bool value);
    bool allOff() const { return allOff_; }
    void setAllOff(bool value);
    bool showClockDigits() const { return showClockDigits_; }
    void setShowClockDigits(bool value);

    // The background, kept in the palette's window role so a parent's colour is inherited
    // until one is set here.
    QColor color() const;
    void setColor(const QColor& value);
    bool parentColor() const;
    void setParentColor(bool value);

    SevenSegmentScroll& scrolling() { return *scroll_; }
    IntervalTimer& scrollTimer() { return *scrollTimer_; }
    // The scroll timer's tick: one step in the scroll's direction, always wrapping.
    void stepScroll();
    void moveLeft(bool loop);
    void moveRight(bool loop);

    // Plain flags without side effects. A resize only marks the outlines stale; whoever
    // resizes the read-out sets needsRedraw to have the image rebuilt.
    bool needsRedraw() const { return needsRedraw_; }
    void setNeedsRedraw(bool value) { needsRedraw_ = value; }
    bool outlinesStale() const { return outlinesStale_; }
    void setOutlinesStale(bool value) { outlinesStale_ = value; }

    // How often the image and the outlines were rebuilt, to make the caching observable.
    int bufferRebuilds() const { return bufferRebuilds_; }
    int geometryRecalcs() const { return geometryRecalcs_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void markChanged(bool geometryStale);
    void keepOwnColor(const QColor& color);
    void rebuildBuffer();
    // Paints again, into the image, only what lies in `area`: the cells whose character
    // changed, and of their neighbours what reaches into them.
    void repaintCells(const QRegion& area);
    // Where the cells whose character differs from what the image shows lie.
    QRegion changedCells() const;
    // The pixels cell `digit` may paint, with a pixel to spare.
    QRect cellBounds(int digit) const;
    QChar cellChar(const QString& text, int digit) const;
    void resizeBuffer(QSize size);
    void calcOutlines();

    QImage buffer_;
    bool needsRedraw_ = false;
    int digitCount_ = 10;
    int space_ = 4;
    QColor colorOff_{58, 67, 73};
    QColor colorOn_{213, 229, 229};
    SegmentShape shape_ = SegmentShape::Edge;
    QString text_;
    int thickness_ = 3;
    bool transparent_ = false;
    bool allOff_ = false;
    bool showClockDigits_ = false;
    std::unique_ptr<IntervalTimer> scrollTimer_;
    std::unique_ptr<SevenSegmentScroll> scroll_;
    bool outlinesStale_ = false;
    SegmentGeometry geometry_;
    // The text the image shows, cell by cell, once it was painted whole; and what of the image
    // is waiting to be painted again for the text now.
    QString paintedText_;
    bool paintedWhole_ = false;
    QRegion staleCells_;
    int bufferRebuilds_ = 0;
    int geometryRecalcs_ = 0;
};

} // namespace tessaro
