// What the program reads from sway's tree, from a tree sway 1.7 gave for a session with a tiled X
// terminal and the program's time-left window floating through XWayland.
#include "platform/SwayTree.h"

#include "platform/SwayIpc.h"

#include <gtest/gtest.h>
#include <QJsonDocument>

namespace tessaro::platform {
namespace {

// Trimmed to what the program reads; the numbers are sway's own.
constexpr char kTree[] = R"({
  "id": 1, "type": "root", "rect": {"x": 0, "y": 0, "width": 1280, "height": 720},
  "nodes": [
    {"id": 2147483647, "type": "output", "name": "__i3",
     "rect": {"x": 0, "y": 0, "width": 1280, "height": 720},
     "nodes": [{"id": 2147483646, "type": "workspace", "name": "__i3_scratch",
                "rect": {"x": 0, "y": 0, "width": 1280, "height": 720},
                "nodes": [], "floating_nodes": []}]},
    {"id": 3, "type": "output", "name": "HEADLESS-1",
     "rect": {"x": 0, "y": 0, "width": 1280, "height": 720},
     "nodes": [
       {"id": 4, "type": "workspace", "name": "1",
        "rect": {"x": 0, "y": 0, "width": 1280, "height": 696},
        "nodes": [
          {"id": 5, "type": "con", "name": "typing-target", "pid": 23078, "window": 4194316,
           "shell": "xwayland", "focused": true,
           "rect": {"x": 0, "y": 25, "width": 1280, "height": 671},
           "deco_rect": {"x": 0, "y": 0, "width": 1280, "height": 25},
           "window_rect": {"x": 2, "y": 0, "width": 1276, "height": 669},
           "nodes": [], "floating_nodes": []}],
        "floating_nodes": [
          {"id": 6, "type": "floating_con", "name": "Tessaro", "pid": 21401, "window": 6291462,
           "shell": "xwayland", "focused": false,
           "rect": {"x": 505, "y": 317, "width": 269, "height": 87},
           "deco_rect": {"x": 505, "y": 292, "width": 269, "height": 25},
           "window_rect": {"x": 2, "y": 0, "width": 265, "height": 85},
           "nodes": [], "floating_nodes": []},
          {"id": 7, "type": "floating_con", "name": "Tessaro", "pid": 21401, "window": null,
           "app_id": "example.quelima.Tessaro", "shell": "xdg_shell", "focused": false,
           "rect": {"x": 100, "y": 100, "width": 265, "height": 85},
           "deco_rect": {"x": 0, "y": 0, "width": 0, "height": 0},
           "window_rect": {"x": 0, "y": 0, "width": 265, "height": 85},
           "nodes": [], "floating_nodes": []}]}]}]})";

QJsonObject tree() {
    return QJsonDocument::fromJson(kTree).object();
}

TEST(SwayTree, FindsTheXwaylandWindowWithItsWholeFrameAndWhatItIsOn) {
    const std::optional<SwayWindow> window = findXwaylandWindow(tree(), 21401, 6291462);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->containerId, 6);
    // The title bar sits above "rect": the frame starts 25 pixels higher.
    EXPECT_EQ(window->frame, QRect(505, 292, 269, 112));
    EXPECT_EQ(window->margins, QMargins(2, 25, 2, 2));
    EXPECT_EQ(window->frame.marginsRemoved(window->margins), QRect(507, 317, 265, 85));
    EXPECT_EQ(window->workArea, QRect(0, 0, 1280, 696));
    EXPECT_EQ(window->output, QRect(0, 0, 1280, 720));
    EXPECT_TRUE(window->floating);
    EXPECT_FALSE(window->focused);

    const std::optional<SwayWindow> terminal = findXwaylandWindow(tree(), 23078, 4194316);
    ASSERT_TRUE(terminal);
    EXPECT_TRUE(terminal->focused);
    EXPECT_FALSE(terminal->floating);
    EXPECT_EQ(terminal->frame, QRect(0, 0, 1280, 696));
}

TEST(SwayTree, AWindowIsOursOnlyWithOurProcessAndOurXWindow) {
    // X window ids are XWayland's, shared by every X client: another process's window of the
    // same id is not ours, nor is a native window of ours, nor anything in an empty tree.
    EXPECT_FALSE(findXwaylandWindow(tree(), 99999, 6291462));
    EXPECT_FALSE(findXwaylandWindow(tree(), 21401, 4194316));
    EXPECT_FALSE(findXwaylandWindow(tree(), 21401, 0));
    EXPECT_FALSE(findXwaylandWindow(QJsonObject(), 21401, 6291462));
}

