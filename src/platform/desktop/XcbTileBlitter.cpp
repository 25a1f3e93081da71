#include "platform/desktop/XcbTileBlitter.h"

#include <algorithm>
#include <cstdlib>
#include <QGuiApplication>
#include <QSysInfo>
#include <vector>
#include <xcb/xcb.h>

namespace tessaro::platform {

namespace {

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> own(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id)
                    return visuals.data;
            }
        }
    }
    return nullptr;
}

// Whether the server takes our 0xffRRGGBB words as they lie in memory for a window of this
// depth and visual: 32 bits a pixel, rows without padding, red, green and blue where QRgb
// keeps them, and the server's byte order ours.
bool takesOurPixels(const xcb_setup_t* setup, std::uint8_t depth, const xcb_visualtype_t& visual) {
    if (depth != 24 && depth != 32)
        return false;
    if (visual._class != XCB_VISUAL_CLASS_TRUE_COLOR || visual.red_mask != 0xff0000 ||
        visual.green_mask != 0x00ff00 || visual.blue_mask != 0x0000ff)
        return false;
    const auto ourOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                        : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != ourOrder)
        return false;
    const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
    const int count = xcb_setup_pixmap_formats_length(setup);
    return std::any_of(formats, formats + count, [&](const xcb_format_t& format) {
        return format.depth == depth && format.bits_per_pixel == 32 && format.scanline_pad == 32;
    });
}

} // namespace

std::unique_ptr<XcbTileBlitter> XcbTileBlitter::open(quintptr window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || window == 0 || xcb_connection_has_error(connection))
        return nullptr;
    const auto id = static_cast<xcb_window_t>(window);
    const auto geometryCookie = xcb_get_geometry(connection, id);
    const auto attributesCookie = xcb_get_window_attributes(connection, id);
    const auto geometry = own(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const auto attributes =
        own(xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    if (!geometry || !attributes)
        return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_visualtype_t* visual = findVisual(setup, attributes->visual);
    if (!visual || !takesOurPixels(setup, geometry->depth, *visual))
        return nullptr;
    return std::unique_ptr<XcbTileBlitter>(new XcbTileBlitter(connection, id, geometry->depth));
}

XcbTileBlitter::XcbTileBlitter(xcb_connection_t* connection, std::uint32_t window,
                               std::uint8_t depth)
    : connection_(connection), window_(window), depth_(depth) {
    // Copies raise no exposure events: a covered part of the window is painted again on its
    // expose, not cell by cell.
    const std::uint32_t black = depth == 32 ? 0xff000000u : 0u;
    const std::uint32_t values[] = {black, 0};
    windowGc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, windowGc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                  values);
    tileGc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, tileGc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                  values);
}

XcbTileBlitter::~XcbTileBlitter() {
    for (const Tile& tile : tiles_)
        xcb_free_pixmap(connection_, tile.pixmap);
    xcb_free_gc(connection_, windowGc_);
    xcb_free_gc(connection_, tileGc_);
    xcb_flush(connection_);
}

int XcbTileBlitter::addTile(const quint32* pixels, QSize size, qsizetype stride) {
    if (size.isEmpty() || size.width() > 0xffff || size.height() > 0xffff)
        return -1;
    const auto width = static_cast<std::uint16_t>(size.width());
    const auto height = static_cast<std::uint16_t>(size.height());
    std::vector<quint32> rows;
    rows.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        rows.insert(rows.end(), pixels + y * stride, pixels + y * stride + width);
    const Tile tile{xcb_generate_id(connection_), width, height};
    xcb_create_pixmap(connection_, depth_, tile.pixmap, window_, width, height);
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, tile.pixmap, tileGc_, width, height, 0, 0,
                  0, depth_, static_cast<std::uint32_t>(rows.size() * sizeof(quint32)),
                  reinterpret_cast<const std::uint8_t*>(rows.data()));
    tiles_.push_back(tile);
    return static_cast<int>(tiles_.size()) - 1;
}

void XcbTileBlitter::drawTile(int tile, QPoint at) {
    if (tile < 0 || static_cast<std::size_t>(tile) >= tiles_.size())
        return;
    const Tile& drawn = tiles_[static_cast<std::size_t>(tile)];
    xcb_copy_area(connection_, drawn.pixmap, window_, windowGc_, 0, 0,
                  static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()), drawn.width,
                  drawn.height);
}

void XcbTileBlitter::fillBlack(const QRect& area) {
    if (area.isEmpty())
        return;
    const xcb_rectangle_t rectangle{
        static_cast<std::int16_t>(area.x()), static_cast<std::int16_t>(area.y()),
        static_cast<std::uint16_t>(area.width()), static_cast<std::uint16_t>(area.height())};
    xcb_poly_fill_rectangle(connection_, window_, windowGc_, 1, &rectangle);
}

void XcbTileBlitter::clipTo(const std::vector<QRect>& area) {
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(area.size());
    for (const QRect& rect : area) {
        if (!rect.isEmpty())
            rectangles.push_back({static_cast<std::int16_t>(rect.x()),
                                  static_cast<std::int16_t>(rect.y()),
                                  static_cast<std::uint16_t>(rect.width()),
                                  static_cast<std::uint16_t>(rect.height())});
    }
    xcb_set_clip_rectangles(connection_, XCB_CLIP_ORDERING_UNSORTED, windowGc_, 0, 0,
                            static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
}

void XcbTileBlitter::flush() {
    xcb_flush(connection_);
}

} // namespace tessaro::platform
