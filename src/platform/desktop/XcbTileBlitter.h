#pragma once

#include "platform/TileBlitter.h"

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace tessaro::platform {

// Tiles kept as pixmaps in the X server and copied onto the window: a draw is one small
// request, the server holds the pixels, and nothing waits for an answer. The requests go over
// the toolkit's own connection, so they keep their order with its painting.
class XcbTileBlitter final : public TileBlitter {
public:
    // Null when the program does not draw through X, the window is gone, or its pixels are
    // not 32-bit true colour in the order this machine keeps them.
    static std::unique_ptr<XcbTileBlitter> open(quintptr window);
    ~XcbTileBlitter() override;
    XcbTileBlitter(const XcbTileBlitter&) = delete;
    XcbTileBlitter& operator=(const XcbTileBlitter&) = delete;

    quintptr window() const override { return window_; }
    int addTile(const quint32* pixels, QSize size, qsizetype stride) override;
    void drawTile(int tile, QPoint at) override;
    void fillBlack(const QRect& area) override;
    void clipTo(const std::vector<QRect>& area) override;
    void flush() override;

private:
    struct Tile {
        std::uint32_t pixmap = 0;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
    };

    XcbTileBlitter(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint8_t depth_;
    // Draws on the window, inside the clip; the other fills the tiles, unclipped.
    std::uint32_t windowGc_ = 0;
    std::uint32_t tileGc_ = 0;
    std::vector<Tile> tiles_;
};

} // namespace tessaro::platform
