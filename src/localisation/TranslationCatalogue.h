#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace tessaro {

// The catalogue of the active language: every text the user sees is written in English and
// passes through translate() when its window or menu is built. Which language file is active is
// decided once at start-up; a change of language takes effect after a restart.
//
// A language file is UTF-8 text; an entry is a line "{English}Translation". Other lines are
// ignored, the first entry of a key counts, keys are case-sensitive and an entry with nothing
// after the brace keeps the English text.
class TranslationCatalogue {
public:
    // The name of the file in the languages folder that maps interface languages to files.
    static QString languageCodesFileName() { return QStringLiteral("LanguageCodes.csv"); }

    // Fills the languages folder, the available files and, when a file is found, the active
    // language. `setting` is the stored language choice (a file name in the languages folder);
    // when it is blank, "LanguageCodes.csv" picks the file for `uiLanguageId` (a numeric
    // Windows language identifier, 0 when unknown) for this run only. A choice that is not a
    // plain file name, or a file that is missing or cannot be read, leaves English active.
    void loadLanguage(const QString& languagesFolder, const QString& setting, int uiLanguageId);

    // The translation of `english` in the active language, or `english` itself when there is
    // no active language, no entry, or an empty entry.
    QString translate(const QString& english) const;
    // Whether `text` is `english` itself or what one of the available language files gives for
    // it: a default the program once wrote in some language, not a text the user wrote. Empty
    // text never is.
    bool isTranslationOf(const QString& english, const QString& text) const;

    // The same lookup over lines the caller loaded itself, except that it gives `key` when
    // there is no entry and gives an empty entry as it is.
    static QString translateFrom(const QString& key, const QStringList& lines);

    // True for a name that can only mean a file directly inside the languages folder.
    static bool isPlainFileName(const QString& name);

    const QString& languagesFolder() const { return languagesFolder_; }
    // File names (no folder) of the entries matching "*lang.txt" (any letter case) that are
    // not folders, sorted by name so every run and every machine lists them alike.
    const QStringList& availableFiles() const { return availableFiles_; }
    bool isActive() const { return !activePath_.isEmpty(); }
    // The active file name up to its first ".lang.txt"; empty without one.
    const QString& activeLanguageName() const { return activeLanguageName_; }
    // Full path of the active file; empty while English is active.
    const QString& activePath() const { return activePath_; }
    const QStringList& activeLines() const { return activeLines_; }

private:
    void clear();
    QStringList listAvailableFiles() const;
    QString fileForLanguageId(int uiLanguageId) const;

    QString languagesFolder_;
    QStringList availableFiles_;
    QString activeLanguageName_;
    QString activePath_;
    QStringList activeLines_;
};

// A translated text with its placeholders filled: each "%s" in turn takes the next of `values`
// (a "%s" beyond them stays as it is), and "%%" stands for a percent sign. Translations may put
// the placeholders in another order of words, not of values.
QString fillPlaceholders(const QString& pattern, const QStringList& values);

// The lines of a language file, or nothing when it cannot be read (a folder, a special file,
// no permission). Used for the active file and for showing another file's translators.
std::optional<QStringList> readLanguageLines(const QString& path);

} // namespace tessaro
