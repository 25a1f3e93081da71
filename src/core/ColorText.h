#pragma once

#include <optional>
#include <QString>

namespace tessaro {

// A colour as the settings file stores it: 0x00BBGGRR for an RGB colour (red in the low
// byte); values with the high byte 0xFF name system colours.
using StoredColor = qint32;

// The integer rules of the settings file: optional sign, decimal digits, or hexadecimal after
// "$" or "0x" (any letter case). nullopt when the text is not such a number.
std::optional<qint32> parseProfileInteger(const QString& text);

// A colour name (the named colours and the system colour names, any letter case) or an
// integer as above. nullopt when the text is neither.
std::optional<StoredColor> stringToColor(const QString& text);

// The colour's name when it equals one of the named colours, else "$" and 8 upper-case
// hexadecimal digits.
QString colorToString(StoredColor color);

} // namespace tessaro
