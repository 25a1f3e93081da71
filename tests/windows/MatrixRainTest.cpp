/*
 * Pins down MatrixRain: how start() sizes the grid from a pixel area and seeds two drops per
 * column, how tick() moves each drop and draws it, where drawDrop() wipes the tail, which colours
 * head and trail get, the cap on drops, and how a second rain over the same RainState starts it
 * afresh. ScriptedRandom feeds the exact numbers each case needs and logs every range asked for,
 * so a test also checks which numbers were drawn and in what order. RecordingCanvas logs every
 * fill and letter as a Drawn value that compares whole. The last test checks the process-wide
 * random source on its own.
 */
#include "windows/MatrixRain.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <ostream>
#include <QList>
#include <tuple>
#include <vector>

namespace tessaro {
namespace {

// Hands out the numbers it was given, in order, and remembers every range it was asked for.
// Once the script runs out it answers with the largest number the range allows.
class ScriptedRandom final : public RainRandom {
public:
    // Logs the range before answering, so an unscripted call still shows in ranges.
    int random(int range) override {
        ranges.append(range);
        // With the script used up the answer is range - 1, e.g. 30 for a row range of 31, and 0
        // for a range of zero or less.
        if (script.empty())
            return range > 0 ? range - 1 : 0;
        const int value = script.front();
        script.pop_front();
        // A scripted number outside the range fails the test but is still handed back.
        EXPECT_TRUE(value >= 0 && value < range) << value << " out of range " << range;
        return value;
    }

    std::deque<int> script;
    QList<int> ranges;
};

// Fill entries leave c and color at their defaults, so {fill, area} compares equal to what
// fillBlack records.
struct Drawn {
    enum Kind { fill, character };
    Kind kind;
    QRect area;
    QChar c = QChar();
    QColor color = QColor();

    friend bool operator==(const Drawn&, const Drawn&) = default;
};

// Lets gtest print a Drawn when a comparison fails; the letter is cut to one byte, enough for the
// q and e used here.
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    out << (d.kind == Drawn::fill ? "fill " : "char ") << d.area.x() << ',' << d.area.y() << ' '
        << d.area.width() << 'x' << d.area.height();
    if (d.kind == Drawn::character)
        out << " '" << char(d.c.unicode()) << "' " << d.color.name().toStdString();
    return out;
}

class RecordingCanvas final : public RainCanvas {
public:
    void fillBlack(const QRect& area) override { drawn.append({Drawn::fill, area}); }
    void drawChar(const QRect& cell, QChar c, QRgb color) override {
        drawn.append({Drawn::character, cell, c, QColor(color)});
    }

    QList<Drawn> drawn;
};

class MatrixRainTest : public ::testing::Test {
protected:
    // "qeq" puts q at indexes 0 and 2 and e at 1, so a scripted letter index names its letter.
    MatrixRainTest() { state.rainAlphabet = QStringLiteral("qeq"); }

    // A rain on a grid of the given size in cells, with no drops yet.
    void startEmpty(int columns, int rows) {
        // Clearing the script first makes start() take the fallback answers rather than numbers
        // meant for the test.
        random.script.clear();
        rain.start(QSize(columns * 8, rows * 12));
        // Throws away the drops start() made but keeps its grid, so a test adds only the drops it
        // wants; the ranges and drawings of start() are cleared for the same reason.
        state.rainDropCount = 0;
        random.ranges.clear();
        canvas.drawn.clear();
    }

    // Returns a reference into state.rainDrops, so the test can watch that drop change across
    // ticks.
    RainDrop& addDrop(RainDrop drop) {
        state.rainDrops[state.rainDropCount] = drop;
        return state.rainDrops[state.rainDropCount++];
    }

    static QRect cell(int column, int row) { return QRect(column * 8, row * 12, 8, 12); }

