/*
 * Checks ChangedCellsOnly, a RainCanvas placed between a rain and the real canvas that passes a
 * fill or letter on only when it would change what a cell shows. ScreenCanvas stands in for the
 * screen: it logs every area that reaches it and keeps, per 8 by 12 cell, the letter and colour
 * last drawn there. A test can therefore compare both how many draws got through and what ends up
 * visible. The fixture first blacks out a 10 by 10 cell area through the filter. The last test
 * runs two rains from the same seed, one direct and one filtered, and compares their visible cells
 * and call counts.
 */
#include "windows/ChangedCellsOnly.h"

#include <gtest/gtest.h>
#include <map>
#include <QList>
#include <tuple>

namespace tessaro {
namespace {

// One grid cell in pixels; cell() and ScreenCanvas hard-code the same 8 by 12, so all three must
// change together.
constexpr QSize kCell{8, 12};

// Pixel rectangle of a grid cell, e.g. cell(2, 3) is x 16, y 36, 8 wide and 12 high.
QRect cell(int column, int row) {
    return QRect(column * 8, row * 12, 8, 12);
}

// Remembers every call, and what each cell shows after them: black, or a letter in a colour.
class ScreenCanvas final : public RainCanvas {
public:
    using Look = std::tuple<char16_t, QRgb>;

    // Any remembered cell whose rectangle the area touches, even by one pixel, is dropped from
    // shown, so in this model a partial fill blacks out the whole cell.
    void fillBlack(const QRect& area) override {
        calls.append(area);
        for (auto it = shown.begin(); it != shown.end();) {
            const QRect drawn(it->first.first * 8, it->first.second * 12, 8, 12);
            // erase hands back the following element, so the iterator stays valid while entries
            // are removed mid-loop.
            it = area.intersects(drawn) ? shown.erase(it) : std::next(it);
        }
    }
    void drawChar(const QRect& area, QChar c, QRgb color) override {
        calls.append(area);
        // The cell is found from the area's top-left corner, so the area is taken to be one
        // grid-aligned cell; a later letter in the same cell replaces the earlier look.
        shown[{area.x() / 8, area.y() / 12}] = Look{c.unicode(), color};
    }

    QList<QRect> calls;
    // Keyed by (column, row); a cell missing from the map shows black.
    std::map<std::pair<int, int>, Look> shown;
};

// The same numbers for every rain built with the same seed.
class SeededRandom final : public RainRandom {
public:
    explicit SeededRandom(quint32 seed) : state_(seed) {}
    int random(int range) override {
        // Unsigned arithmetic wraps modulo 2^32, so one seed always gives one sequence.
        state_ = state_ * 1664525u + 1013904223u;
        // The low 8 bits are dropped before the modulo; a range of zero or less answers 0.
        return range > 0 ? static_cast<int>((state_ >> 8) % quint32(range)) : 0;
    }

private:
    quint32 state_;
};

class ChangedCellsOnlyTest : public ::testing::Test {
protected:
    // Blacks out 80 by 120 pixels, columns 0 to 9 and rows 0 to 9, through the filter so it starts
    // out knowing those cells are black, then clears the log so each test sees only its own draws.
    ChangedCellsOnlyTest() {
        filter.fillBlack(QRect(0, 0, 80, 120));
        screen.calls.clear();
    }

