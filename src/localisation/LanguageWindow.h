#pragma once

#include "localisation/TranslationCatalogue.h"

#include <functional>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QUrl>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;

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

// The translators' names as the window lists them: split at every comma, each piece trimmed,
// one line each.
QStringList translatorLines(const QString& names);

// How a language file's name reads in the list: a name that joins a language and its variant
// ("PortugueseBrazil") shows them apart, "Portuguese (Brazil)", with the variant spelt as its
// speakers spell it ("NorwegianBokmal" is "Norwegian (Bokmål)"); a plain name stays as it is.
QString readableLanguageName(const QString& fileName);

// The language window: the interface language chosen among the language files found at
// start-up, who translated each, and a link to the page where users contribute translations.
// A changed choice is stored and the program restarts, so that every window is built again in
// the new language.
class LanguageWindow final : public QDialog {
    Q_OBJECT

public:
    explicit LanguageWindow(LanguageWindowServices services, QWidget* parent = nullptr);
    ~LanguageWindow() override;

    // The handlers, called by the controls.
    void showTranslators();
    void drawLanguageRow(QPainter& painter, int index, const QRect& rect,
                         QStyle::State state) const;
    // Throws std::runtime_error when the restart script cannot be written; the choice is
    // stored by then and the program keeps running.
    void applyChoice();
    void openTranslationPage();
    void copyTranslators();
    void selectAllTranslators();

    // The item selected when the window was filled; OK compares the selection with it.
    const QString& initialLanguage() const { return initialLanguage_; }
    // The language file name (without its ending) of a row of the list.
    QString languageAt(int index) const;

    QLabel* languageCaption = nullptr;
    QComboBox* languageList = nullptr;
    QLabel* translatorsCaption = nullptr;
    QPlainTextEdit* translatorsField = nullptr;
    QMenu* translatorsMenu = nullptr;
    QAction* copyItem = nullptr;
    QAction* selectAllItem = nullptr;
    QWidget* buttonBar = nullptr;     // bottom bar
    QWidget* dividerLine = nullptr;   // the line above it
    QLabel* contributeLink = nullptr; // "Contribute to Translation"
    QPushButton* okButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void populate();
    bool onOkButtonKey(const QKeyEvent& key);
    bool onLanguageListKey(const QKeyEvent& key);
    bool onTranslatorsKey(const QKeyEvent& key);
    bool closesOnEscape(const QKeyEvent& key);
    void addLanguage(const QString& name);
    QString translationPage() const;
    QString translated(const char16_t* english) const {
        return services_.catalogue.translate(QString::fromUtf16(english));
    }

    LanguageWindowServices services_;
    QString initialLanguage_;
};

} // namespace tessaro
