#include "windows/MatrixRain.h"

#include <QRandomGenerator>

namespace tessaro {

namespace {

// Cells further up than this are wiped as the head moves on.
constexpr int kTrailCells = 40;
constexpr int kSpeeds = 3;
constexpr int kBrightnessLevels = 100;

class GeneratorRandom final : public RainRandom {
public:
    int Random(int range) override {
        return range > 0 ? static_cast<int>(QRandomGenerator::global()->bounded(range)) : 0;
    }
};

} // namespace

RainState& processRainState() {
    static RainState state;
    return state;
}

RainRandom& processRainRandom() {
    static GeneratorRandom random;
    return random;
}

QColor RainColor(int level) {
    return QColor(level * 150 / 255, level, level * 100 / 255);
}

MatrixRain::MatrixRain(RainState& state, RainRandom& random, RainCanvas& canvas)
    : state_(state), random_(random), canvas_(canvas) {}

void MatrixRain::MatrixStart(QSize area) {
    state_.RainTicks = 0;
    bitmapWidth = area.width();
    bitmapHeight = area.height();
    MatrixSetup(area);
}

void MatrixRain::MatrixSetup(QSize current) {
    canvas_.FillBlack(QRect(QPoint(0, 0), current));
    charWidth = 8;
    charHeight = 12;
    matrixWidth = bitmapWidth / charWidth;
    matrixHeight = bitmapHeight / charHeight;
    MatrixInitDrops();
}

void MatrixRain::MatrixInitDrops() {
    state_.RainDropCount = 0;
    for (int i = 0; i < 2 * matrixWidth; ++i)
        MatrixAddDrop();
}

void MatrixRain::MatrixAddDrop() {
    // Without a column there is nowhere to put a drop.
    if (state_.RainDropCount >= kMaxRainDrops || matrixWidth <= 0)
        return;
    RainDrop& drop = state_.RainDrops[state_.RainDropCount];
    drop.Column = state_.RainDropCount % matrixWidth;
    drop.Row = random_.Random(matrixHeight);
    drop.Speed = random_.Random(kSpeeds) + 1;
    drop.Brightness = random_.Random(kBrightnessLevels);
    ++state_.RainDropCount;
}

void MatrixRain::MatrixTick() {
    const int letters = static_cast<int>(state_.RainAlphabet.size());
    for (int i = 0; i < state_.RainDropCount; ++i) {
        RainDrop& drop = state_.RainDrops[i];
        const int pick = random_.Random(letters);
        MatrixDrawChar(drop, letters > 0 ? state_.RainAlphabet.at(pick) : QChar(u' '));
        if (state_.RainTicks % drop.Speed != 0)
            continue;
        ++drop.Row;
        // Two rows past the bottom, so the trail's last cells run off the grid before the drop
        // comes back at the top.
        if (drop.Row > matrixHeight + 1) {
            drop.Row = 0;
            drop.Speed = random_.Random(kSpeeds) + 1;
            drop.Brightness = random_.Random(kBrightnessLevels);
        }
    }
    ++state_.RainTicks;
}

void MatrixRain::MatrixDrawChar(const RainDrop& drop, QChar c) {
    // The tail's end wraps around like the drops do, so a drop near the top wipes a cell near
    // the bottom: what is left there belongs to its previous fall.
    int t = drop.Row - kTrailCells;
    while (t < 0)
        t += matrixHeight + 1;
    canvas_.FillBlack(cell(drop.Column, t));

    const int b = RainHeadLevel(drop.Brightness);
    const int d = RainTrailLevel(b);
    if (drop.Row > 0)
        canvas_.DrawChar(cell(drop.Column, drop.Row - 1), c, RainColor(d));
    canvas_.DrawChar(cell(drop.Column, drop.Row), c, RainColor(b));
}

QRect MatrixRain::cell(int column, int row) const {
    return QRect(column * charWidth, row * charHeight, charWidth, charHeight);
}

} // namespace tessaro
