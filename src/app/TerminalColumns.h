#pragma once

#include <QString>

namespace tessaro {

// How many columns a terminal gives the text: the East Asian wide characters (Hangul, kana,
// Han ideographs, full-width forms) take two, everything else one.
qsizetype terminalColumns(const QString& text);

} // namespace tessaro
