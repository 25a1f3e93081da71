#include "controls/Mnemonics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QRadioButton>

namespace tessaro {

namespace {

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
            if (!caption.at(at).isLetterOrNumber() || seen.contains(letter) ||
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

// A caption none of whose letters is free gets a digit of its own, in brackets after its text
// and before a closing colon: "Sunday (1):".
QString withDigitKey(const QString& caption, MnemonicLetters& taken) {
    for (const QChar digit : QStringLiteral("1234567890")) {
        if (taken.contains(digit))
            continue;
        taken.insert(digit);
        QString escaped = caption;
        escaped.replace(u'&', QStringLiteral("&&"));
        const QString key = QStringLiteral(" (&") + digit + u')';
        if (escaped.endsWith(u':'))
            return escaped.insert(escaped.size() - 1, key);
        return escaped + key;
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
            result[caption] = withDigitKey(captions[caption], taken);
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
