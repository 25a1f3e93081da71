#pragma once

#include "windows/MatrixRain.h"

#include <QRegion>
#include <vector>

namespace tessaro {

// Stands between the rain and its canvas and passes on only the draws that change what can be
// seen. Most of a tick's draws repeat what is already there: a drop that does not move draws
// the same letter in the same shade, and wipes a cell it wiped before; and most of the grid
// lies under the information panel, where nothing drawn would show. Each cell keeps what was
// last drawn into it; a fill that covers more than one cell sets every cell it covers wholly to
// black and forgets those it covers in part, and one that covers the whole grid (the start, a
// resize) gives the grid its size.
class ChangedCellsOnly final : public RainCanvas {
public:
    ChangedCellsOnly(RainCanvas& canvas, QSize cellSize);

    void fillBlack(const QRect& area) override;
    void drawChar(const QRect& cell, QChar c, QRgb color) override;

    // Forgets what the cells in the area show, so the next draw there goes through (after
    // something else drew over them).
    void forget(const QRect& area);

    // What other widgets hide: draws into cells wholly under them are dropped. What comes out
    // from under them is blacked out, as a window's background shows where a widget was, and
    // the rain fills it in again as it goes on.
    void setCovered(const QRegion& area);

private:
    // What a cell shows: black, a letter in a colour, or not known.
    using Look = quint64;
    static constexpr Look kBlack = 0;
    static constexpr Look kUnknown = ~Look(0);

    // The index of a whole cell of the grid, or -1.
    int indexOf(const QRect& cell) const;
    void setCoveredCells(const QRect& area, Look whollyInside);
    // Marks the cells wholly under the covered region.
    void findCoveredCells();

    RainCanvas& canvas_;
    QSize cellSize_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Look> looks_;
    QRegion covered_;
    // Per cell, whether one rectangle of the covered region holds it wholly: the rain asks
    // hundreds of times a tick.
    std::vector<bool> coveredCells_;
};

} // namespace tessaro
