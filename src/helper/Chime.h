#pragma once

#include <QByteArray>

namespace tessaro {

// The built-in sound, played when the shipped wave file is missing or broken and where the
// desktop's own beep would be: a short two-note chime that fades out.
inline constexpr int kChimeSampleRate = 22050;

// Signed 16-bit mono samples at kChimeSampleRate, in the machine's byte order.
QByteArray builtInChime();

} // namespace tessaro
