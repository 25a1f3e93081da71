#pragma once

#include <QString>
#include <QValidator>

namespace tessaro {

// What the sound field shows when the user has chosen silence.
inline const QString kNoSound = QStringLiteral("[No Sound]");

// The work and idle minutes a spin field stands for: its text as a whole number brought into
// 1 to 999; text that is not a number counts as 1.
constexpr int kSmallestMinutes = 1;
constexpr int kLargestMinutes = 999;
int minutesFromFieldText(const QString& text);
// What typing may leave in a minutes field: a whole number in range is acceptable; an empty
// field, a lone sign or a number out of range only for the moment (leaving the field brings
// it into range); anything else is refused.
QValidator::State minutesFieldTextState(const QString& text);

} // namespace tessaro
