#pragma once

#include <QString>

namespace tessaro {

// What the sound field shows when the user has chosen silence.
inline const QString kNoSound = QStringLiteral("[No Sound]");

// The work and idle minutes a spin field stands for: its text as a whole number brought into
// 1 to 999; text that is not a number counts as 1.
constexpr int kSmallestMinutes = 1;
constexpr int kLargestMinutes = 999;
int minutesFromFieldText(const QString& text);

} // namespace tessaro
