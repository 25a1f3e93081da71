#include "windows/PopupGuard.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <QObject>

namespace tessaro {
namespace {

class PopupGuardTest : public ::testing::Test {
protected:
    // Presses `button` for `menu` at `at`; an opened menu stays open for `openFor` milliseconds.
    // Returns whether the menu opened.
    bool press(const QObject* button, const QObject* popup, std::uint32_t at,
               std::uint32_t openFor = 0) {
        now = at;
        bool opened = false;
        guard.showMenuBelowButton(button, popup, [&] {
            opened = true;
            now += openFor;
        });
        return opened;
    }

    std::uint32_t now = 0;
    PopupGuard guard{[this] { return now; }};
    QObject info;
    QObject other;
    QObject menu;
    QObject otherMenu;
};

TEST_F(PopupGuardTest, APressRightAfterTheMenuClosedIsSwallowedOnceThenTheMenuOpens) {
    // The menu stays open for two seconds; the guard counts from when it closed.
    ASSERT_TRUE(press(&info, &menu, 1000, 2000));
    EXPECT_EQ(guard.lastPopupTick, 3000u);
    EXPECT_FALSE(press(&info, &menu, 3030));
    EXPECT_EQ(guard.lastPopupButton, nullptr);
    EXPECT_EQ(guard.lastPopupMenu, nullptr);
    EXPECT_TRUE(press(&info, &menu, 3040));
}

TEST_F(PopupGuardTest, OnlyLessThan100MillisecondsAfterClosingKeepsTheMenuShut) {
    const struct {
        std::uint32_t after;
        bool opens;
    } cases[] = {{0, false}, {99, false}, {100, true}, {101, true}, {60000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        ASSERT_TRUE(press(&info, &menu, 500'000));
        EXPECT_EQ(press(&info, &menu, 500'000 + c.after), c.opens);
        // Start the next case from a clean slate.
        guard.lastPopupButton = nullptr;
    }
}

TEST_F(PopupGuardTest, AnotherButtonOrMenuOpensAtOnce) {
    const struct {
        const char* name;
        const QObject* button;
        const QObject* menu;
    } cases[] = {{"other button", &other, &menu}, {"other menu", &info, &otherMenu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(press(&info, &menu, 20'000));
        EXPECT_TRUE(press(c.button, c.menu, 20'010));
        EXPECT_EQ(guard.lastPopupButton, c.button);
        EXPECT_EQ(guard.lastPopupMenu, c.menu);
    }
}

TEST_F(PopupGuardTest, TheCounterWrappingAroundNeitherUnguardsNorBlocksTheMenu) {
    const struct {
        std::uint32_t closedAt;
        std::uint32_t pressedAt;
        bool opens;
    } cases[] = {
        {0xFFFF'FFF0u, 0x0000'0010u, false}, // 32 ms later, across the wrap
        {0xFFFF'FFC0u, 0x0000'0030u, true},  // 112 ms later
        {0x0000'0010u, 0xFFFF'FFF0u, true},  // "earlier" reads as almost 50 days later
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closedAt);
        ASSERT_TRUE(press(&info, &menu, c.closedAt));
        EXPECT_EQ(press(&info, &menu, c.pressedAt), c.opens);
        guard.lastPopupButton = nullptr;
    }
}

} // namespace
} // namespace tessaro
