#pragma once

#include "localisation/TranslationCatalogue.h"

#include <functional>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tessaro {

// What the language window reads and calls.
struct LanguageWindowServices {
    // The languages folder, the files found at start-up and the active language.
    const TranslationCatalogue& catalogue;
    // Stores the chosen file name; it takes effect at the next start.
    std::function<void(const QString&)> setLanguageFile;
    // Where the restart script is written (ends with '/').
    QString dataFolder;
    // The running executable, which the restart script starts again.
    QString executablePath;
    // The maker's web site: host, optionally with a port.
    QString webHost;
    std::function<void(const QUrl&)> openUrl;
    // Starts a program detached from us; false when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments,
                       const QString& workingFolder)>
        startDetached;
    // Ends the program in the orderly way.
    std::function<void()> quit;
};

class TTranslateForm;

} // namespace tessaro
