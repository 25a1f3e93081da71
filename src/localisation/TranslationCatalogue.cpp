#include "localisation/TranslationCatalogue.h"

#include "platform/RegularFile.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>

namespace tessaro {

namespace {

const QString& languageFileEnding() {
    static const QString ending = QStringLiteral(".lang.txt");
    return ending;
}

// A line is the entry of a key when it reads "{" key "}" and then anything.
bool isEntryFor(QStringView line, QStringView key) {
    return line.size() >= key.size() + 2 && line.front() == u'{' &&
           line.sliced(1, key.size()) == key && line[key.size() + 1] == u'}';
}

// Everything after the first closing brace, spaces included.
QStringView translationOf(QStringView line) {
    return line.sliced(line.indexOf(u'}') + 1);
}

std::optional<QByteArray> readBytes(const QString& path) {
    // Only a regular file: a folder cannot be read, and a pipe or device named like a
    // language file would block start-up or never end.
    platform::FileContents contents = platform::readRegularFile(path);
    if (contents.status != platform::FileContents::Status::Read)
        return std::nullopt;
    return std::move(contents.bytes);
}

} // namespace

std::optional<QStringList> readLanguageLines(const QString& path) {
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    return platform::splitLines(platform::decodeText(*bytes));
}

void TranslationCatalogue::clear() {
    languagesFolder_.clear();
    availableFiles_.clear();
    activeLanguageName_.clear();
    activePath_.clear();
    activeLines_.clear();
}

void TranslationCatalogue::loadLanguage(const QString& languagesFolder, const QString& setting,
                                        int uiLanguageId) {
    clear();
    languagesFolder_ = languagesFolder;
    if (!QFileInfo(languagesFolder).isDir())
        return;
    availableFiles_ = listAvailableFiles();

    QString fileName = setting;
    if (setting.trimmed().isEmpty()) {
        // Only for this run: the stored choice stays empty, so the interface language keeps
        // deciding until the user picks a language.
        const QString fromCodes = fileForLanguageId(uiLanguageId);
        if (!fromCodes.isEmpty())
            fileName = fromCodes;
    }
    // The settings file is edited by hand too; a value that reaches outside the languages
    // folder must not make us read some other file on the disk.
    if (!isPlainFileName(fileName))
        return;

    const QString path = languagesFolder + QLatin1Char('/') + fileName;
    std::optional<QStringList> lines = readLanguageLines(path);
    if (!lines)
        return;
    const qsizetype ending = fileName.indexOf(languageFileEnding());
    activeLanguageName_ = ending < 0 ? QString() : fileName.left(ending);
    activePath_ = path;
    activeLines_ = std::move(*lines);
}

QString TranslationCatalogue::translate(const QString& english) const {
    for (const QString& line : activeLines_) {
        if (isEntryFor(line, english)) {
            const QStringView translation = translationOf(line);
            return translation.isEmpty() ? english : translation.toString();
        }
    }
    return english;
}

bool TranslationCatalogue::isTranslationOf(const QString& english, const QString& text) const {
    if (text.isEmpty())
        return false;
    if (text == english || text == translate(english))
        return true;
    return std::any_of(availableFiles_.begin(), availableFiles_.end(), [&](const QString& file) {
        const std::optional<QStringList> lines =
            readLanguageLines(languagesFolder_ + QLatin1Char('/') + file);
        return lines && translateFrom(english, *lines) == text;
    });
}

QString TranslationCatalogue::translateFrom(const QString& key, const QStringList& lines) {
    for (const QString& line : lines) {
        if (isEntryFor(line, key))
            return translationOf(line).toString();
    }
    return key;
}

bool TranslationCatalogue::isPlainFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           name != QLatin1String(".") && name != QLatin1String("..") && !QDir::isAbsolutePath(name);
}

QStringList TranslationCatalogue::listAvailableFiles() const {
    const QDir folder(languagesFolder_);
    // Hidden and system entries too (a dangling link is a "system" entry): every name the
    // folder holds counts, as long as it is not a folder. Name filters ignore letter case.
    const QFileInfoList entries = folder.entryInfoList(
        {QStringLiteral("*lang.txt")},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList names;
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir())
            names.append(entry.fileName());
    }
    // The raw order of a directory listing depends on the file system; sort by name so the
    // language list behaves the same everywhere. Letter case decides only ties, so the order
    // does not depend on the locale either.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
    });
    return names;
}

QString TranslationCatalogue::fileForLanguageId(int uiLanguageId) const {
    // 0 stands for an interface language we could not identify; no line may claim it.
    if (uiLanguageId <= 0)
        return {};
    const QString codesPath = languagesFolder_ + QLatin1Char('/') + languageCodesFileName();
    if (!QFileInfo::exists(codesPath))
        return {};
    // An unreadable file is no different from one without a matching line.
    const std::optional<QByteArray> bytes = readBytes(codesPath);
    if (!bytes)
        return {};
    const QString wanted = QString::number(uiLanguageId);
    for (const QString& line : platform::splitLines(platform::decodeText(*bytes))) {
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue;
        if (QStringView(line).left(comma).trimmed() != wanted)
            continue;
        // The first line for the language decides, even when its file is not there.
        const QStringView fileName = QStringView(line).sliced(comma + 1).trimmed();
        for (const QString& available : availableFiles_) {
            if (available.compare(fileName, Qt::CaseInsensitive) == 0)
                return available;
        }
        return {};
    }
    return {};
}

QString fillPlaceholders(const QString& pattern, const QStringList& values) {
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == u'%' && i + 1 < pattern.size()) {
            const QChar following = pattern.at(i + 1);
            if (following == u'%') {
                result += u'%';
                ++i;
                continue;
            }
            if (following == u's' && next < values.size()) {
                result += values.at(next++);
                ++i;
                continue;
            }
        }
        result += pattern.at(i);
    }
    return result;
}

} // namespace tessaro
