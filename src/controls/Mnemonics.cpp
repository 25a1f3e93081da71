#include "controls/Mnemonics.h"

#include <algorithm>
#include <QAbstractButton>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QRadioButton>

namespace tessaro {

namespace {

// Chinese, Japanese and Korean characters are typed through an input method, never with Alt.
bool typedThroughInputMethod(QChar c) {
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

bool isKey(QChar c) {
    // Below the CJK blocks: Latin, Greek, Cyrillic and the like, not the marks that go with kana.
    constexpr char16_t kFirstCjkBlock = 0x2E80;
    return c.isLetterOrNumber() && c.unicode() < kFirstCjkBlock && !typedThroughInputMethod(c);
}

bool beginsWord(const QString& text, qsizetype at) {
    return at == 0 || !text.at(at - 1).isLetterOrNumber();
}

// Where each letter a caption could be reached by stands, in the order they are preferred:
// the starts of words, then the rest; each letter once, at its preferred place.
QList<qsizetype> candidates(const QString& caption) {
    QList<qsizetype> places;
    QSet<QChar> seen;
    for (const bool wordStarts : {true, false}) {
        for (qsizetype at = 0; at < caption.size(); ++at) {
            const QChar letter = caption.at(at).toLower();
            if (!isKey(caption.at(at)) || seen.contains(letter) ||
                (wordStarts && !beginsWord(caption, at)))
                continue;
            seen.insert(letter);
            places.append(at);
        }
    }
    return places;
}

// Gives the captions letters one by one, each the first free one it prefers. A caption whose
// letters are all held by captions before it takes one of theirs when that caption can move on
// to another free letter (an augmenting path, as in a bipartite matching), so that no caption
// goes without a key while the letters would do for all.
class LetterMatching {
public:
    LetterMatching(const QStringList& captions, const MnemonicLetters& taken)
        : captions_(captions), taken_(taken), chosen_(captions.size(), -1) {
        for (const QString& caption : captions)
            candidates_.append(candidates(caption));
        for (qsizetype caption = 0; caption < captions.size(); ++caption) {
            QSet<QChar> visited;
            place(caption, visited);
        }
    }

    // Where the caption's letter stands, or -1.
    qsizetype chosen(qsizetype caption) const { return chosen_[caption]; }

private:
    QChar letterAt(qsizetype caption, qsizetype at) const {
        return captions_[caption].at(at).toLower();
    }

    bool place(qsizetype caption, QSet<QChar>& visited) {
        for (const qsizetype at : candidates_[caption]) {
            const QChar letter = letterAt(caption, at);
            if (!taken_.contains(letter) && !owners_.contains(letter) &&
                !visited.contains(letter)) {
                take(caption, at);
                return true;
            }
        }
        for (const qsizetype at : candidates_[caption]) {
            const QChar letter = letterAt(caption, at);
            if (taken_.contains(letter) || visited.contains(letter) || !owners_.contains(letter))
                continue;
            visited.insert(letter);
            const qsizetype holder = owners_.value(letter);
            owners_.remove(letter);
            chosen_[holder] = -1;
            if (place(holder, visited)) {
                take(caption, at);
                return true;
            }
            // The holder found nothing else: it keeps the letter.
            take(holder, candidatePlace(holder, letter));
        }
        return false;
    }

    qsizetype candidatePlace(qsizetype caption, QChar letter) const {
        for (const qsizetype at : candidates_[caption]) {
            if (letterAt(caption, at) == letter)
                return at;
        }
        return -1;
    }

    void take(qsizetype caption, qsizetype at) {
        chosen_[caption] = at;
        owners_.insert(letterAt(caption, at), caption);
    }

    const QStringList& captions_;
    const MnemonicLetters& taken_;
    QList<QList<qsizetype>> candidates_;
    QList<qsizetype> chosen_;
    QHash<QChar, qsizetype> owners_;
};

QString marked(const QString& caption, qsizetype at) {
    QString escaped = caption;
    escaped.replace(u'&', QStringLiteral("&&"));
    if (at < 0)
        return escaped;
    // Every ampersand before the letter has become two.
    escaped.insert(at + caption.first(at).count(u'&'), u'&');
    return escaped;
}

QString captionOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return QString();
}

void setCaption(QWidget* control, const QString& caption) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
}

} // namespace

