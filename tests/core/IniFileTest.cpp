/*
 * Exercises IniFile, which reads and writes single keys of an INI file and goes to the file on
 * every call. A fixture gives each test an empty temporary folder and an IniFile on settings.ini
 * inside it, plus helpers that set and fetch the raw bytes, so tests check exactly what a write
 * leaves behind. Cases cover lenient reading of hand-edited and damaged files, writes that change
 * only their own line while keeping the file's encoding and line endings, and writes that would
 * change nothing leaving the file untouched. Failed writes must throw IniWriteError and keep the
 * old file.
 */
#include "core/IniFile.h"

#include "support/FullDisk.h"
#include "support/PipeGuard.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <random>
#include <sys/stat.h>

namespace tessaro {
namespace {

using namespace Qt::StringLiterals;

// Turns a UTF-16 literal into a QString, so case tables can hold non-ASCII names and values as
// char16_t literals.
QString str(const char16_t* text) {
    return QString::fromUtf16(text);
}

const QString kSettings = QStringLiteral("Settings");

// Inode number of the file, or 0 when stat fails. A new number after a write means the file was
// replaced by another rather than left as it was.
ino_t inodeOf(const QString& fileName) {
    struct stat info {};
    return ::stat(QFile::encodeName(fileName).constData(), &info) == 0 ? info.st_ino : 0;
}

class IniFileTest : public ::testing::Test {
protected:
    // Stops the test before its body if no temporary folder could be made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path() const { return dir_.filePath(QStringLiteral("settings.ini")); }

    // Sets the file's bytes exactly. Its ASSERTs end only this helper, because gtest fatal
    // assertions return from the function they sit in.
    void setFile(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A missing or unreadable file reads as empty bytes here, the same as an empty file.
    QByteArray fileBytes() const {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    // The marker default tells a missing key apart from a key whose value is empty.
    QString read(const QString& key) const {
        return ini_.readString(kSettings, key, QStringLiteral("<default>"));
    }

    QTemporaryDir dir_;
    // dir_ must stay declared before ini_: members are built in declaration order, and this
    // initializer calls path(), which reads dir_.
    IniFile ini_{path()};
};

TEST_F(IniFileTest, FirstRunReadsDefaultsAndTheFirstWriteCreatesTheFile) {
    EXPECT_EQ(read(QStringLiteral("Alert")), QStringLiteral("<default>"));
    EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), 20);
    EXPECT_FALSE(ini_.valueExists(kSettings, QStringLiteral("Minutes")));
    // Reads of a file that is not there give the defaults and must not create it.
    EXPECT_FALSE(QFile::exists(path())) << "reading must not create the file";

    ini_.writeString(kSettings, QStringLiteral("Key"), QStringLiteral("Value"));
    // The first write makes the file with its section header, ending lines with LF since there is
    // no file to follow.
    EXPECT_EQ(fileBytes(), QByteArray("[Settings]\nKey=Value\n"));

    ini_.writeInteger(kSettings, QStringLiteral("Minutes"), -5);
    ini_.writeString(kSettings, QStringLiteral("Alert"), QString());
    // New keys go at the end of the section in the order written; an empty string still writes the
    // key with nothing after the equals sign.
    EXPECT_EQ(fileBytes(), QByteArray("[Settings]\nKey=Value\nMinutes=-5\nAlert=\n"));
    EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), -5);
    // An empty value counts as present, unlike a missing key.
    EXPECT_TRUE(ini_.valueExists(kSettings, QStringLiteral("Alert")));
    EXPECT_EQ(read(QStringLiteral("Alert")), QString());
}

TEST_F(IniFileTest, EveryReadGoesToTheFile) {
    // The file changes on disk between reads; each read must see the new contents, and the default
    // again once the file is removed.
    setFile("[Settings]\nShowIdleTime=ON\n");
    EXPECT_EQ(read(QStringLiteral("ShowIdleTime")), QStringLiteral("ON"));
    setFile("[Settings]\nShowIdleTime=\n");
    EXPECT_EQ(read(QStringLiteral("ShowIdleTime")), QString());
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(read(QStringLiteral("ShowIdleTime")), QStringLiteral("<default>"));
}

