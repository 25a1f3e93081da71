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

// The language window: the interface language chosen among the language files found at
// start-up, who translated each, and a link to the page where users contribute translations.
// A changed choice is stored and the program restarts, so that every window is built again in
// the new language.
class TTranslateForm final : public QDialog {
    Q_OBJECT

public:
    explicit TTranslateForm(LanguageWindowServices services, QWidget* parent = nullptr);
    ~TTranslateForm() override;

    // The handlers, called by the controls.
    void ComboBox1Change();
    void ComboBox1DrawItem(QPainter& painter, int index, const QRect& rect,
                           QStyle::State state) const;
    // Throws std::runtime_error when the restart script cannot be written; the choice is
    // stored by then and the program keeps running.
    void Button1Click();
    void Label3Click();
    void Copy1Click();
    void SelectAll1Click();

    // The item selected when the window was filled; OK compares the selection with it.
    const QString& initialLanguage() const { return initialLanguage_; }

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QWidget* Panel1 = nullptr; // bottom bar
    QWidget* Panel2 = nullptr; // the line above it
    QLabel* Label3 = nullptr;  // "Contribute to Translation"
    QPushButton* Button1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    bool Button1KeyDown(const QKeyEvent& key);
    bool ComboBox1KeyDown(const QKeyEvent& key);
    bool RichEdit1KeyDown(const QKeyEvent& key);
    bool closesOnEscape(const QKeyEvent& key);
    void addLanguage(const QString& name);
    QString translationPage() const;
    QString translated(const char16_t* english) const {
        return services_.catalogue.Translate(QString::fromUtf16(english));
    }

    LanguageWindowServices services_;
    QString initialLanguage_;
};

} // namespace tessaro