    RainState state;
    ScriptedRandom random;
    RecordingCanvas canvas;
    // Declared after state, random and canvas, which it refers to, so those are built first.
    MatrixRain rain{state, random, canvas};
};

TEST_F(MatrixRainTest, TheDesignSizeGivesA55By31GridWithTwoDropsPerColumn) {
    state.rainTicks = 17;
    random.script = {30, 2, 99, 0, 0, 0};
    // 446 / 8 gives 55 columns and 374 / 12 gives 31 rows, both truncated.
    rain.start(QSize(446, 374));

    EXPECT_EQ(rain.matrixWidth, 55);
    EXPECT_EQ(rain.matrixHeight, 31);
    EXPECT_EQ(state.rainTicks, 0);
    // Two drops per column, 2 * 55 = 110, drop i sitting in column i % 55.
    ASSERT_EQ(state.rainDropCount, 110);
    for (int i = 0; i < state.rainDropCount; ++i)
        EXPECT_EQ(state.rainDrops[i].column, i % 55) << i;
    // Row, speed and brightness, in that order, for every drop.
    ASSERT_EQ(random.ranges.size(), 3 * 110);
    for (int i = 0; i < random.ranges.size(); i += 3)
        EXPECT_EQ(random.ranges.mid(i, 3), (QList<int>{31, 3, 100})) << i;
    const RainDrop& first = state.rainDrops[0];
    // The speed comes out one above the number drawn from range 3 (2 gives 3, 0 gives 1); row and
    // brightness are taken as drawn.
    EXPECT_EQ((std::tuple{first.row, first.speed, first.brightness}), (std::tuple{30, 3, 99}));
    const RainDrop& second = state.rainDrops[1];
    EXPECT_EQ((std::tuple{second.row, second.speed, second.brightness}), (std::tuple{0, 1, 0}));
    // The whole area starts black, and nothing else is drawn before the first tick.
    EXPECT_EQ(canvas.drawn, (QList<Drawn>{{Drawn::fill, QRect(0, 0, 446, 374)}}));
}

// 463 / 8 = 57.875 and 394 / 12 = 32.8 truncate to 57 and 32; 7 by 11 pixels gives no column or
// row and so no drops.
TEST_F(MatrixRainTest, GridSizesTruncateAndAResizeKeepsTheGridTakenAtTheStart) {
    const struct {
        QSize area;
        int columns;
        int rows;
    } cases[] = {
        {{446, 374}, 55, 31},
        {{463, 394}, 57, 32},
        {{8, 12}, 1, 1},
        {{7, 11}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.area.width() << 'x' << c.area.height());
        rain.start(c.area);
        EXPECT_EQ(rain.matrixWidth, c.columns);
        EXPECT_EQ(rain.matrixHeight, c.rows);
        EXPECT_EQ(state.rainDropCount, 2 * c.columns);
    }

    rain.start(QSize(446, 374));
    canvas.drawn.clear();
    // A resize keeps the 55 by 31 grid and the 110 drops, and only blacks out the new, larger
    // area.
    rain.restartDrops(QSize(600, 500));
    EXPECT_EQ(rain.matrixWidth, 55);
    EXPECT_EQ(rain.matrixHeight, 31);
    EXPECT_EQ(state.rainDropCount, 110);
    EXPECT_EQ(canvas.drawn, (QList<Drawn>{{Drawn::fill, QRect(0, 0, 600, 500)}}));
}

TEST_F(MatrixRainTest, AddingDropsStopsAt5000) {
    startEmpty(55, 31);
    for (int i = 0; i < 6000; ++i)
        rain.addDrop();
    EXPECT_EQ(state.rainDropCount, kMaxRainDrops);
    // The last accepted drop, index 4999, still lands in column 4999 % 55 = 49.
    EXPECT_EQ(state.rainDrops[4999].column, 4999 % 55);
    // Refused drops draw no numbers either.
    EXPECT_EQ(random.ranges.size(), 3 * kMaxRainDrops);
}

TEST_F(MatrixRainTest, ADropRestartsAtTheTopOnlyOnceItPassesTwoRowsBelowTheGrid) {
    const struct {
        int row;
        RainDrop after;
    } cases[] = {
        {30, {0, 31, 1, 50}},
        {31, {0, 32, 1, 50}},
        {32, {0, 0, 3, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        startEmpty(55, 31);
        // Speed 1, so the drop moves one row every tick. Grid rows run 0 to 30: rows 30 and 31
        // just move down, while a drop that starts the tick at 32 comes back at row 0 with speed 2
        // + 1 = 3 and brightness 7.
        RainDrop& drop = addDrop({0, c.row, 1, 50});
        // The letter, then a new speed and brightness for a restarted drop.
        random.script = {0, 2, 7};
        rain.tick();
        EXPECT_EQ((std::tuple{drop.row, drop.speed, drop.brightness}),
                  (std::tuple{c.after.row, c.after.speed, c.after.brightness}));
        // One range for a drop that goes on, three for a restarted one; no row is drawn for it, as
        // it comes back at row 0 in the case above.
        EXPECT_EQ(random.ranges.size(), c.after.row == 0 ? 3 : 1);
    }
}

TEST_F(MatrixRainTest, ADropMovesEverySpeedTicksAndDrawsItsHeadOnEveryTick) {
    startEmpty(10, 31);
    // Column 4, row 5, speed 2, brightness 99.
    RainDrop& drop = addDrop({4, 5, 2, 99});
    // The letters picked: 'q', 'e', 'q', 'e' (the alphabet is "qeq").
    random.script = {0, 1, 2, 1};
    // With speed 2 the drop moves on the first tick and on every second tick after, so it is drawn
    // at rows 5, 6, 6 and 7 and ends at row 7.
    const struct {
        int rowDrawn;
        QChar letter;
        int rowAfter;
    } ticks[] = {{5, u'q', 6}, {6, u'e', 6}, {6, u'q', 7}, {7, u'e', 7}};
    for (const auto& t : ticks) {
        SCOPED_TRACE(::testing::Message() << "tick " << state.rainTicks);
        canvas.drawn.clear();
        rain.tick();
        // Each tick draws three things: the tail wipe, the trail one row above the head in the dim
        // colour, then the head in the bright one, both with the same letter.
        ASSERT_EQ(canvas.drawn.size(), 3);
        EXPECT_EQ(canvas.drawn[1],
                  (Drawn{Drawn::character, cell(4, t.rowDrawn - 1), t.letter, QColor(49, 84, 32)}));
        EXPECT_EQ(canvas.drawn[2],
                  (Drawn{Drawn::character, cell(4, t.rowDrawn), t.letter, QColor(148, 252, 98)}));
        EXPECT_EQ(drop.row, t.rowAfter);
    }
    // rainTicks counts every tick, whether the drop moved or not.
    EXPECT_EQ(state.rainTicks, 4);
}

TEST_F(MatrixRainTest, TheTailIsWipedFortyRowsUpWrappingAroundTheGrid) {
    // The expected rows fit (row - 40) taken modulo rows + 1: with 31 rows, row 39 gives -1 + 32 =
    // 31 and row 0 gives -40 + 64 = 24; with 5 rows, row 2 gives -38 + 42 = 4; with no rows the
    // wipe lands on row 0.
    const struct {
        int rows;
        int row;
        int wiped;
    } cases[] = {
        {31, 45, 5},  {31, 40, 0}, {31, 39, 31}, {31, 0, 24},
        {31, 32, 24}, {5, 2, 4},   {5, 0, 2},    {0, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, row " << c.row);
        startEmpty(10, c.rows);
        // drawDrop only draws: it moves nothing and asks for no numbers.
        rain.drawDrop({3, c.row, 1, 50}, u'q');
        ASSERT_FALSE(canvas.drawn.isEmpty());
        // The wipe is the first thing drawn, before trail and head.
        EXPECT_EQ(canvas.drawn.first(), (Drawn{Drawn::fill, cell(3, c.wiped)}));
    }
}

TEST_F(MatrixRainTest, HeadAndTrailColoursFollowTheBrightness) {
    // The expected levels match brightness * 255 / 100 truncated (99 gives 252, 1 gives 2) and a
    // trail a third of the head (252 gives 84, 2 gives 0). In each colour green is the level
    // itself, red and blue scale down with it, and level 0 is black.
    const struct {
        int brightness;
        int head;
        int trail;
        QColor headColor;
        QColor trailColor;
    } cases[] = {
        {0, 0, 0, QColor(0, 0, 0), QColor(0, 0, 0)},
        {1, 2, 0, QColor(1, 2, 0), QColor(0, 0, 0)},
        {50, 127, 42, QColor(74, 127, 49), QColor(24, 42, 16)},
        {99, 252, 84, QColor(148, 252, 98), QColor(49, 84, 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brightness);
        EXPECT_EQ(rainHeadLevel(c.brightness), c.head);
        EXPECT_EQ(rainTrailLevel(c.head), c.trail);
        startEmpty(10, 31);
        rain.drawDrop({2, 9, 1, c.brightness}, u'e');
        // mid(1) skips the tail wipe; the trail at row 8 is drawn before the head at row 9.
        EXPECT_EQ(canvas.drawn.mid(1),
                  (QList<Drawn>{{Drawn::character, cell(2, 8), u'e', c.trailColor},
                                {Drawn::character, cell(2, 9), u'e', c.headColor}}));
    }
}

TEST_F(MatrixRainTest, AtTheTopRowOnlyTheHeadIsDrawn) {
    startEmpty(10, 31);
    // Row 0 has no row above it, so after the wipe, at row 24 by the wrap rule above, only the
    // head is drawn.
    rain.drawDrop({6, 0, 1, 99}, u'q');
    EXPECT_EQ(canvas.drawn,
              (QList<Drawn>{{Drawn::fill, cell(6, 24)},
                            {Drawn::character, cell(6, 0), u'q', QColor(148, 252, 98)}}));
}

TEST_F(MatrixRainTest, ASecondStartReplacesTheDropsAndRestartsTheTicks) {
    rain.start(QSize(446, 374));
    for (int i = 0; i < 5; ++i)
        rain.tick();
    ASSERT_EQ(state.rainTicks, 5);

    // A second window over the same process-wide rain.
    RecordingCanvas otherCanvas;
    // Both rains share state, so the second start() replaces the 110 drops of the first with the
    // 20 of its own 10 by 10 grid and resets the tick count.
    MatrixRain second(state, random, otherCanvas);
    // Row 3, speed 0 + 1 = 1 and brightness 11 for the first new drop.
    random.script = {3, 0, 11};
    second.start(QSize(80, 120));
    EXPECT_EQ(state.rainTicks, 0);
    ASSERT_EQ(state.rainDropCount, 20);
    EXPECT_EQ((std::tuple{state.rainDrops[0].row, state.rainDrops[0].speed,
                          state.rainDrops[0].brightness}),
              (std::tuple{3, 1, 11}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(state.rainDrops[i].column, i % 10) << i;
}

// The rain's own dice: every number of the range comes up, and none outside it.
TEST(ProcessRainRandom, GivesEveryNumberOfTheRangeAndNoOther) {
    RainRandom& random = processRainRandom();
    for (const int range : {1, 3, 31, 100}) {
        SCOPED_TRACE(range);
        std::vector<int> seen(static_cast<std::size_t>(range));
        // The test expects 3000 draws to hit every value of each range at least once.
        for (int i = 0; i < 3000; ++i) {
            const int number = random.random(range);
            ASSERT_GE(number, 0);
            ASSERT_LT(number, range);
            ++seen[static_cast<std::size_t>(number)];
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0);
    }
    // A range of zero or below gives 0 instead of failing.
    EXPECT_EQ(random.random(0), 0);
    EXPECT_EQ(random.random(-5), 0);
}

} // namespace
} // namespace tessaro
