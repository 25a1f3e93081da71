/*
 * Table-driven checks of chooseInputBackend and crossChecksWithXWayland over sets of desktop
 * facilities. Without a Wayland connection the choice is X11 whatever else is present. With one,
 * the tables prefer ext-idle-notify, then org_kde_kwin_idle, then the Mutter idle monitor, and
 * fall back to alwaysActive. The second table checks the chosen backend against XWayland only when
 * an X display exists, the backend is not alwaysActive, and ext-idle-notify's input idle
 * notification is absent.
 */
#include "platform/desktop/InputBackendChoice.h"

#include <gtest/gtest.h>

namespace tessaro::platform {
namespace {

// `session` only labels failure messages. The facilities alone decide the expected backend.
struct ChoiceCase {
    const char* session;
    InputFacilities facilities;
    InputBackend expected;
};

class InputBackendChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(InputBackendChoiceTest, PicksTheBackEndThatSeesTheUser) {
    // On failure, prints the backend that was actually chosen by name next to the session label.
    EXPECT_EQ(chooseInputBackend(GetParam().facilities), GetParam().expected)
        << GetParam().session << ": got "
        << inputBackendName(chooseInputBackend(GetParam().facilities));
}

// Fields: Wayland connected, ext-idle-notify, org_kde_kwin_idle, Mutter idle monitor.
INSTANTIATE_TEST_SUITE_P(
    Sessions, InputBackendChoiceTest,
    ::testing::Values(
        ChoiceCase{"X11 alone", {false, false, false, false}, InputBackend::x11},
        // A stale WAYLAND_DISPLAY (nothing answers) and a bus that happens to carry GNOME's
        // monitor: still an X11 session.
        ChoiceCase{"X11, Wayland not answering", {false, true, true, true}, InputBackend::x11},
        ChoiceCase{
            "KWin 5.27 (both protocols)", {true, true, true, false}, InputBackend::extIdleNotify},
        ChoiceCase{"sway 1.8", {true, true, false, false}, InputBackend::extIdleNotify},
        ChoiceCase{"sway 1.7", {true, false, true, false}, InputBackend::kdeIdle},
        ChoiceCase{"GNOME", {true, false, false, true}, InputBackend::mutterIdleMonitor},
        ChoiceCase{"a compositor protocol before the bus",
                   {true, false, true, true},
                   InputBackend::kdeIdle},
        ChoiceCase{"Weston (nothing)", {true, false, false, false}, InputBackend::alwaysActive}));

// Same shape as ChoiceCase. `expected` says whether the chosen backend should be cross-checked
// against XWayland.
struct CrossCheckCase {
    const char* session;
    InputFacilities facilities;
    bool expected;
};

class CrossCheckChoiceTest : public ::testing::TestWithParam<CrossCheckCase> {};

TEST_P(CrossCheckChoiceTest, ChecksAnInhibitableBackEndAgainstXWaylandWhereThereIsOne) {
    const InputFacilities& facilities = GetParam().facilities;
    // The cross-check is asked about the backend chooseInputBackend picks for the same facilities.
    // A change in the choice therefore shows up in this table as well.
    EXPECT_EQ(crossChecksWithXWayland(chooseInputBackend(facilities), facilities),
              GetParam().expected)
        << GetParam().session;
}

// Fields: Wayland connected, ext-idle-notify, org_kde_kwin_idle, Mutter idle monitor,
// ext-idle-notify's input idle notification, an X display.
INSTANTIATE_TEST_SUITE_P(
    Sessions, CrossCheckChoiceTest,
    ::testing::Values(
        CrossCheckCase{"sway 1.7 with XWayland", {true, false, true, false, false, true}, true},
        CrossCheckCase{"sway 1.7 alone", {true, false, true, false, false, false}, false},
        CrossCheckCase{"KWin 5.27 with XWayland", {true, true, true, false, false, true}, true},
        CrossCheckCase{
            "input idle notification with XWayland", {true, true, false, false, true, true}, false},
        CrossCheckCase{"GNOME with XWayland", {true, false, false, true, false, true}, true},
        CrossCheckCase{"Weston with XWayland", {true, false, false, false, false, true}, false},
        CrossCheckCase{"X11 alone", {false, false, false, false, false, true}, false}));

} // namespace
} // namespace tessaro::platform
