/*
 * Turns minutes-field text into a value in range and tells the field's validator what typing may
 * leave; finished text is clamped, while partial text is only judged.
 */
#include "windows/SettingsRules.h"

#include <algorithm>
#include <QRegularExpression>

namespace tessaro {

int minutesFromFieldText(const QString& text) {
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*([+-]?)\\d+\\s*$"));
    const QRegularExpressionMatch match = wholeNumber.match(text);
    if (!match.hasMatch())
        return kSmallestMinutes;
    bool fits = false;
    const qlonglong value = text.trimmed().toLongLong(&fits);
    if (!fits) // Too many digits for any integer: far out of range on its side.
        return match.captured(1) == u'-' ? kSmallestMinutes : kLargestMinutes;
    // Example: " 1200 " matches, parses as 1200 and is clamped to 999; "0" gives 1.
    return int(std::clamp<qlonglong>(value, kSmallestMinutes, kLargestMinutes));
}

QValidator::State minutesFieldTextState(const QString& text) {
    static const QRegularExpression typedNumber(QStringLiteral("^[+-]?\\d*$"));
    if (!typedNumber.match(text).hasMatch())
        return QValidator::Invalid;
    bool isNumber = false;
    const qlonglong value = text.toLongLong(&isNumber);
    // "" and "-" match the pattern but fail toLongLong, so they stay Intermediate, as does "0",
    // which parses but lies below range.
    return isNumber && value >= kSmallestMinutes && value <= kLargestMinutes
               ? QValidator::Acceptable
               : QValidator::Intermediate;
}

} // namespace tessaro
