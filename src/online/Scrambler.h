#pragma once

#include <QString>

namespace tessaro {

// Keeps the stored download address from being read or edited at a glance; it is not
// encryption. scrambleText gives two upper-case hexadecimal digits per UTF-8 byte.
QString scrambleText(const QString& text);
// The inverse of scrambleText; a text with a pair that is not hexadecimal gives empty.
QString unscrambleText(const QString& text);

} // namespace tessaro