// A file edited by hand: comments, blank lines, CRLF endings, odd spacing, junk, two sections.
const QByteArray kHandMade = "; Tessaro settings\r\n"
                             "\r\n"
                             "stray line before any section\r\n"
                             "Alert=before any section\r\n"
                             "[Settings]\r\n"
                             "  minutes = 5 \r\n"
                             "; IdleMinutes=9\r\n"
                             "\tIdleMinutes\t=\t3\r\n"
                             "not a key\r\n"
                             "\r\n"
                             "[Other]\r\n"
                             "Minutes=99\r\n"
                             "\r\n";

TEST_F(IniFileTest, ReadsAHandMadeFile) {
    setFile(kHandMade);
    // Section and key names match ignoring case and surrounding blanks, both in the query and in
    // the file. A key before any section, a commented line, a line without an equals sign and a
    // section that does not exist all give the default.
    const struct {
        const char16_t* section;
        const char16_t* key;
        const char16_t* expected;
    } cases[] = {
        {u"Settings", u"Minutes", u"5"},
        {u"SETTINGS", u"mInUtEs", u"5"},
        {u" Settings\t", u" Minutes ", u"5"},
        {u"Settings", u"IdleMinutes", u"3"},
        {u"Other", u"Minutes", u"99"},
        {u"Settings", u"Alert", u"<default>"},
        {u"Settings", u"not a key", u"<default>"},
        {u"Settings", u"; IdleMinutes", u"<default>"},
        {u"Missing", u"Minutes", u"<default>"},
    };
    for (const auto& c : cases) {
        const QString section = str(c.section);
        const QString key = str(c.key);
        SCOPED_TRACE((section + u'/' + key).toStdString());
        EXPECT_EQ(ini_.readString(section, key, QStringLiteral("<default>")), str(c.expected));
        EXPECT_EQ(ini_.valueExists(section, key), str(c.expected) != u"<default>");
    }
}

