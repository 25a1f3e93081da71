#include "windows/MatrixRain.h"

#include <QRandomGenerator>
#include <random>

namespace tessaro {

namespace {

// Cells further up than this are wiped as the head moves on.
constexpr int kTrailCells = 40;
constexpr int kSpeeds = 3;
constexpr int kBrightnessLevels = 100;

class GeneratorRandom final : public RainRandom {
public:
    int random(int range) override {
        // Spread over the range by multiplying, as QRandomGenerator::bounded() does.
        return range > 0 ? static_cast<int>((quint64(generator_()) * quint64(range)) >> 32) : 0;
    }

private:
    // A generator of the rain's own, seeded once: the global one takes a lock for each of the
    // hundreds of numbers a second the rain draws.
    std::mt19937 generator_{QRandomGenerator::global()->generate()};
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

MatrixRain::MatrixRain(RainState& state, RainRandom& random, RainCanvas& canvas)
    : state_(state), random_(random), canvas_(canvas) {}

void MatrixRain::start(QSize area) {
    state_.rainTicks = 0;
    bitmapWidth = area.width();
    bitmapHeight = area.height();
    restartDrops(area);
}

void MatrixRain::restartDrops(QSize current) {
    canvas_.fillBlack(QRect(QPoint(0, 0), current));
    charWidth = 8;
    charHeight = 12;
    matrixWidth = bitmapWidth / charWidth;
    matrixHeight = bitmapHeight / charHeight;
    initDrops();
}

void MatrixRain::initDrops() {
    state_.rainDropCount = 0;
    for (int i = 0; i < 2 * matrixWidth; ++i)
        addDrop();
}

void MatrixRain::addDrop() {
    // Without a column there is nowhere to put a drop.
    if (state_.rainDropCount >= kMaxRainDrops || matrixWidth <= 0)
        return;
    RainDrop& drop = state_.rainDrops[state_.rainDropCount];
    drop.column = state_.rainDropCount % matrixWidth;
    drop.row = random_.random(matrixHeight);
    drop.speed = random_.random(kSpeeds) + 1;
    drop.brightness = random_.random(kBrightnessLevels);
    ++state_.rainDropCount;
}

void MatrixRain::tick() {
    const int letters = static_cast<int>(state_.rainAlphabet.size());
    for (int i = 0; i < state_.rainDropCount; ++i) {
        RainDrop& drop = state_.rainDrops[i];
        const int pick = random_.random(letters);
        drawDrop(drop, letters > 0 ? state_.rainAlphabet.at(pick) : QChar(u' '));
        if (state_.rainTicks % drop.speed != 0)
            continue;
        ++drop.row;
        // Two rows past the bottom, so the trail's last cells run off the grid before the drop
        // comes back at the top.
        if (drop.row > matrixHeight + 1) {
            drop.row = 0;
            drop.speed = random_.random(kSpeeds) + 1;
            drop.brightness = random_.random(kBrightnessLevels);
        }
    }
    ++state_.rainTicks;
}

void MatrixRain::drawDrop(const RainDrop& drop, QChar c) {
    // The tail's end wraps around like the drops do, so a drop near the top wipes a cell near
    // the bottom: what is left there belongs to its previous fall.
    int t = drop.row - kTrailCells;
    while (t < 0)
        t += matrixHeight + 1;
    canvas_.fillBlack(cell(drop.column, t));

    const int b = rainHeadLevel(drop.brightness);
    const int d = rainTrailLevel(b);
    if (drop.row > 0)
        canvas_.drawChar(cell(drop.column, drop.row - 1), c, rainColor(d));
    canvas_.drawChar(cell(drop.column, drop.row), c, rainColor(b));
}

QRect MatrixRain::cell(int column, int row) const {
    return QRect(column * charWidth, row * charHeight, charWidth, charHeight);
}

} // namespace tessaro
