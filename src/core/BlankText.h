#pragma once

#include <QStringView>

namespace tessaro {

// Whether nothing is left of a setting's text once spaces and control characters (U+0000 to
// U+0020) are trimmed from both ends. The switch that any other text turns on (ShowIdleTime)
// is read by this one rule wherever it is read, so the dialog, the window and the engine never
// disagree; Unicode spaces such as U+00A0 are text like any other.
bool isBlankText(QStringView text);

} // namespace tessaro
