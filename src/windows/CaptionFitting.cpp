/*
 * Works out the pixel size at which a caption fits a box, and the room a push button leaves for
 * one. FontCaptionMeasure adds the platform's ink overhang to Qt's advance and line height. fit
 * moves a CaptionMeasure through trial sizes. It starts from a proportional estimate made with
 * mulDiv and steps one pixel at a time between kSmallestCaptionSize and kLargestCaptionSize, then
 * puts the measure's size back. fitFontToBox takes the smaller of the width and height fits, and
 * shrinkFontToBox caps that at a design size.
 */
#include "windows/CaptionFitting.h"

#include "platform/desktop/Fonts.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace tessaro {

int FontCaptionMeasure::textWidth(const QString& text) const {
    const QMargins overhang = platform::textOverhang(font_, text);
    // Overhang of 1 on the left and 3 on the right: a centred caption takes 2 × 3 = 6 pixels, one
    // placed by margins 1 + 3 = 4.
    const int sides = placement_ == Placement::centred
                          ? 2 * std::max(overhang.left(), overhang.right())
                          : overhang.left() + overhang.right();
    return QFontMetrics(font_).horizontalAdvance(text) + sides;
}

int FontCaptionMeasure::textHeight(const QString& text) const {
    const QMargins overhang = platform::textOverhang(font_, text);
    const int ends = placement_ == Placement::centred
                         ? 2 * std::max(overhang.top(), overhang.bottom())
                         : overhang.top() + overhang.bottom();
    return platform::textLineHeight(font_, text) + ends;
}

QSize pushButtonCaptionRoom(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    // The default flags are set so the style works out the contents rectangle for the same
    // features it draws the button with.
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    QSize room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).size();
    // The icon and the styles' fixed four pixels between icon and text.
    if (!button.icon().isNull())
        room.rwidth() -= button.iconSize().width() + 4;
    return room;
}

int mulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const qint64 product = qint64(a) * b;
    // Adding half the divisor to the magnitude rounds halves away from zero: mulDiv(7, 3, 2) is
    // (21 + 1) / 2 = 11, and mulDiv(-7, 3, 2) is -11.
    const qint64 half = std::abs(qint64(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const qint64 magnitude = (std::abs(product) + half) / std::abs(qint64(c));
    return int(negative ? -magnitude : magnitude);
}

namespace {

using Extent = std::function<int(CaptionMeasure&, const QString&)>;

int fit(CaptionMeasure& measure, const QString& text, int target, const Extent& extent) {
    const int startSize = measure.size();
    const int startExtent = extent(measure, text);
    int result = startSize;
    if (startExtent != target) {
        // A text that measures nothing gives no estimate; the search starts where it is.
        int size = startExtent > 0 ? mulDiv(startSize, target, startExtent) : startSize;
        size = std::clamp(size, kSmallestCaptionSize, kLargestCaptionSize);
        const auto extentAt = [&](int at) {
            measure.setSize(at);
            return extent(measure, text);
        };
        // Growing measures from one above the estimate and stops at the first size that is too
        // wide, or at kLargestCaptionSize, taking the size before it.
        if (startExtent < target) {
            do {
                ++size;
            } while (size < kLargestCaptionSize && extentAt(size) <= target);
            result = size - 1;
            // The estimate itself was never measured: when it is already too large (text
            // does not grow in proportion to its size), fall back to the last size that fits.
            while (result > startSize && extentAt(result) > target)
                --result;
        } else {
            // Shrinking measures from one below the estimate and stops at the first size that
            // fits. An estimate already at kSmallestCaptionSize steps to 5, ends the loop, and is
            // raised back to 6.
            do {
                --size;
            } while (size > kSmallestCaptionSize && extentAt(size) > target);
            result = std::max(size, kSmallestCaptionSize);
        }
    }
    // Callers go on measuring with the same object, so the trial sizes must not leak out.
    measure.setSize(startSize);
    return result;
}

} // namespace

int fitFontToWidth(CaptionMeasure& measure, const QString& text, int target) {
    return fit(measure, text, target,
               [](CaptionMeasure& m, const QString& t) { return m.textWidth(t); });
}

int fitFontToHeight(CaptionMeasure& measure, const QString& text, int target) {
    return fit(measure, text, target,
               [](CaptionMeasure& m, const QString& t) { return m.textHeight(t); });
}

int fitFontToBox(CaptionMeasure& measure, const QString& text, int width, int height) {
    // An empty text has no extent to scale from, so the size stays as it is.
    if (text.isEmpty())
        return measure.size();
    return std::min(fitFontToWidth(measure, text, width), fitFontToHeight(measure, text, height));
}

int shrinkFontToBox(CaptionMeasure& measure, const QString& text, int width, int height,
                    int designSize) {
    return std::min(designSize, fitFontToBox(measure, text, width, height));
}

} // namespace tessaro