TEST_F(IniFileTest, WriteChangesOnlyItsOwnLine) {
    QByteArray replaced = kHandMade;
    // The rewritten line loses its spacing but keeps the file's own key spelling, so writing
    // MINUTES under settings still yields minutes=25.
    replaced.replace("  minutes = 5 \r\n", "minutes=25\r\n");
    QByteArray newKey = kHandMade;
    // A new key goes right after the section's last non-blank line, before the blank line that
    // ends it, and a value with a space is written without quotes.
    newKey.replace("not a key\r\n", "not a key\r\nSound=/tmp/a b.wav\r\n");
    QByteArray otherSection = kHandMade;
    otherSection.replace("Minutes=99\r\n", "Minutes=99\r\nNew=1\r\n");
    const struct {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
        QByteArray expected;
    } cases[] = {
        {u"Settings", u"Minutes", u"25", replaced},
        {u"settings", u"MINUTES", u"25", replaced},
        {u"Settings", u"Sound", u"/tmp/a b.wav", newKey},
        {u"Other", u"New", u"1", otherSection},
        {u"Extra", u"A", u"1", kHandMade + "[Extra]\r\nA=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((str(c.section) + u'/' + str(c.key)).toStdString());
        setFile(kHandMade);
        // A section that does not exist is appended after everything, trailing blank line
        // included, with the file's CRLF endings.
        ini_.writeString(str(c.section), str(c.key), str(c.value));
        EXPECT_EQ(fileBytes(), c.expected);
        // Each value is read straight back to show the new line parses as what was written.
        EXPECT_EQ(ini_.readString(str(c.section), str(c.key), QString()), str(c.value));
    }
}

// Several keys written together give the file that writing them one by one gives, in one
// replace of the file.
TEST_F(IniFileTest, SeveralKeysInOneWriteMatchWritingThemOneByOne) {
    const QByteArray starts[] = {
        QByteArray(),
        "[Settings]\n",
        "[Settings]\r\nTop=1\r\nMinutes=5\r\nleft=2\r\n[Other]\r\nLeft=9\r\n",
        "[Other]\nA=1",
        kHandMade,
    };
    const QList<std::pair<QString, QString>> values = {
        {QStringLiteral("Left"), QStringLiteral("-30")},
        {QStringLiteral("Top"), QStringLiteral("40")},
        {QStringLiteral("Left"), QStringLiteral("-31")},
    };
    for (const QByteArray& start : starts) {
        SCOPED_TRACE(start.toStdString());
        // A null array stands for no file at all, which is not the same as an empty file.
        if (start.isNull())
            QFile::remove(path());
        else
            setFile(start);
        // Left is written twice; the second write replaces the first in place, so the file ends
        // with one Left line holding -31.
        for (const auto& [key, value] : values)
            ini_.writeString(kSettings, key, value);
        const QByteArray oneByOne = fileBytes();

        if (start.isNull())
            QFile::remove(path());
        else
            setFile(start);
        // All three pairs in one call must leave exactly the bytes the three single writes left.
        ini_.writeStrings(kSettings, values);
        EXPECT_EQ(fileBytes(), oneByOne);
        EXPECT_EQ(read(QStringLiteral("Left")), u"-31");
    }
}

TEST_F(IniFileTest, NewLinesFollowTheFilesLineEnding) {
    // The first terminated line decides the ending of new lines: in the last case, the first line
    // ends CRLF, so B=2 gets CRLF although the header ends LF. An unterminated last line gets that
    // ending before the new line. The cases with no terminator at all use LF, and CR-only files
    // stay CR. A new key goes before the blank lines that follow the header.
    const struct {
        const char* what;
        QByteArray before;
        const char16_t* section;
        QByteArray after;
    } cases[] = {
        {"empty file", "", u"Settings", "[Settings]\nB=2\n"},
        {"LF, last line unterminated", "[Settings]\nA=1", u"Settings", "[Settings]\nA=1\nB=2\n"},
        {"CR", "[Settings]\rA=1\r", u"Settings", "[Settings]\rA=1\rB=2\r"},
        {"CRLF, header only", "[Settings]\r\n", u"Settings", "[Settings]\r\nB=2\r\n"},
        {"header unterminated", "[Settings]", u"Settings", "[Settings]\nB=2\n"},
        {"blank lines after the header", "[Settings]\n\n  \n", u"Settings",
         "[Settings]\nB=2\n\n  \n"},
        {"new section after an unterminated line", "[Other]\r\nX=1", u"Settings",
         "[Other]\r\nX=1\r\n[Settings]\r\nB=2\r\n"},
        {"first terminated line decides", "; a\r\nb\n[Settings]\n", u"Settings",
         "; a\r\nb\n[Settings]\nB=2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setFile(c.before);
        ini_.writeString(str(c.section), QStringLiteral("B"), QStringLiteral("2"));
        EXPECT_EQ(fileBytes(), c.after);
    }
}

TEST_F(IniFileTest, FirstSectionAndFirstKeyWinForReadsAndWrites) {
    setFile("[Settings]\n"
            "Minutes=5\n"
            "MINUTES=6\n"
            "[Other]\n"
            "[ settings ]\n"
            "Minutes=7\n"
            "IdleMinutes=1\n");
    // Only the first [Settings] counts, and in it the first of Minutes and MINUTES, so 5.
    EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), 5);
    EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("IdleMinutes"), 3), 3)
        << "a key of the second section of the same name is not seen";

    // The writes change the first matching line with its Minutes spelling kept. IdleMinutes goes
    // into the first section, not the later [ settings ] that already holds one.
    ini_.writeInteger(kSettings, QStringLiteral("minutes"), 8);
    ini_.writeInteger(kSettings, QStringLiteral("IdleMinutes"), 2);
    EXPECT_EQ(fileBytes(), QByteArray("[Settings]\n"
                                      "Minutes=8\n"
                                      "MINUTES=6\n"
                                      "IdleMinutes=2\n"
                                      "[Other]\n"
                                      "[ settings ]\n"
                                      "Minutes=7\n"
                                      "IdleMinutes=1\n"));
    EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), 8);
    EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("IdleMinutes"), 3), 2);
}

