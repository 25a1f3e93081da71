/*
 * Checks colour conversion in both directions: plain values keep their channels, values with top
 * byte 0xFF take a colour from the palette, and the two marked special values give an invalid
 * QColor.
 */
#include "ui/ColorConversion.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(ColorConversion, RgbColoursKeepTheirChannelsAndSystemColoursFollowThePalette) {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::Base, QColor(250, 251, 252));
    // Red sits in the lowest byte, so 0x00E5E5D5 splits into 0xD5, 0xE5 and 0xE5, giving
    // QColor(213, 229, 229).
    struct Case {
        StoredColor color;
        QColor expected;
    } cases[] = {
        {0x00E5E5D5, QColor(213, 229, 229)},
        {0x00050505, QColor(5, 5, 5)},
        {0x000000FF, QColor(255, 0, 0)},
        {StoredColor(0xFF00000F), QColor(10, 20, 30)},    // clBtnFace
        {StoredColor(0xFF000005), QColor(250, 251, 252)}, // clWindow
        {0x1FFFFFFF, QColor()},                           // clNone
        {0x20000000, QColor()},                           // clDefault
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(colorToQColor(c.color, palette), c.expected);
    }
    // The way back puts the channels into the same byte order, so the first case converts back to
    // the value it started from.
    EXPECT_EQ(qColorToColor(QColor(213, 229, 229)), 0x00E5E5D5);
    EXPECT_EQ(qColorToColor(QColor(255, 0, 0)), 0x000000FF);
}

} // namespace
} // namespace tessaro
