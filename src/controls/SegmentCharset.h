#pragma once

#include "controls/SegmentGeometry.h"

#include <array>
#include <QChar>

namespace tessaro {

// Which of the bars a to g (in element order) a character lights.
using SegmentFlags = std::array<bool, kBarCount>;

// Only the ASCII capitals fold: other scripts' letters have no pattern anyway, and a wider
// folding would let look-alikes such as the dotted capital I light a Latin letter.
QChar foldAsciiCapital(QChar ch);

// The bars a character lights; upper- and lower-case ASCII letters light the same ones.
SegmentFlags segmentsForChar(QChar ch);

// How one element of a cell is shown: not drawn at all, in the off colour or in the on colour.
enum class Lamp { Hidden, Off, On };
using CellLamps = std::array<Lamp, kElementCount>;

// The look of all ten elements of a cell showing ch. Colons and decimal separators light dots
// instead of bars; allOff keeps the layout but shows nothing lit; showClockDigits gives every
// cell unlit colon dots so a clock read-out keeps its rhythm.
CellLamps lampsForCell(QChar ch, bool allOff, bool showClockDigits);

} // namespace tessaro