TEST_F(IniFileTest, SectionHeaderLinesAndCommentsAreRecognised) {
    // In these cases a header is a line whose first non-blank character is an opening bracket. Its
    // name runs to the closing bracket or the line's end with blanks trimmed, and text after the
    // bracket is ignored; an unclosed [Other still opens Other and ends Settings. A value is
    // everything after the first equals sign, and a line with a blank key name is skipped.
    const struct {
        const char* what;
        QByteArray file;
        const char16_t* expected;
    } cases[] = {
        {"blanks inside the brackets", "[  Settings\t]\nAlert=x\n", u"x"},
        {"indented header", "  [Settings]\nAlert=x\n", u"x"},
        {"text after the bracket", "[Settings] ; main\nAlert=x\n", u"x"},
        {"lost closing bracket", "[Settings\nAlert=x\n", u"x"},
        {"lost bracket ends the section before", "[Settings]\n[Other\nAlert=x\n", u"<default>"},
        {"indented comment", "[Settings]\n  ;Alert=x\n", u"<default>"},
        {"key before any section", "Alert=x\n[Settings]\n", u"<default>"},
        {"first equals sign splits", "[Settings]\nAlert=a=b\n", u"a=b"},
        {"blank key name", "[Settings]\n =x\nAlert=y\n", u"y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setFile(c.file);
        EXPECT_EQ(read(QStringLiteral("Alert")), str(c.expected));
    }
}

TEST_F(IniFileTest, ValuesLoseSurroundingBlanksAndOnePairOfQuotes) {
    // Blanks around the value go first, then one matching pair of quotes, double or single,
    // keeping blanks inside them. A lone, unmatched or mixed quote stays, and with three double
    // quotes only the outer pair goes.
    const struct {
        QByteArray raw;
        const char16_t* expected;
    } cases[] = {
        {"", u""},
        {"  \t ", u""},
        {"  BREAK TIME!  ", u"BREAK TIME!"},
        {"\"quoted\"", u"quoted"},
        {"  \"  padded  \"  ", u"  padded  "},
        {"'single'", u"single"},
        {"\"\"", u""},
        {"\"", u"\""},
        {"\"unbalanced", u"\"unbalanced"},
        {"\"mixed'", u"\"mixed'"},
        {"\"a\"b\"", u"a\"b"},
        {"it's", u"it's"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         u"Größe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        setFile("[Settings]\nAlert=" + c.raw + "\n");
        EXPECT_EQ(read(QStringLiteral("Alert")), str(c.expected));
        // Even an empty or all-blank value counts as present.
        EXPECT_TRUE(ini_.valueExists(kSettings, QStringLiteral("Alert")));
    }
}

TEST_F(IniFileTest, ReadCutsValuesAt2047CharactersWithoutSplittingASurrogatePair) {
    const QString face = str(u"\U0001F600");
    // Reads keep at most 2047 UTF-16 units, and a cut that would split a surrogate pair drops the
    // whole pair. 2046 letters plus the two-unit face make 2048 units, so a cut at 2047 would
    // split the face and 2046 units are kept; with 2045 letters the face ends at unit 2047 and
    // stays.
    const struct {
        const char* what;
        QString value;
        QString expected;
    } cases[] = {
        {"exactly 2047", QString(2047, u'a'), QString(2047, u'a')},
        {"2048", QString(2048, u'a'), QString(2047, u'a')},
        {"5000", QString(5000, u'b'), QString(2047, u'b')},
        {"pair across the cut", QString(2046, u'a') + face, QString(2046, u'a')},
        {"pair before the cut", QString(2045, u'a') + face + u'z', QString(2045, u'a') + face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ini_.writeString(kSettings, QStringLiteral("Alert"), c.value);
        EXPECT_EQ(read(QStringLiteral("Alert")), c.expected);
        EXPECT_TRUE(fileBytes().contains("Alert=" + c.value.toUtf8() + "\n"))
            << "the file keeps the whole value";
    }
}

TEST_F(IniFileTest, LineBreaksAndNulInAWrittenValueCannotCorruptTheFile) {
    setFile("[Settings]\r\nMinutes=5\r\nAlert=old\r\nIdleMinutes=3\r\n");
    ini_.writeString(kSettings, QStringLiteral("Alert"),
                     QStringLiteral("one\r\ntwo\nthree\r[Evil]\nMinutes=1"));
    // Each CR and each LF becomes a space on its own, so CRLF gives two spaces. The [Evil] text
    // stays inside the value and cannot start a section, as the unchanged Minutes and IdleMinutes
    // show.
    EXPECT_EQ(fileBytes(),
              QByteArray("[Settings]\r\nMinutes=5\r\nAlert=one  two three [Evil] Minutes=1\r\n"
                         "IdleMinutes=3\r\n"));
    EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), 5);
    EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("IdleMinutes"), 20), 3);

    // A NUL is dropped and LF becomes a space while U+2028 is kept; the explicit length 6 is
    // needed because the literal holds a NUL.
    ini_.writeString(kSettings, QStringLiteral("Sound"), QString::fromUtf16(u"a\0b\n\u2028c", 6));
    EXPECT_TRUE(
        fileBytes().endsWith("IdleMinutes=3\r\nSound=ab " + str(u"\u2028c").toUtf8() + "\r\n"));
    EXPECT_EQ(read(QStringLiteral("Sound")), str(u"ab \u2028c"));

    // Section and key names are cleaned the same way, and the new section is added with the file's
    // CRLF ending.
    ini_.writeString(QStringLiteral("New\nSection"), QStringLiteral("A\rB"), QStringLiteral("1"));
    EXPECT_TRUE(fileBytes().endsWith("\r\n[New Section]\r\nA B=1\r\n"));
    EXPECT_EQ(ini_.readString(QStringLiteral("New Section"), QStringLiteral("A B"), QString()),
              QStringLiteral("1"));
}

