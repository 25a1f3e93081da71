#pragma once

#include <QLocale>
#include <QString>

namespace tessaro {

// The one-line description of the system sent with the update check:
// "<name> (Version <major>.<minor>, Build <build>, <bits>-bit Edition)", the numbers taken from
// the kernel release ("6.1.0-18-amd64": 6, 1, 0; missing numbers are 0).
QString osDescription(const QString& prettyName, const QString& kernelRelease, int wordBits);

// The user's locale as language-region ("en-US"); "xx" when there is none.
QString localeTag(const QLocale& locale);

// The description of the system this runs on.
QString currentOsDescription();

} // namespace tessaro
