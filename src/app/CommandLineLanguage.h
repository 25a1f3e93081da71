#pragma once

#include "core/DataFolder.h"
#include "localisation/TranslationCatalogue.h"

namespace tessaro {

// The language the program shows, for the messages of the command line: the language file
// chosen in its settings, or else the desktop's language (`uiLanguageId`) when the languages
// folder has a file for it. Reads settings.ini where the program keeps it and writes or creates
// nothing; without a readable settings file or language file the messages stay English.
TranslationCatalogue commandLineLanguage(const AppLocations& locations, const QString& perUserBase,
                                         const QString& companyName, const QString& productName,
                                         int uiLanguageId);

} // namespace tessaro