// Encodes text with the given encoding and puts the given mark bytes, possibly none, in front.
QByteArray encoded(const QString& text, QStringConverter::Encoding encoding, QByteArray mark) {
    QStringEncoder encoder(encoding);
    return mark + QByteArray(encoder(text));
}

TEST_F(IniFileTest, ReadsEveryEncodingAndWritesBackInTheSameOne) {
    // written differs from text only in Minutes, so the expected file is that text in the same
    // encoding with the same mark.
    const QString text = str(u"; Größe\r\n[Settings]\r\nAlert=Größe ✓\r\nMinutes=7\r\n");
    const QString written = str(u"; Größe\r\n[Settings]\r\nAlert=Größe ✓\r\nMinutes=8\r\n");
    const struct {
        const char* what;
        QStringConverter::Encoding encoding;
        QByteArray mark;
    } cases[] = {
        {"UTF-8", QStringConverter::Utf8, {}},
        {"UTF-8 with mark", QStringConverter::Utf8, "\xEF\xBB\xBF"},
        {"UTF-16 LE", QStringConverter::Utf16LE, "\xFF\xFE"},
        {"UTF-16 BE", QStringConverter::Utf16BE, "\xFE\xFF"},
        // The first bytes alone decide: what follows a UTF-8 mark is UTF-8 text (here a
        // broken first line), however much it looks like a UTF-16 mark.
        {"UTF-8 mark, then FE FF", QStringConverter::Utf8, "\xEF\xBB\xBF\xFE\xFF"},
        {"UTF-8 mark, then FF FE", QStringConverter::Utf8, "\xEF\xBB\xBF\xFF\xFE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setFile(encoded(text, c.encoding, c.mark));
        // The encoding is taken from the first bytes: a UTF-8 mark, a UTF-16 LE or BE mark, or
        // none for UTF-8.
        EXPECT_EQ(read(QStringLiteral("Alert")), str(u"Größe ✓"));
        EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), 7);
        ini_.writeInteger(kSettings, QStringLiteral("Minutes"), 8);
        // The write encodes the whole file in its own encoding again and keeps its mark.
        EXPECT_EQ(fileBytes(), encoded(written, c.encoding, c.mark));
        // And it reads the same after the write, and after the next one.
        EXPECT_EQ(read(QStringLiteral("Alert")), str(u"Größe ✓"));
        ini_.writeInteger(kSettings, QStringLiteral("IdleMinutes"), 4);
        EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), 8);
        EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("IdleMinutes"), 3), 4);
    }
}