// A caption with no free letter gets a key of its own in brackets after its text and before a
// closing colon: a digit where its letters ran out ("Sunday (1):"), a Latin letter where it has
// none that Alt could reach, as Chinese, Japanese and Korean captions show it ("设置(S)").
QString withKeyInBrackets(const QString& caption, MnemonicLetters& taken) {
    const bool hasLetters = std::any_of(caption.begin(), caption.end(), isKey);
    const QString digits = QStringLiteral("1234567890");
    const QString latin = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const QChar key : hasLetters ? digits + latin : latin + digits) {
        if (taken.contains(key.toLower()))
            continue;
        taken.insert(key.toLower());
        QString escaped = caption;
        escaped.replace(u'&', QStringLiteral("&&"));
        qsizetype at = escaped.size();
        if (escaped.endsWith(u':') || escaped.endsWith(u'\uff1a'))
            --at;
        const bool spaced = at > 0 && !typedThroughInputMethod(escaped.at(at - 1));
        escaped.insert(at, (spaced ? QStringLiteral(" (&") : QStringLiteral("(&")) + key + u')');
        return escaped;
    }
    return marked(caption, -1);
}

QStringList withMnemonics(const QStringList& captions, MnemonicLetters& taken) {
    const LetterMatching matching(captions, taken);
    QStringList result;
    for (qsizetype caption = 0; caption < captions.size(); ++caption) {
        const qsizetype at = matching.chosen(caption);
        if (at >= 0)
            taken.insert(captions[caption].at(at).toLower());
        result.append(marked(captions[caption], at));
    }
    for (qsizetype caption = 0; caption < captions.size(); ++caption) {
        if (matching.chosen(caption) < 0)
            result[caption] = withKeyInBrackets(captions[caption], taken);
    }
    return result;
}

QString withMnemonic(const QString& caption, MnemonicLetters& taken) {
    return withMnemonics({caption}, taken).constFirst();
}

QString withoutMnemonic(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype at = 0; at < caption.size(); ++at) {
        if (caption.at(at) == u'&' && at + 1 < caption.size())
            ++at;
        shown.append(caption.at(at));
    }
    return shown;
}

QChar mnemonicLetter(const QString& caption) {
    for (qsizetype at = 0; at + 1 < caption.size(); ++at) {
        if (caption.at(at) != u'&')
            continue;
        if (caption.at(at + 1) != u'&')
            return caption.at(at + 1).toLower();
        ++at;
    }
    return QChar();
}

std::pair<QFont, QString> shownCaption(const QLabel& label) {
    QFont font = label.font();
    if (!label.buddy() || mnemonicLetter(label.text()).isNull())
        return {font, label.text()};
    font.setUnderline(true);
    return {font, withoutMnemonic(label.text())};
}

QList<QWidget*> captionedControls(const QWidget* scope) {
    QList<QWidget*> controls;
    QSet<const QWidget*> named;
    const QList<QWidget*> all = scope->findChildren<QWidget*>();
    for (const QWidget* widget : all) {
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy())
            named.insert(label->buddy());
    }
    for (QWidget* widget : all) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->buddy() && !label->text().isEmpty())
                controls.append(widget);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            const bool box =
                qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button);
            if (!button->text().isEmpty() && !(box && named.contains(button)))
                controls.append(widget);
        }
    }
    return controls;
}

void giveMnemonics(const QList<QWidget*>& controls, MnemonicLetters& taken) {
    QStringList captions;
    for (const QWidget* control : controls)
        captions.append(withoutMnemonic(captionOf(control)));
    const QStringList withKeys = withMnemonics(captions, taken);
    for (qsizetype i = 0; i < controls.size(); ++i)
        setCaption(controls[i], withKeys[i]);
}

void giveMnemonics(QWidget* window) {
    MnemonicLetters taken;
    giveMnemonics(captionedControls(window), taken);
}

} // namespace tessaro
