/*
 * Filters the rain's draws against looks_, a record of what each cell of a columns_ × rows_ grid
 * shows. A draw into an exact grid cell is dropped when the cell already shows that look or lies
 * wholly under the covered region. Any other rectangle goes through and updates the record for
 * every cell it touches. setCovered keeps coveredCells_ in step with the covered region and blacks
 * out what leaves it. Until a fill from the origin sizes the grid, there are no cells, and every
 * draw passes straight to the canvas.
 */
#include "windows/ChangedCellsOnly.h"

#include <algorithm>

namespace tessaro {

namespace {

// Rounds up for non-negative values: ceilDiv(20, 8) is 3.
int ceilDiv(int value, int divisor) {
    return (value + divisor - 1) / divisor;
}

} // namespace

ChangedCellsOnly::ChangedCellsOnly(RainCanvas& canvas, QSize cellSize)
    : canvas_(canvas), cellSize_(cellSize) {}

int ChangedCellsOnly::indexOf(const QRect& cell) const {
    // Only a rectangle of exactly the cell size on the grid's lines has an index. With 8 × 12
    // cells, (16, 24) is column 2, row 2.
    if (cell.size() != cellSize_ || cell.x() < 0 || cell.y() < 0)
        return -1;
    const int column = cell.x() / cellSize_.width();
    const int row = cell.y() / cellSize_.height();
    if (column * cellSize_.width() != cell.x() || row * cellSize_.height() != cell.y() ||
        column >= columns_ || row >= rows_)
        return -1;
    return row * columns_ + column;
}

void ChangedCellsOnly::findCoveredCells() {
    coveredCells_.assign(looks_.size(), false);
    const int w = cellSize_.width();
    const int h = cellSize_.height();
    for (const QRect& cover : covered_) {
        // The cells the rectangle holds whole.
        const int firstColumn = std::max(ceilDiv(cover.left(), w), 0);
        const int lastColumn = std::min((cover.right() + 1) / w, columns_) - 1;
        const int firstRow = std::max(ceilDiv(cover.top(), h), 0);
        const int lastRow = std::min((cover.bottom() + 1) / h, rows_) - 1;
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column)
                coveredCells_[static_cast<std::size_t>(row * columns_ + column)] = true;
    }
}

void ChangedCellsOnly::setCovered(const QRegion& area) {
    // The rain asks on every tick; mostly nothing has moved.
    if (area == covered_)
        return;
    const QRegion revealed = covered_ - area;
    covered_ = area;
    // The covered cells are worked out again before the revealed area is drawn, so its fills reach
    // the canvas.
    findCoveredCells();
    for (const QRect& rect : revealed) {
        setCoveredCells(rect, kBlack);
        canvas_.fillBlack(rect);
    }
}

void ChangedCellsOnly::fillBlack(const QRect& area) {
    if (const int index = indexOf(area); index >= 0) {
        const auto at = static_cast<std::size_t>(index);
        // A hidden cell's record is left alone; when it comes out from under the cover, setCovered
        // sets it to black anyway.
        if (looks_[at] == kBlack || coveredCells_[at])
            return;
        looks_[at] = kBlack;
        canvas_.fillBlack(area);
        return;
    }
    const int w = cellSize_.width();
    const int h = cellSize_.height();
    // With no grid yet (zero columns and rows), any fill starting at or above and left of the
    // origin passes this test.
    if (area.x() <= 0 && area.y() <= 0 && ceilDiv(area.right() + 1, w) >= columns_ &&
        ceilDiv(area.bottom() + 1, h) >= rows_) {
        // A fill over the whole grid is the rain (re)starting: the grid takes its size, with
        // room for a part cell at the right and the bottom.
        columns_ = ceilDiv(std::max(area.right() + 1, 0), w);
        rows_ = ceilDiv(std::max(area.bottom() + 1, 0), h);
        // Every cell starts unknown, so the first draws into each one go through.
        looks_.assign(static_cast<std::size_t>(columns_ * rows_), kUnknown);
        findCoveredCells();
    }
    setCoveredCells(area, kBlack);
    canvas_.fillBlack(area);
}

void ChangedCellsOnly::drawChar(const QRect& cell, QChar c, QRgb color) {
    // The character code is in the high 32 bits and the colour in the low ones, so a draw is
    // skipped only when both match.
    const Look drawn = (Look(c.unicode()) << 32) | color;
    if (const int index = indexOf(cell); index >= 0) {
        const auto at = static_cast<std::size_t>(index);
        if (looks_[at] == drawn || coveredCells_[at])
            return;
        looks_[at] = drawn;
    } else {
        // Off the grid, or not a whole cell: it may overlap cells we remember.
        forget(cell);
    }
    canvas_.drawChar(cell, c, color);
}

void ChangedCellsOnly::forget(const QRect& area) {
    setCoveredCells(area, kUnknown);
}

void ChangedCellsOnly::setCoveredCells(const QRect& area, Look whollyInside) {
    // Before the grid is sized there is nothing to record.
    if (area.isEmpty() || columns_ == 0 || rows_ == 0)
        return;
    const int w = cellSize_.width();
    const int h = cellSize_.height();
    // Every cell the area touches is visited. An area from x 4 to 19 with w 8 visits columns 0 to
    // 2: column 1 (8 to 15) lies wholly inside and takes whollyInside, while columns 0 and 2
    // become unknown.
    const int firstColumn = std::max(area.left(), 0) / w;
    const int lastColumn = std::min(area.right() / w, columns_ - 1);
    const int firstRow = std::max(area.top(), 0) / h;
    const int lastRow = std::min(area.bottom() / h, rows_ - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const QRect cell(column * w, row * h, w, h);
            looks_[static_cast<std::size_t>(row * columns_ + column)] =
                area.contains(cell) ? whollyInside : kUnknown;
        }
    }
}

} // namespace tessaro
