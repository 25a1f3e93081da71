#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <vector>

namespace tessaro::platform {

// Draws small pictures (tiles) straight onto a window's pixels, past the toolkit's repaint:
// each tile goes to the display once and is then drawn by its number, a few bytes a draw instead
// of an image. The toolkit knows nothing of these draws, so whatever it paints later over the
// same pixels wins. Places are in the window's device pixels.
class TileBlitter {
public:
    virtual ~TileBlitter() = default;

    // The native window drawn on.
    virtual quintptr window() const = 0;
    // Keeps a tile of `size` pixels given as 0xffRRGGBB words, rows `stride` words apart;
    // returns its number for drawTile().
    virtual int addTile(const quint32* pixels, QSize size, qsizetype stride) = 0;
    // Draws a tile kept before with its top left corner at `at`; an unknown number draws
    // nothing.
    virtual void drawTile(int tile, QPoint at) = 0;
    virtual void fillBlack(const QRect& area) = 0;
    // Draws only inside these rectangles from now on; none means nowhere.
    virtual void clipTo(const std::vector<QRect>& area) = 0;
    // Hands what was drawn to the display.
    virtual void flush() = 0;
};

} // namespace tessaro::platform
