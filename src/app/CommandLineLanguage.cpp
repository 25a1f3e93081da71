/*
 * Loads the language for command-line messages. It finds the data folder the program uses, reads
 * the language file chosen in settings.ini there, and passes that file with the desktop's language
 * to the catalogue.
 */
#include "app/CommandLineLanguage.h"

#include "core/IniFile.h"
#include "platform/Paths.h"

namespace tessaro {

TranslationCatalogue commandLineLanguage(const AppLocations& locations, const QString& perUserBase,
                                         const QString& companyName, const QString& productName,
                                         int uiLanguageId) {
    const QString dataFolder = dataFolderPath(locations, perUserBase, companyName, productName,
                                              platform::isFolderWritable);
    const IniFile settings(dataFolder + QStringLiteral("settings.ini"));
    TranslationCatalogue catalogue;
    // An empty default for LanguageFile leaves the choice to uiLanguageId when the settings name
    // no file.
    catalogue.loadLanguage(
        locations.resourceFolder + QStringLiteral("/Languages"),
        settings.readString(QStringLiteral("Settings"), QStringLiteral("LanguageFile"), QString()),
        uiLanguageId);
    return catalogue;
}

} // namespace tessaro
