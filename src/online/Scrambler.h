#pragma once

#include <QString>

namespace tessaro {

// Keeps the stored download address from being read or edited at a glance; it is not
// encryption. ScrambleText gives two upper-case hexadecimal digits per UTF-8 byte.
QString ScrambleText(const QString& text);
// The inverse of ScrambleText; a text with a pair that is not hexadecimal gives empty.
QString UnscrambleText(const QString& text);

} // namespace tessaro