TEST_F(IniFileTest, LegacyCodePageLinesReadAndStayAsTheyWere) {
    // "Größe" saved in Windows-1252 by an old editor.
    const QByteArray legacy = "[Settings]\nAlert=Gr\xF6\xDF"
                              "e\nMinutes=7\n";
    setFile(legacy);
    EXPECT_EQ(read(QStringLiteral("Alert")), str(u"Größe"));
    // Lines the write leaves alone keep their original bytes, so the Windows-1252 line is not
    // turned into UTF-8.
    ini_.writeInteger(kSettings, QStringLiteral("Minutes"), 8);
    EXPECT_EQ(fileBytes(), QByteArray("[Settings]\nAlert=Gr\xF6\xDF"
                                      "e\nMinutes=8\n"));
}

// A write that would give the file the bytes it already has leaves it alone; every other write
// replaces it, which gives it a new inode.
TEST_F(IniFileTest, WritingWhatTheFileHoldsLeavesItAlone) {
    const QByteArray utf16 =
        encoded(str(u"[Settings]\r\nLeft=5\r\n"), QStringConverter::Utf16LE, "\xFF\xFE");
    const QByteArray legacy = "[Settings]\nAlert=Gr\xF6\xDF"
                              "e\nLeft=5\n";
    // The same value, the key spelt another way, UTF-16 and a legacy line all yield identical
    // bytes and leave the file alone. Blanks or quotes around an equal value count as a change,
    // because the rewritten line reads Left=5. An empty file or a new key always needs a write.
    const struct {
        const char* what;
        QByteArray start;
        QList<std::pair<QString, QString>> values;
        bool replaced;
    } cases[] = {
        {"the same value", "[Settings]\r\nLeft=5\r\nTop=6\r\n", {{u"Left"_s, u"5"_s}}, false},
        {"both the same",
         "[Settings]\nLeft=5\nTop=6\n",
         {{u"Left"_s, u"5"_s}, {u"Top"_s, u"6"_s}},
         false},
        {"the key spelt otherwise", "[settings]\nleft=5\n", {{u"Left"_s, u"5"_s}}, false},
        {"UTF-16", utf16, {{u"Left"_s, u"5"_s}}, false},
        {"a legacy code page line", legacy, {{u"Left"_s, u"5"_s}}, false},
        {"blanks around the value", "[Settings]\nLeft = 5\n", {{u"Left"_s, u"5"_s}}, true},
        {"quotes around the value", "[Settings]\nLeft=\"5\"\n", {{u"Left"_s, u"5"_s}}, true},
        {"one of two changes",
         "[Settings]\nLeft=5\nTop=6\n",
         {{u"Left"_s, u"5"_s}, {u"Top"_s, u"7"_s}},
         true},
        {"a new key", "[Settings]\nLeft=5\n", {{u"Top"_s, u"5"_s}}, true},
        {"an empty file", "", {{u"Left"_s, u"5"_s}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setFile(c.start);
        const QByteArray before = fileBytes();
        const ino_t inode = inodeOf(path());
        ini_.writeStrings(kSettings, c.values);
        // Replacing the file gives it a new inode, so an unchanged inode shows the file was not
        // rewritten.
        EXPECT_EQ(inodeOf(path()) != inode, c.replaced);
        if (!c.replaced) {
            EXPECT_EQ(fileBytes(), before);
        }
        for (const auto& [key, value] : c.values)
            EXPECT_EQ(read(key), value);
    }

    // A value written to a file that is not there yet makes the file, however empty the text.
    ASSERT_TRUE(QFile::remove(path()));
    // Even an empty value makes the file with header and key when none exists.
    ini_.writeString(kSettings, u"Alert"_s, QString());
    EXPECT_EQ(fileBytes(), QByteArray("[Settings]\nAlert=\n"));
}

TEST_F(IniFileTest, ReadIntegerAcceptsHexAndFallsBackOnJunk) {
    // Hex takes a 0x, 0X or $ prefix with digits of either case, after blanks and quotes are
    // stripped as for strings; $FFFFFFFF reads as -1, so 32 hex bits land in a signed qint32. A
    // decimal must fit qint32: 2147483647 is kept, while 2147483648 falls back to 20, as do empty
    // text, trailing letters and a bare 0x.
    const struct {
        QByteArray raw;
        qint32 expected;
    } cases[] = {
        {"30", 30},
        {"0x1E", 30},
        {"0X1e", 30},
        {"$1E", 30},
        {"  -5  ", -5},
        {"\"12\"", 12},
        {"$FFFFFFFF", -1},
        {"", 20},
        {"letters", 20},
        {"12abc", 20},
        {"0x", 20},
        {"99999999999", 20},
        {"2147483647", 2147483647},
        {"2147483648", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        setFile("[Settings]\nMinutes=" + c.raw + "\n");
        EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), c.expected);
    }
}

QByteArray binaryJunk(qsizetype size) {
    // A fixed seed makes the junk the same on every run, so a failure repeats.
    std::mt19937 random(20240607);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray junk(size, '\0');
    for (char& c : junk)
        c = static_cast<char>(byte(random));
    junk[0] = '#'; // not a byte-order mark by chance
    // A NUL every 97 bytes from index 1 makes sure the junk holds NUL bytes.
    for (qsizetype i = 1; i < size; i += 97)
        junk[i] = '\0';
    return junk;
}

TEST_F(IniFileTest, BadFilesGiveDefaultsAndStayUsable) {
    const QByteArray junk = binaryJunk(64 * 1024);
    QByteArray tenMegabytesOfComments;
    while (tenMegabytesOfComments.size() < 10 * 1024 * 1024)
        tenMegabytesOfComments += "; padding padding padding padding padding padding\n";
    const QByteArray utf16WithoutMark =
        encoded(str(u"[Settings]\r\nMinutes=5\r\n"), QStringConverter::Utf16LE, {});
    // Junk before a section does not hide it. A single 10 MB line, UTF-16 without its mark and a
    // NUL inside the number give the default. Duplicate keys take the first, 7, and duplicate
    // sections the first section, whose x is not a number, so 20.
    const struct {
        const char* what;
        QByteArray bytes;
        qint32 minutes;
    } cases[] = {
        {"binary junk", junk, 20},
        {"settings after binary junk", junk + "\n[Settings]\nMinutes=7\n", 7},
        {"10 MB in one line", QByteArray(10 * 1024 * 1024, 'x'), 20},
        {"settings after 10 MB", tenMegabytesOfComments + "[Settings]\nMinutes=7\n", 7},
        {"UTF-16 without its mark", utf16WithoutMark, 20},
        {"NUL inside the value", QByteArray("[Settings]\nMinutes=1") + '\0' + "2\n", 20},
        {"letters", "[Settings]\nMinutes=twenty\n", 20},
        {"huge number", "[Settings]\nMinutes=123456789012345678901234567890\n", 20},
        {"duplicate keys", "[Settings]\nMinutes=7\nMinutes=huge\n", 7},
        {"duplicate sections", "[Settings]\nMinutes=x\n[Settings]\nMinutes=7\n", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setFile(c.bytes);
        EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), c.minutes);
        EXPECT_EQ(read(QStringLiteral("Alert")), QStringLiteral("<default>"));

        // Writing after each bad file must still work and leave Minutes reading as before.
        ini_.writeInteger(kSettings, QStringLiteral("IdleMinutes"), 4);
        EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("IdleMinutes"), 3), 4);
        EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), c.minutes);
    }
}

