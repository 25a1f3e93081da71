#pragma once

#include "controls/IntervalTimer.h"
#include "controls/SegmentGeometry.h"
#include "controls/SevenSegmentScroll.h"

#include <memory>
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace tessaro {

// A row of seven-segment LED cells showing a short text, one character per cell. It paints
// into an image of its own and copies that to the screen, rebuilding the image only when
// something visible changed (Redraw) and the outlines only when they went stale
// (RecalcDigits). It lives on its parent's surface and never asks for a native window.
class TZof7SegmentLabel : public QWidget {
    Q_OBJECT

public:
    explicit TZof7SegmentLabel(QWidget* parent = nullptr);
    ~TZof7SegmentLabel() override;

    // Every setter ignores the value it already holds (compared before clamping), so callers
    // may set the same text every second without costing a repaint.
    int DigitCount() const { return FDigits; }
    void SetDigitCount(int Value); // at least 1
    int Space() const { return FSpace; }
    void SetSpace(int Value); // at least 1
    QColor ColorOff() const { return FColorOff; }
    void SetColorOff(const QColor& Value);
    QColor ColorOn() const { return FColorOn; }
    void SetColorOn(const QColor& Value);
    TZof7SegmentShape SegmentShape() const { return FShape; }
    void SetSegmentShape(TZof7SegmentShape Value);
    QString Text() const { return FText; }
    void SetText(const QString& Value); // compared exactly, letter case included
    int Thickness() const { return FThickness; }
    void SetThickness(int Value); // at least 2
    // Skips the background fill: between the segments the image keeps what it held before.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool AllOff() const { return FAllOff; }
    void SetAllOff(bool Value);
    bool ShowClockDigits() const { return FShowClockD; }
    void SetShowClockDigits(bool Value);

    // The background, kept in the palette's window role so a parent's colour is inherited
    // until one is set here.
    QColor Color() const;
    void SetColor(const QColor& Value);
    bool ParentColor() const;
    void SetParentColor(bool Value);

    TZof7SegmentLabelScroll& Scroll() { return *FScroll; }
    IntervalTimer& ScrollTimer() { return *FScrollTimer; }
    // The scroll timer's tick: one step in the scroll's direction, always wrapping.
    void OnScrollTimer();
    void MoveLeft(bool Loop);
    void MoveRight(bool Loop);

    // Plain flags without side effects. A resize only marks the outlines stale; whoever
    // resizes the read-out sets Redraw to have the image rebuilt.
    bool Redraw() const { return FRedraw; }
    void SetRedraw(bool Value) { FRedraw = Value; }
    bool RecalcDigits() const { return FRecalcDigits; }
    void SetRecalcDigits(bool Value) { FRecalcDigits = Value; }

    // How often the image and the outlines were rebuilt, to make the caching observable.
    int BufferRebuilds() const { return FBufferRebuilds; }
    int GeometryRecalcs() const { return FGeometryRecalcs; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Changed(bool geometryStale);
    void KeepOwnColor(const QColor& color);
    void RebuildBuffer();
    void ResizeBuffer(QSize size);
    void CalcDigitsPoints();

    QImage FBuffer;
    bool FRedraw = false;
    int FDigits = 10;
    int FSpace = 4;
    QColor FColorOff{58, 67, 73};
    QColor FColorOn{213, 229, 229};
    TZof7SegmentShape FShape = TZof7SegmentShape::ssEdge;
    QString FText;
    int FThickness = 3;
    bool FTransparent = false;
    bool FAllOff = false;
    bool FShowClockD = false;
    std::unique_ptr<IntervalTimer> FScrollTimer;
    std::unique_ptr<TZof7SegmentLabelScroll> FScroll;
    bool FRecalcDigits = false;
    SegmentGeometry FDigitsPoints;
    int FBufferRebuilds = 0;
    int FGeometryRecalcs = 0;
};

} // namespace tessaro
