#include "controls/SevenSegmentLabel.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>

namespace tessaro {
namespace {

TEST(SevenSegmentLabel, StartsWithTheDocumentedLook) {
    QWidget parent;
    TZof7SegmentLabel label(&parent);
    EXPECT_EQ(label.DigitCount(), 10);
    EXPECT_EQ(label.Space(), 4);
    EXPECT_EQ(label.Thickness(), 3);
    EXPECT_EQ(label.ColorOff(), QColor(58, 67, 73));
    EXPECT_EQ(label.ColorOn(), QColor(213, 229, 229));
    EXPECT_EQ(label.SegmentShape(), TZof7SegmentShape::ssEdge);
    EXPECT_EQ(label.Text(), QStringLiteral("1234567890"));
    EXPECT_FALSE(label.Transparent());
    EXPECT_FALSE(label.AllOff());
    EXPECT_FALSE(label.ShowClockDigits());
    EXPECT_TRUE(label.ParentColor());
    EXPECT_EQ(label.size(), QSize(297, 41));
    EXPECT_TRUE(label.Redraw());
    EXPECT_TRUE(label.RecalcDigits());
    EXPECT_EQ(label.Scroll().Direction(), TZof7SegmentLabelScrollDirection::sdLeft);
    EXPECT_FALSE(label.Scroll().Active());
    EXPECT_EQ(label.Scroll().Interval(), 500u);

    // Drawn on the parent's surface: showing it must not give it a window of its own.
    parent.show();
    EXPECT_EQ(label.internalWinId(), WId(0));
    EXPECT_FALSE(label.testAttribute(Qt::WA_NativeWindow));
}

TEST(SevenSegmentLabel, SettersClampAfterComparing) {
    QWidget window;
    TZof7SegmentLabel label(&window);
    window.show();
    label.SetDigitCount(0);
    EXPECT_EQ(label.DigitCount(), 1);
    label.SetDigitCount(-7);
    EXPECT_EQ(label.DigitCount(), 1);
    label.SetSpace(0);
    EXPECT_EQ(label.Space(), 1);
    label.SetThickness(1);
    EXPECT_EQ(label.Thickness(), 2);
    label.SetThickness(-3);
    EXPECT_EQ(label.Thickness(), 2);

    // The comparison sees the value before clamping, so 0 differs from the stored 1.
    label.grab();
    ASSERT_FALSE(label.Redraw());
    label.SetDigitCount(0);
    EXPECT_TRUE(label.Redraw());
    EXPECT_TRUE(label.RecalcDigits());
}

struct SetterCase {
    const char* name;
    std::function<void(TZof7SegmentLabel&)> setSame;
    std::function<void(TZof7SegmentLabel&)> setOther;
    bool geometryStale;
};

TEST(SevenSegmentLabel, OnlyARealChangeRepaintsAndOnlyShapeChangesRecalculate) {
    using L = TZof7SegmentLabel;
    const SetterCase cases[] = {
        {"DigitCount", [](L& l) { l.SetDigitCount(10); }, [](L& l) { l.SetDigitCount(6); }, true},
        {"Space", [](L& l) { l.SetSpace(4); }, [](L& l) { l.SetSpace(2); }, true},
        {"Thickness", [](L& l) { l.SetThickness(3); }, [](L& l) { l.SetThickness(4); }, true},
        {"SegmentShape", [](L& l) { l.SetSegmentShape(TZof7SegmentShape::ssEdge); },
         [](L& l) { l.SetSegmentShape(TZof7SegmentShape::ssRectangle); }, true},
        {"Text", [](L& l) { l.SetText(QStringLiteral("1234567890")); },
         [](L& l) { l.SetText(QStringLiteral("019:59")); }, true},
        {"ColorOff", [](L& l) { l.SetColorOff(QColor(58, 67, 73)); },
         [](L& l) { l.SetColorOff(Qt::black); }, false},
        {"ColorOn", [](L& l) { l.SetColorOn(QColor(213, 229, 229)); },
         [](L& l) { l.SetColorOn(Qt::white); }, false},
        {"Transparent", [](L& l) { l.SetTransparent(false); }, [](L& l) { l.SetTransparent(true); },
         false},
        {"AllOff", [](L& l) { l.SetAllOff(false); }, [](L& l) { l.SetAllOff(true); }, false},
        {"ShowClockDigits", [](L& l) { l.SetShowClockDigits(false); },
         [](L& l) { l.SetShowClockDigits(true); }, false},
        {"Color", [](L& l) { l.SetColor(l.Color()); }, [](L& l) { l.SetColor(Qt::magenta); },
         false},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Shown, as in the program: grabbing a never-shown widget sends it a resize each time.
        QWidget window;
        TZof7SegmentLabel label(&window);
        window.show();
        label.grab();
        ASSERT_EQ(label.BufferRebuilds(), 1);

        c.setSame(label);
        EXPECT_FALSE(label.Redraw());
        EXPECT_FALSE(label.RecalcDigits());
        label.grab();
        EXPECT_EQ(label.BufferRebuilds(), 1);
        EXPECT_EQ(label.GeometryRecalcs(), 1);

        c.setOther(label);
        EXPECT_TRUE(label.Redraw());
        EXPECT_EQ(label.RecalcDigits(), c.geometryStale);
        label.grab();
        EXPECT_EQ(label.BufferRebuilds(), 2);
        EXPECT_EQ(label.GeometryRecalcs(), c.geometryStale ? 2 : 1);
    }
}

TEST(SevenSegmentLabel, TextIsComparedWithLetterCase) {
    TZof7SegmentLabel label;
    label.SetText(QStringLiteral("abc"));
    label.grab();
    label.SetText(QStringLiteral("ABC"));
    EXPECT_TRUE(label.Redraw());
    EXPECT_EQ(label.Text(), QStringLiteral("ABC"));
}

TEST(SevenSegmentLabel, AChangeSchedulesAPaintOfItsOwn) {
    QWidget window;
    window.resize(320, 60);
    TZof7SegmentLabel label(&window);
    window.show();
    QApplication::processEvents();
    const int shown = label.BufferRebuilds();
    ASSERT_GE(shown, 1);

    label.SetText(QStringLiteral("019:59"));
    QApplication::processEvents();
    EXPECT_EQ(label.BufferRebuilds(), shown + 1);

    // The same text a second later costs nothing.
    label.SetText(QStringLiteral("019:59"));
    QApplication::processEvents();
    EXPECT_EQ(label.BufferRebuilds(), shown + 1);
}

TEST(SevenSegmentLabel, BackgroundChangesRepaintWhetherOwnOrInherited) {
    QWidget parent;
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, Qt::red);
    parent.setPalette(red);
    TZof7SegmentLabel label(&parent);
    EXPECT_EQ(label.Color(), QColor(Qt::red));
    label.grab();
    ASSERT_FALSE(label.Redraw());

