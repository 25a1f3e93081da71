/*
 * These tests check how menu and form captions get keyboard mnemonics. withMnemonics marks a list
 * of captions against a shared set of taken letters. It prefers word starts, then any free letter,
 * and then a bracketed digit or Latin letter. mnemonicLetter and withoutMnemonic read a marked
 * caption back. captionedControls picks a window's labels that have buddies and its push buttons,
 * and giveMnemonics marks them so that no two share a key.
 */
#include "controls/Mnemonics.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace tessaro {
namespace {

using namespace Qt::Literals::StringLiterals;

// Each entry gives input captions and the expected marked captions at the same index; name labels
// failures.
struct Window {
    const char* name;
    QStringList captions;
    QStringList marked;
};

TEST(Mnemonics, WordStartsFirstThenAnyFreeLetterNoneTwice) {
    const Window windows[] = {
        {"distinct starts",
         {u"Save"_qs, u"Cancel"_qs, u"Reset to Defaults"_qs},
         {u"&Save"_qs, u"&Cancel"_qs, u"&Reset to Defaults"_qs}},
        {"a later word's start before an inner letter",
         {u"Save"_qs, u"Sound:"_qs, u"Show Idle Time:"_qs},
         {u"&Save"_qs, u"S&ound:"_qs, u"Show &Idle Time:"_qs}},
        {"case does not make a letter free",
         {u"Work Time:"_qs, u"work hours"_qs},
         {u"&Work Time:"_qs, u"work &hours"_qs}},
        {"letters beyond ASCII",
         {u"Übersetzt von:"_qs, u"Über"_qs, u"Сохранить"_qs},
         {u"&Übersetzt von:"_qs, u"Ü&ber"_qs, u"&Сохранить"_qs}},
        {"ampersands of the text stay text", {u"Q&A"_qs, u"Quit"_qs}, {u"&Q&&A"_qs, u"Q&uit"_qs}},
        {"a mark after an ampersand of the text",
         {u"Tim"_qs, u"Tom & Jerry"_qs},
         {u"&Tim"_qs, u"Tom && &Jerry"_qs}},
        {"no letter left: a digit, before a closing colon",
         {u"ab"_qs, u"ba"_qs, u"ab"_qs, u"ba:"_qs},
         {u"&ab"_qs, u"&ba"_qs, u"ab (&1)"_qs, u"ba (&2):"_qs}},
        {"digits count as keys", {u"Go"_qs, u"G5"_qs}, {u"&Go"_qs, u"G&5"_qs}},
        {"no letter Alt can reach: a Latin one in brackets",
         {u"\u8bbe\u7f6e"_qs, u"\u4fdd\u5b58"_qs, u"\u5de5\u4f5c\u65f6\u95f4:"_qs, u"OK"_qs},
         {u"\u8bbe\u7f6e(&A)"_qs, u"\u4fdd\u5b58(&B)"_qs, u"\u5de5\u4f5c\u65f6\u95f4(&C):"_qs,
          u"&OK"_qs}},
        {"the long-vowel mark of kana is no key either",
         {u"\u30a2\u30e9\u30fc\u30c8"_qs},
         {u"\u30a2\u30e9\u30fc\u30c8(&A)"_qs}},
        {"an earlier caption moves on so that a later one has a key",
         {u"ab"_qs, u"a"_qs},
         {u"a&b"_qs, u"&a"_qs}},
        {"moved along a chain",
         {u"xy"_qs, u"yz"_qs, u"x"_qs, u"Browse"_qs},
         {u"x&y"_qs, u"y&z"_qs, u"&x"_qs, u"&Browse"_qs}},
    };
    for (const Window& window : windows) {
        // The set starts empty, and withMnemonics fills it with each letter it hands out.
        MnemonicLetters taken;
        const QStringList marked = withMnemonics(window.captions, taken);
        EXPECT_EQ(marked, window.marked) << window.name;
        // What shows is the caption itself, and the letters are all different.
        MnemonicLetters seen;
        for (qsizetype i = 0; i < marked.size(); ++i) {
            // What shows is the caption, and a digit's brackets where no letter was free.
            if (!marked[i].contains(u'(')) {
                EXPECT_EQ(withoutMnemonic(marked[i]), window.captions[i]) << window.name;
            }
            // A null letter means the caption carries no mark, so there is nothing to check for
            // clashes.
            const QChar letter = mnemonicLetter(marked[i]);
            if (!letter.isNull()) {
                EXPECT_FALSE(seen.contains(letter)) << window.name;
                seen.insert(letter);
            }
        }
    }
}

TEST(Mnemonics, LettersTakenBeforeAreAvoided) {
    // In "Save Colours" the word starts s and c are taken, and so is a, so the next free letter is
    // v. It is added to taken in lower case.
    MnemonicLetters taken{u's', u'c', u'a'};
    EXPECT_EQ(withMnemonic(u"Save Colours"_qs, taken), u"Sa&ve Colours"_qs);
    EXPECT_TRUE(taken.contains(u'v'));
}

TEST(Mnemonics, ReadingTheMarkBack) {
    // A double ampersand is literal text. In Q&&&A the first pair is literal and the third
    // ampersand marks A. A trailing ampersand marks nothing. The letter comes back in lower case,
    // as in Sa&Ve giving v.
    const std::pair<QString, QChar> cases[] = {
        {u"&Save"_qs, u's'}, {u"Sa&Ve"_qs, u'v'},        {u"Q&&A"_qs, QChar()},
        {u"Q&&&A"_qs, u'a'}, {u"trailing&"_qs, QChar()}, {u"plain"_qs, QChar()},
    };
    for (const auto& [caption, letter] : cases)
        EXPECT_EQ(mnemonicLetter(caption), letter) << caption.toStdString();
    EXPECT_EQ(withoutMnemonic(u"Q&&&A"_qs), u"Q&A"_qs);
}

// A form: two labelled fields, a labelled check box that says only "Enabled", a plain label,
// and two buttons.
struct Form {
    QWidget window;
    QLabel* workCaption = new QLabel(u"Work Time:"_qs, &window);
    QLineEdit* workField = new QLineEdit(&window);
    QLabel* snapCaption = new QLabel(u"ScreenSnap:"_qs, &window);
    QCheckBox* snapBox = new QCheckBox(u"Enabled"_qs, &window);
    QLabel* unit = new QLabel(u"minutes"_qs, &window);
    QPushButton* save = new QPushButton(u"Save"_qs, &window);
    QPushButton* cancel = new QPushButton(u"Cancel"_qs, &window);
    // The buddies make these two labels captions of a field. The buddy-less unit label and the
    // check box's own text are left alone.
    Form() {
        workCaption->setBuddy(workField);
        snapCaption->setBuddy(snapBox);
    }
};

TEST(Mnemonics, AWindowsLabelsForFieldsAndItsButtonsGetThem) {
    Form form;
    // Order follows creation: the buddied labels first, then the buttons.
    EXPECT_EQ(captionedControls(&form.window),
              (QList<QWidget*>{form.workCaption, form.snapCaption, form.save, form.cancel}));
    giveMnemonics(&form.window);
    EXPECT_EQ(form.workCaption->text(), u"&Work Time:"_qs);
    EXPECT_EQ(form.snapCaption->text(), u"&ScreenSnap:"_qs);
    // ScreenSnap already holds S, and Save has no other word start, so it falls back to the inner
    // letter a.
    EXPECT_EQ(form.save->text(), u"S&ave"_qs);
    EXPECT_EQ(form.cancel->text(), u"&Cancel"_qs);
    EXPECT_EQ(form.snapBox->text(), u"Enabled"_qs);
    EXPECT_EQ(form.unit->text(), u"minutes"_qs);
}

TEST(Mnemonics, GivenAgainAfterACaptionChangesTheyStayApart) {
    Form form;
    giveMnemonics(&form.window);
    form.cancel->setText(u"Abbrechen"_qs);
    form.save->setText(u"Speichern"_qs);
    // On the second pass the old marks of the renamed buttons do not block letters. Abbrechen can
    // take A, even though Save had held it before.
    giveMnemonics(&form.window);
    MnemonicLetters seen;
    for (QWidget* control : captionedControls(&form.window)) {
        // captionedControls gives only QLabel or QPushButton here, so one of the two casts holds.
        const QString caption = qobject_cast<QLabel*>(control)
                                    ? qobject_cast<QLabel*>(control)->text()
                                    : qobject_cast<QPushButton*>(control)->text();
        const QChar letter = mnemonicLetter(caption);
        ASSERT_FALSE(letter.isNull()) << caption.toStdString();
        EXPECT_FALSE(seen.contains(letter)) << caption.toStdString();
        seen.insert(letter);
    }
    EXPECT_EQ(form.cancel->text(), u"&Abbrechen"_qs);
}

} // namespace
} // namespace tessaro
