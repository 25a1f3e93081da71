#pragma once

#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

class QLabel;
class QWidget;

namespace tessaro {

// The letters a window's Alt+letter keys already use, in lower case.
using MnemonicLetters = QSet<QChar>;

// The caption with an ampersand before the letter that Alt reaches it by: the first free letter
// that begins a word, else the first free letter anywhere; that letter joins `taken`. A caption
// whose letters are all taken gets a free digit in brackets, "Sunday (1):", one with no letter
// Alt can reach (Chinese, Japanese, Korean) a Latin letter, "设置(S)", and one that finds no key
// at all comes back without a mark. Ampersands of the caption itself are doubled so
// that they still show as ampersands.
QString withMnemonic(const QString& caption, MnemonicLetters& taken);

// The same for captions that show together, each with a letter of its own: where the letters
// they prefer run out, an earlier caption moves to another of its letters rather than leave a
// later one without a key.
QStringList withMnemonics(const QStringList& captions, MnemonicLetters& taken);

// The caption as it shows on the screen: the mark gone, doubled ampersands single again.
QString withoutMnemonic(const QString& caption);

// The marked letter in lower case, or a null character when the caption has none.
QChar mnemonicLetter(const QString& caption);

// What a label shows and the font to measure its room in: a label tied to a field shows its
// caption without the mark, and the mark's underline may reach below the text.
std::pair<QFont, QString> shownCaption(const QLabel& label);

// The controls under `scope` that a caption of their own names: buttons with text and labels
// tied to a field, in the order they were made. A check box or radio button that a label names
// is left to its label.
QList<QWidget*> captionedControls(const QWidget* scope);

// Gives each control a mnemonic that none of `taken` nor another of them has, from its caption
// as it shows (marks given before are dropped first, so this may run again after a change of
// captions).
void giveMnemonics(const QList<QWidget*>& controls, MnemonicLetters& taken);

// The same for every captioned control of a window with nothing taken beforehand.
void giveMnemonics(QWidget* window);

} // namespace tessaro
