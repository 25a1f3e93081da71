#pragma once

#include <QString>

namespace tessaro {

// The numeric Windows language identifier (LANGID, in decimal: 1031 for German in Germany) of
// a locale name such as "de-DE", "de_DE", "zh-Hans-CN" or "fr". "LanguageCodes.csv" is keyed
// by these numbers. A language without a region, or with a region we have no number for, gives
// the number of the language's main country; an unknown language gives 0.
int windowsLanguageId(const QString& localeName);

// The identifier of the user's first interface language, 0 when the system names none.
int userInterfaceLanguageId();

} // namespace tessaro