    ScreenCanvas screen;
    // Declared after screen, so screen is already built when the filter takes it.
    ChangedCellsOnly filter{screen, kCell};
};

TEST_F(ChangedCellsOnlyTest, PassesOnOnlyDrawsThatChangeACell) {
    const QRgb green = qRgb(148, 252, 98);
    const QRgb dim = qRgb(49, 84, 32);
    const struct {
        const char* what;
        bool fill;
        QRect area;
        QChar c;
        QRgb color;
        bool passed;
    } steps[] = {
        {"wiping a cell black from the start", true, cell(2, 3), {}, {}, false},
        {"a letter", false, cell(2, 3), u'q', green, true},
        {"the same letter again", false, cell(2, 3), u'q', green, false},
        {"another letter", false, cell(2, 3), u'e', green, true},
        {"the same letter dimmed", false, cell(2, 3), u'e', dim, true},
        {"the same letter elsewhere", false, cell(2, 4), u'e', dim, true},
        {"wiping it", true, cell(2, 3), {}, {}, true},
        {"wiping it again", true, cell(2, 3), {}, {}, false},
        {"a cell off the grid", false, cell(10, 0), u'q', green, true},
        {"the same off the grid", false, cell(10, 0), u'q', green, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared per step, so each expectation covers one call only.
        screen.calls.clear();
        if (step.fill)
            filter.fillBlack(step.area);
        else
            filter.drawChar(step.area, step.c, step.color);
        // A step that passes must reach the screen as exactly one call with the same area; a
        // swallowed one leaves the log empty. Colour counts as much as the letter (the dimmed step
        // passes), and cell(10, 0) starts at x 80, just outside the area blacked out at the start,
        // where even an exact repeat passes.
        EXPECT_EQ(screen.calls, step.passed ? QList<QRect>{step.area} : QList<QRect>{});
    }
}

TEST_F(ChangedCellsOnlyTest, AWiderFillOrAForgottenAreaLetsTheNextDrawThrough) {
    const QRgb green = qRgb(148, 252, 98);
    filter.drawChar(cell(1, 1), u'q', green);
    filter.drawChar(cell(3, 1), u'q', green);
    // Covers (1, 1) wholly and (3, 1) in part: the first is black now, the second unknown.
    filter.fillBlack(QRect(4, 8, 24, 20));
    // After forget the filter has no record of cell (5, 5), so this draw passes and is remembered
    // again.
    filter.forget(cell(5, 5));
    filter.drawChar(cell(5, 5), u'e', green);
    screen.calls.clear();

    // Swallowed, since the wider fill made (1, 1) black. The letter at (3, 1) gets through because
    // the partial fill left that cell unknown, and (5, 5) is swallowed as a repeat of the draw
    // made after forgetting.
    filter.fillBlack(cell(1, 1));
    filter.drawChar(cell(3, 1), u'q', green);
    filter.drawChar(cell(5, 5), u'e', green);
    EXPECT_EQ(screen.calls, (QList<QRect>{cell(3, 1)}));
    // Forgetting again lets the same letter through once more, the second call in the log.
    filter.forget(cell(5, 5));
    filter.drawChar(cell(5, 5), u'e', green);
    EXPECT_EQ(screen.calls.size(), 2);
}

TEST_F(ChangedCellsOnlyTest, CoveredCellsAreNotDrawnAndComeBackBlack) {
    const QRgb green = qRgb(148, 252, 98);
    filter.drawChar(cell(4, 4), u'q', green);
    // Covers the cells of columns 2 to 5 and rows 2 to 5 wholly, and column 6 in part.
    filter.setCovered(QRegion(16, 24, 36, 48));
    screen.calls.clear();

    // (3, 3) and (4, 4) lie wholly under the cover and are swallowed, letter and fill alike; (6,
    // 3) is only partly covered and (1, 3) not at all, so both pass.
    filter.drawChar(cell(3, 3), u'e', green);
    filter.fillBlack(cell(4, 4));
    filter.drawChar(cell(6, 3), u'e', green);
    filter.drawChar(cell(1, 3), u'e', green);
    EXPECT_EQ(screen.calls, (QList<QRect>{cell(6, 3), cell(1, 3)}));

    // The panel moves away: what it uncovers turns black and is drawn into again.
    screen.calls.clear();
    // Removing the cover fills the whole former cover black in one call, which on the screen also
    // wipes the letters at (4, 4) and (6, 3).
    filter.setCovered(QRegion());
    EXPECT_EQ(screen.calls, (QList<QRect>{QRect(16, 24, 36, 48)}));
    EXPECT_EQ(screen.shown.count({4, 4}), 0u);
    EXPECT_EQ(screen.shown.count({6, 3}), 0u);
    screen.calls.clear();
    // Both cells are black again, so their letters pass, while a fill of the already black (3, 3)
    // is swallowed.
    filter.drawChar(cell(4, 4), u'q', green);
    filter.fillBlack(cell(3, 3));
    filter.drawChar(cell(6, 3), u'e', green);
    EXPECT_EQ(screen.calls, (QList<QRect>{cell(4, 4), cell(6, 3)}));
}

// The whole rain through the filter leaves every visible cell as the rain drawn straight onto
// the canvas does, on the design-size grid, long enough for every drop to fall several times.
TEST(ChangedCellsOnlyRain, TheRainLooksTheSameWithFarFewerDraws) {
    // Panel region in pixels, laid over the 446 by 374 rain area.
    const QRegion panel(48, 42, 350, 291);
    for (const bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "behind the panel" : "uncovered");
        RainState directState;
        RainState filteredState;
        // Each rain has its own state, so the two do not share drops; both use the same alphabet.
        directState.rainAlphabet = filteredState.rainAlphabet = QStringLiteral("qeq");
        // Same seed, so both rains get the same numbers in the same order.
        SeededRandom directRandom(7);
        SeededRandom filteredRandom(7);
        ScreenCanvas direct;
        ScreenCanvas filteredScreen;
        ChangedCellsOnly filter(filteredScreen, kCell);
        MatrixRain directRain(directState, directRandom, direct);
        MatrixRain filteredRain(filteredState, filteredRandom, filter);
        directRain.start(QSize(446, 374));
        filteredRain.start(QSize(446, 374));
        // The cover is set after start, so the start's full black fill has already reached the
        // screen uncovered.
        if (covered)
            filter.setCovered(panel);
        for (int tick = 0; tick < 300; ++tick) {
            directRain.tick();
            filteredRain.tick();
        }

        // When covered, cells touching the panel at all are left out, since
        // QRegion::contains(QRect) is true on any overlap; only the cells outside must match.
        auto visible = [&](const ScreenCanvas& screen) {
            std::map<std::pair<int, int>, ScreenCanvas::Look> cells;
            for (const auto& [place, look] : screen.shown) {
                if (!covered || !panel.contains(cell(place.first, place.second)))
                    cells[place] = look;
            }
            return cells;
        };
        EXPECT_EQ(visible(filteredScreen), visible(direct));
        // Integer thresholds: with 10000 direct calls the filter must let fewer than 8000 through
        // uncovered, and fewer than 4000 behind the panel.
        EXPECT_LT(filteredScreen.calls.size(), direct.calls.size() * (covered ? 4 : 8) / 10);
    }
}

} // namespace
} // namespace tessaro