TEST(SwayTree, ListsEveryWindowOfAProcess) {
    QList<qint64> ids;
    for (const SwayWindow& window : windowsOfProcess(tree(), 21401))
        ids << window.containerId;
    EXPECT_EQ(ids, (QList<qint64>{6, 7}));
    EXPECT_TRUE(windowsOfProcess(tree(), 1).isEmpty());
}

TEST(SwayTree, TheNewWindowIsTheOneContainerNotThereBefore) {
    const QList<SwayWindow> now = windowsOfProcess(tree(), 21401); // containers 6 and 7
    const struct {
        const char* what;
        QList<qint64> before;
        std::optional<qint64> expected;
    } cases[] = {
        {"one new", {6}, 7},
        {"the other one new", {7}, 6},
        {"nothing new yet", {6, 7}, std::nullopt},
        {"two new: no telling which", {}, std::nullopt},
        {"one gone, none new", {5, 6, 7}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(newWindow(c.before, now), c.expected) << c.what;
}

TEST(SwayTree, TheFocusedWorkspaceGivesTheWorkArea) {
    const QJsonArray workspaces = QJsonDocument::fromJson(R"([
        {"name": "1", "focused": false, "rect": {"x": 0, "y": 0, "width": 1280, "height": 720}},
        {"name": "2", "focused": true, "rect": {"x": 1280, "y": 30, "width": 1920, "height": 1050}}
    ])")
                                      .array();
    EXPECT_EQ(focusedWorkspaceArea(workspaces), QRect(1280, 30, 1920, 1050));
    EXPECT_FALSE(focusedWorkspaceArea(QJsonArray()));
}

TEST(SwayCommands, NameTheWindowByNumbersOnly) {
    EXPECT_EQ(moveFrameCommand(6, QPoint(100, 200)), "[con_id=6] move absolute position 100 200");
    EXPECT_EQ(moveFrameCommand(12, QPoint(-1920, -5)),
              "[con_id=12] move absolute position -1920 -5");
    EXPECT_EQ(focusCommand(7), "[con_id=7] focus");
    EXPECT_EQ(noFocusCommand(4242), "no_focus [pid=4242]");
}

TEST(SwayCommands, SucceedOnlyWhenEveryCommandDid) {
    const struct {
        QByteArray reply;
        bool succeeded;
    } cases[] = {
        {R"([{"success": true}])", true},
        {R"([{"success": true}, {"success": true}])", true},
        {R"([{"success": true}, {"success": false, "error": "No matching node."}])", false},
        {R"([{"success": false, "parse_error": true, "error": "Unknown command"}])", false},
        {"[]", false},
        {"", false},
        {"not json", false},
    };
    for (const auto& [reply, succeeded] : cases)
        EXPECT_EQ(commandsSucceeded(reply), succeeded) << reply.constData();
}

TEST(SwayMessages, CarryMagicLengthAndTypeBeforeThePayload) {
    const QByteArray message = encodeSwayMessage(SwayMessage::runCommand, "focus");
    ASSERT_EQ(message.size(), kSwayHeaderSize + 5);
    EXPECT_TRUE(message.startsWith("i3-ipc"));
    EXPECT_TRUE(message.endsWith("focus"));
    const std::optional<SwayHeader> header = decodeSwayHeader(message);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->length, 5u);
    EXPECT_EQ(header->type, 0u);

    const std::optional<SwayHeader> tree =
        decodeSwayHeader(encodeSwayMessage(SwayMessage::getTree, {}));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->length, 0u);
    EXPECT_EQ(tree->type, 4u);
}

TEST(SwayMessages, AHeaderThatIsShortOrWithoutMagicIsNone) {
    const QByteArray whole = encodeSwayMessage(SwayMessage::getVersion, "{}");
    EXPECT_FALSE(decodeSwayHeader(whole.left(kSwayHeaderSize - 1)));
    EXPECT_FALSE(decodeSwayHeader(QByteArray("i3-ipX") + whole.mid(6)));
    EXPECT_FALSE(decodeSwayHeader({}));
}

} // namespace
} // namespace tessaro::platform
