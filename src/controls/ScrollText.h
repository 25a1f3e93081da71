#pragma once

#include <QString>

namespace tessaro {

// The text one step further to the left: with loop the first character moves to the end,
// without it the first character is dropped.
QString textMovedLeft(const QString& text, bool loop);

// The text one step further to the right: with loop the last character moves to the front,
// without it the last character is dropped and a space enters at the left.
QString textMovedRight(const QString& text, bool loop);

// The text followed by enough spaces to fill the given number of cells, so a scroll runs
// through the whole row; a text that already fills them is returned as it is.
QString textPaddedToCells(const QString& text, int cells);

} // namespace tessaro
