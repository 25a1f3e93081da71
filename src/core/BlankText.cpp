/*
 * Empty text, or text whose every character is U+0020 or below, counts as blank.
 */
#include "core/BlankText.h"

#include <algorithm>

namespace tessaro {

bool isBlankText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

} // namespace tessaro