    QPalette blue = parent.palette();
    blue.setColor(QPalette::Window, Qt::blue);
    parent.setPalette(blue);
    EXPECT_TRUE(label.Redraw());
    EXPECT_FALSE(label.RecalcDigits());
    EXPECT_EQ(label.grab().toImage().pixelColor(27, 20), QColor(Qt::blue));

    label.SetColor(Qt::green);
    EXPECT_TRUE(label.Redraw());
    EXPECT_FALSE(label.ParentColor());
    EXPECT_EQ(label.grab().toImage().pixelColor(27, 20), QColor(Qt::green));

    // An own colour is kept when the parent's changes, until the parent's is taken again.
    QPalette yellow = parent.palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    parent.setPalette(yellow);
    EXPECT_EQ(label.Color(), QColor(Qt::green));
    label.SetParentColor(true);
    EXPECT_TRUE(label.ParentColor());
    EXPECT_EQ(label.Color(), QColor(Qt::yellow));
    EXPECT_EQ(label.grab().toImage().pixelColor(27, 20), QColor(Qt::yellow));
}

TEST(SevenSegmentLabel, SettingTheParentColourOffKeepsTheColourShown) {
    QWidget parent;
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, Qt::red);
    red.setColor(QPalette::WindowText, Qt::white);
    TZof7SegmentLabel label(&parent);
    QPalette own = label.palette();
    own.setColor(QPalette::WindowText, Qt::cyan);
    label.setPalette(own);
    parent.setPalette(red);

    label.SetParentColor(false);
    parent.setPalette(QPalette(Qt::blue));
    EXPECT_EQ(label.Color(), QColor(Qt::red));

    // Taking the parent's background again leaves other roles set on the read-out alone.
    label.SetParentColor(true);
    EXPECT_EQ(label.Color(), label.parentWidget()->palette().color(QPalette::Window));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::cyan));
}

TEST(SevenSegmentLabel, ScreenReadersGetTheShownText) {
    TZof7SegmentLabel label;
    label.SetText(QStringLiteral("019:59"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("019:59"));
    label.MoveLeft(true);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("19:590"));
}

} // namespace
} // namespace tessaro
