/*
 * Checks how the time-left settings read the saved switches, segment colours, size and place from
 * a settings file, and when they write a moved or resized window back. Each case writes its lines
 * under a [Settings] section of a fresh temporary file, builds a TimeLeftSettings on it and asks
 * one question. The write tests turn the save flags on one at a time and check which keys land in
 * the file and in what order. They also check that a failing write is swallowed.
 */
#include "windows/TimeLeftSettings.h"

#include "TimeLeftTestSupport.h"

namespace tessaro {
namespace {

using testing::SettingsFile;

struct SwitchCase {
    const char* lines;
    bool expected;
};

// A value counts as blank when only spaces, a tab or a control character remain, and a missing key
// is blank too; any other text shows the row, even no.
TEST(TimeLeftSettings, IdleRowIsShownByAnyTextThatIsNotBlank) {
    const SwitchCase cases[] = {
        {"", false},
        {"ShowIdleTime=\n", false},
        {"ShowIdleTime=   \n", false},
        {"ShowIdleTime=\t\x01\n", false},
        {"ShowIdleTime=ON\n", true},
        {"ShowIdleTime=no\n", true},
        {"ShowIdleTime= x \n", true},
    };
    for (const SwitchCase& c : cases) {
        SettingsFile file;
        file.write(c.lines);
        EXPECT_EQ(TimeLeftSettings(file.ini()).idleRowShown(), c.expected) << c.lines;
    }
}

// The match is whole and case-sensitive: lower-case off and OFFLINE still want the balloon, as do
// a missing or an empty value.
TEST(TimeLeftSettings, OnlyExactlyOffSilencesTheBalloon) {
    const SwitchCase cases[] = {
        {"", true},
        {"TrayNotifications=\n", true},
        {"TrayNotifications=ON\n", true},
        {"TrayNotifications=off\n", true},
        {"TrayNotifications=OFFLINE\n", true},
        {"TrayNotifications=OFF\n", false},
    };
    for (const SwitchCase& c : cases) {
        SettingsFile file;
        file.write(c.lines);
        EXPECT_EQ(TimeLeftSettings(file.ini()).balloonWanted(), c.expected) << c.lines;
    }
}

struct ColourCase {
    const char* lines;
    QColor expected;
};

// The setting and the default text are read the same way: in a $ value the lowest byte is red, the
// next green and the next blue, so $00E5E5D5 gives (213, 229, 229) and $00FF8000 gives (0, 128,
// 255). A name such as clRed is read too. Unknown text, and a value with 7F in the top byte, fall
// back to the default.
TEST(TimeLeftSettings, SegmentColoursFallBackToTheDefaultWhenUnreadable) {
    const QColor defaultOn(213, 229, 229); // $00E5E5D5
    const ColourCase cases[] = {
        {"", defaultOn},
        {"7SegmentOn=clRed\n", QColor(255, 0, 0)},
        {"7SegmentOn=$000000FF\n", QColor(255, 0, 0)},
        {"7SegmentOn=$00FF8000\n", QColor(0, 128, 255)},
        {"7SegmentOn=bright green\n", defaultOn},
        {"7SegmentOn=$7F000000\n", defaultOn},
    };
    for (const ColourCase& c : cases) {
        SettingsFile file;
        file.write(c.lines);
        EXPECT_EQ(TimeLeftSettings(file.ini())
                      .segmentColour(QStringLiteral("7SegmentOn"), QStringLiteral("$00E5E5D5")),
                  c.expected)
            << c.lines;
    }
}

// Width and Height always give a number, falling back when the text is not one, while Left and Top
// are optional: an empty Left still reads as 0, and only the missing Top gives no value.
TEST(TimeLeftSettings, SavedSizeAndPlaceOnlyWhereTheKeyExists) {
    SettingsFile file;
    file.write("Width=300\nHeight=abc\nLeft=\n");
    const TimeLeftSettings settings(file.ini());
    EXPECT_EQ(settings.savedWidth(), 300);
    EXPECT_EQ(settings.savedHeight(), 85) << "no number gives the design size, unscaled";
    EXPECT_EQ(settings.savedLeft(), 0) << "an empty Left places the edge at 0";
    EXPECT_EQ(settings.savedTop(), std::nullopt);
}

// The rows accept 1 up to 16384 and replace anything outside that, zero and negatives included,
// with the unscaled 265 × 85.
TEST(TimeLeftSettings, SizesThatNoWindowCanHaveGiveTheDesignSize) {
    struct Case {
        const char* lines;
        int width;
        int height;
    };
    const Case cases[] = {
        {"Width=0\nHeight=0\n", 265, 85},
        {"Width=-40\nHeight=-1\n", 265, 85},
        {"Width=1\nHeight=1\n", 1, 1},
        {"Width=16384\nHeight=16384\n", 16384, 16384},
        {"Width=16385\nHeight=2000000000\n", 265, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        SettingsFile file;
        file.write(c.lines);
        const TimeLeftSettings settings(file.ini());
        EXPECT_EQ(settings.savedWidth(), c.width);
        EXPECT_EQ(settings.savedHeight(), c.height);
    }
}

// The three flags start off, so the first move and resize write nothing and the file is not even
// created. With only the Left flag on, a move writes Left alone. Once Top is on too, the file
// keeps each key where it was first written, and a resize writes Height before Width.
TEST(TimeLeftSettings, MovesAndResizesWriteByTheirFlagsInOrder) {
    SettingsFile file;
    TimeLeftSettings settings(file.ini());
    settings.recordMove({10, 20});
    settings.recordResize({300, 90});
    EXPECT_FALSE(QFile::exists(file.ini().fileName())) << "nothing is saved before start-up";

    settings.saveSizeOnResize = true;
    settings.saveLeftOnMove = true;
    settings.recordMove({10, 20});
    EXPECT_EQ(file.read(u"Left"), QStringLiteral("10"));
    EXPECT_EQ(file.read(u"Top"), QStringLiteral("<absent>"));

    settings.saveTopOnMove = true;
    settings.recordMove({-30, 40});
    settings.recordResize({300, 90});
    QFile written(file.ini().fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(),
              QByteArray("[Settings]\nLeft=-30\nTop=40\nHeight=90\nWidth=300\n"));
}

// The folder does not exist, so IniFile itself throws IniWriteError; recordMove and recordResize
// must catch that and carry on.
TEST(TimeLeftSettings, AWriteThatFailsIsNotReported) {
    IniFile unwritable(QStringLiteral("/nonexistent-folder/for/tessaro/settings.ini"));
    ASSERT_THROW(unwritable.writeInteger(QStringLiteral("Settings"), QStringLiteral("Left"), 1),
                 IniWriteError);
    TimeLeftSettings settings(unwritable);
    settings.saveSizeOnResize = settings.saveLeftOnMove = settings.saveTopOnMove = true;
    EXPECT_NO_THROW(settings.recordMove({1, 2}));
    EXPECT_NO_THROW(settings.recordResize({3, 4}));
}

} // namespace
} // namespace tessaro
