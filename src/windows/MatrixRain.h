#pragma once

#include <QChar>
#include <QColor>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <vector>

namespace tessaro {

// One falling trail: it moves down a cell every `Speed` ticks (1 to 3) and shines at
// `Brightness` percent (0 to 99).
struct RainDrop {
    int column = 0;
    int row = 0;
    int speed = 1;
    int brightness = 0;
};

inline constexpr int kMaxRainDrops = 5000;

// The rain outlives the about box that shows it: one set for the whole process, so a box opened
// again starts it afresh instead of adding a second rain.
struct RainState {
    QString rainAlphabet;
    std::vector<RainDrop> rainDrops = std::vector<RainDrop>(kMaxRainDrops);
    int rainDropCount = 0;
    qint64 rainTicks = 0;
};

RainState& processRainState();

// The rain's dice, so tests can load them.
class RainRandom {
public:
    virtual ~RainRandom() = default;
    // A number from 0 to range - 1 (0 when range is not positive).
    virtual int random(int range) = 0;
};

// Evenly spread numbers from the process's generator.
RainRandom& processRainRandom();

// What the rain draws on. Cells are given in pixels of the drawing area; a character replaces
// everything in its cell.
class RainCanvas {
public:
    virtual ~RainCanvas() = default;
    virtual void fillBlack(const QRect& area) = 0;
    virtual void drawChar(const QRect& cell, QChar c, QRgb color) = 0;
};

// The level of a drop's head for its brightness: 0 to 252.
constexpr int rainHeadLevel(int brightness) {
    return brightness * 255 / 100;
}

// The cell above the head keeps the head's character at a third of its level.
constexpr int rainTrailLevel(int headLevel) {
    return headLevel / 3;
}

// Green with a little red and less blue, so the trails read as phosphor rather than pure green.
constexpr QRgb rainColor(int level) {
    return qRgb(level * 150 / 255, level, level * 100 / 255);
}

// Falling characters in shades of green on a grid of 8 × 12 pixel cells.
class MatrixRain {
public:
    MatrixRain(RainState& state, RainRandom& random, RainCanvas& canvas);

    // Starts the rain over an area of the given size: the tick counter and the drops begin
    // again. The grid keeps this size for as long as this rain runs.
    void start(QSize area);
    // Blacks out `current` (the area as it is now) and puts new drops on the grid.
    void restartDrops(QSize current);
    void initDrops();
    void addDrop();
    // One step of the animation: every drop draws its head, some move on.
    void tick();
    void drawDrop(const RainDrop& drop, QChar c);

    RainState& state() { return state_; }

    int matrixWidth = 0;
    int matrixHeight = 0;
    int charWidth = 8;
    int charHeight = 12;
    int bitmapWidth = 0;
    int bitmapHeight = 0;

private:
    QRect cell(int column, int row) const;

    RainState& state_;
    RainRandom& random_;
    RainCanvas& canvas_;
};

} // namespace tessaro