TEST_F(IniFileTest, JunkAroundTheSectionIsKeptByteForByte) {
    const QByteArray junk = binaryJunk(4096);
    // Junk on both sides of the section must survive byte for byte when only the Minutes line
    // changes.
    setFile(junk + "\n[Settings]\nMinutes=7\n" + junk);
    ini_.writeInteger(kSettings, QStringLiteral("Minutes"), 8);
    EXPECT_EQ(fileBytes(), junk + "\n[Settings]\nMinutes=8\n" + junk);
}

// Returns the IniWriteError message, or "no error" when the write returned normally; other
// exception types pass through.
std::string writeErrorText(IniFile& ini) {
    try {
        ini.writeString(QStringLiteral("Settings"), QStringLiteral("Minutes"), QStringLiteral("5"));
    } catch (const IniWriteError& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFails) {
    const QString missing = dir_.filePath(QStringLiteral("missing/settings.ini"));
    IniFile ini(missing);
    EXPECT_EQ(ini.readInteger(kSettings, QStringLiteral("Minutes"), 20), 20);
    // The failed write names the path in its message and makes no folder on the way.
    EXPECT_EQ(writeErrorText(ini), "Unable to write to " + missing.toStdString());
    EXPECT_FALSE(QDir(dir_.filePath(QStringLiteral("missing"))).exists());
}

TEST_F(IniFileTest, WriteOverAFolderFailsAndLeavesItAlone) {
    // A folder sits where the file should be: reads give defaults, the write throws, and the
    // folder and its contents stay.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("settings.ini/inside")));
    EXPECT_EQ(ini_.readInteger(kSettings, QStringLiteral("Minutes"), 20), 20);
    EXPECT_EQ(writeErrorText(ini_), "Unable to write to " + path().toStdString());
    EXPECT_TRUE(QDir(path() + QStringLiteral("/inside")).exists());
}

TEST_F(IniFileTest, AFullDiskLeavesTheOldFileByteForByteAndTheWriteFails) {
    // A real file after a day of use, big enough that a new copy cannot fit anywhere once the
    // disk is full; the write is small, as when the window is moved.
    testing::FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    SCOPED_TRACE(disk.kind());
    IniFile ini(disk.filePath(QStringLiteral("settings.ini")));
    QByteArray old = "[Settings]\r\nMinutes=25\r\nIdleMinutes=4\r\nShowIdleTime=ON\r\n"
                     "Left=100\r\nTop=200\r\nSound=/home/me/";
    // The prefix is padded with s to 4000 bytes, and the .wav and CRLF that follow make 4006.
    old += QByteArray(4000 - old.size(), 's') + ".wav\r\n";
    {
        QFile file(ini.fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    // Once the disk is full, both writes below must throw, a change to an existing key and a new
    // key alike.
    disk.fill();
    EXPECT_EQ(writeErrorText(ini), "Unable to write to " + ini.fileName().toStdString());
    try {
        // Reaching the next line means the write returned normally, which counts as a failure of
        // the test.
        ini.writeInteger(kSettings, QStringLiteral("Width"), 300);
        ADD_FAILURE() << "a write on a full disk reported success";
    } catch (const IniWriteError&) {
    }
    // With room made again, the file must hold the old 4006 bytes unchanged and still read Minutes
    // as 25.
    disk.makeRoom();
    QFile file(ini.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(ini.readInteger(kSettings, QStringLiteral("Minutes"), 20), 25);
}

TEST_F(IniFileTest, APipeInTheFilesPlaceIsUnreadableAndStays) {
    // A pipe sits at the file's path. A read must give the default, valueExists false and a write
    // the usual failure, and afterwards the path must still be a pipe rather than a file.
    testing::PipeGuard pipe(path());
    ASSERT_TRUE(pipe.made());
    EXPECT_EQ(pipe.run([&] { return read(QStringLiteral("Minutes")); }),
              QStringLiteral("<default>"));
    EXPECT_FALSE(pipe.run([&] { return ini_.valueExists(kSettings, QStringLiteral("Minutes")); }));
    EXPECT_EQ(pipe.run([&] { return writeErrorText(ini_); }),
              "Unable to write to " + path().toStdString());
    EXPECT_TRUE(pipe.stillAPipe());
}

} // namespace
} // namespace tessaro
