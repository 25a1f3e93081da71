#include "platform/SwayTree.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace tessaro::platform {

namespace {

QRect rectOf(const QJsonValue& value) {
    const QJsonObject r = value.toObject();
    return QRect(r.value(u"x").toInt(), r.value(u"y").toInt(), r.value(u"width").toInt(),
                 r.value(u"height").toInt());
}

SwayWindow describe(const QJsonObject& node, const QRect& workArea, const QRect& output) {
    // "rect" leaves the title bar out (it is "deco_rect", above it); "window_rect" is the
    // content, relative to "rect".
    const QRect rect = rectOf(node.value(u"rect"));
    const QRect content = rectOf(node.value(u"window_rect"));
    const int title = rectOf(node.value(u"deco_rect")).height();
    SwayWindow window;
    window.containerId = node.value(u"id").toInteger();
    window.frame = QRect(rect.x(), rect.y() - title, rect.width(), rect.height() + title);
    window.margins =
        QMargins(content.x(), title + content.y(), rect.width() - content.x() - content.width(),
                 rect.height() - content.y() - content.height());
    window.workArea = workArea;
    window.output = output;
    window.focused = node.value(u"focused").toBool();
    window.floating = node.value(u"type").toString() == u"floating_con";
    return window;
}

// Calls visit(node, window) for every container that holds a window, with what it is on.
template <typename Visit>
void visitWindows(const QJsonObject& node, QRect workArea, QRect output, const Visit& visit) {
    const QString type = node.value(u"type").toString();
    if (type == u"output")
        output = rectOf(node.value(u"rect"));
    else if (type == u"workspace")
        workArea = rectOf(node.value(u"rect"));
    else if (node.contains(u"pid"))
        visit(node, describe(node, workArea, output));
    for (const char16_t* children : {u"nodes", u"floating_nodes"}) {
        const QJsonArray list = node.value(children).toArray();
        for (const QJsonValue& child : list)
            visitWindows(child.toObject(), workArea, output, visit);
    }
}

} // namespace

std::optional<SwayWindow> findXwaylandWindow(const QJsonObject& tree, qint64 pid,
                                             quint32 x11Window) {
    std::optional<SwayWindow> found;
    visitWindows(tree, QRect(), QRect(), [&](const QJsonObject& node, const SwayWindow& window) {
        if (!found && node.value(u"shell").toString() == u"xwayland" &&
            node.value(u"pid").toInteger() == pid &&
            node.value(u"window").toInteger() == qint64(x11Window))
            found = window;
    });
    return found;
}

QList<SwayWindow> windowsOfProcess(const QJsonObject& tree, qint64 pid) {
    QList<SwayWindow> windows;
    visitWindows(tree, QRect(), QRect(), [&](const QJsonObject& node, const SwayWindow& window) {
        if (node.value(u"pid").toInteger() == pid)
            windows << window;
    });
    return windows;
}

std::optional<qint64> newWindow(const QList<qint64>& before, const QList<SwayWindow>& now) {
    std::optional<qint64> found;
    for (const SwayWindow& window : now) {
        if (before.contains(window.containerId))
            continue;
        if (found)
            return std::nullopt;
        found = window.containerId;
    }
    return found;
}

namespace {

// Whether `node` is or holds the focused node, and whether that path runs through a container
// shown full screen.
struct FocusPath {
    bool holdsFocus = false;
    bool fullScreen = false;
};

FocusPath followFocus(const QJsonObject& node) {
    // Sway gives every workspace fullscreen_mode 1 (it fills its output); only windows and the
    // containers that group them are full screen when the user makes them so.
    const QString type = node.value(u"type").toString();
    const bool fullScreen =
        (type == u"con" || type == u"floating_con") && node.value(u"fullscreen_mode").toInt() != 0;
    if (node.value(u"focused").toBool())
        return {true, fullScreen};
    for (const char16_t* children : {u"nodes", u"floating_nodes"}) {
        const QJsonArray list = node.value(children).toArray();
        for (const QJsonValue& child : list) {
            const FocusPath below = followFocus(child.toObject());
            if (below.holdsFocus)
                return {true, fullScreen || below.fullScreen};
        }
    }
    return {};
}

} // namespace

bool focusedWindowIsFullScreen(const QJsonObject& tree) {
    return followFocus(tree).fullScreen;
}

std::optional<QRect> focusedWorkspaceArea(const QJsonArray& workspaces) {
    for (const QJsonValue& workspace : workspaces) {
        if (workspace.toObject().value(u"focused").toBool())
            return rectOf(workspace.toObject().value(u"rect"));
    }
    return std::nullopt;
}

QByteArray moveFrameCommand(qint64 containerId, QPoint topLeft) {
    return "[con_id=" + QByteArray::number(containerId) + "] move absolute position " +
           QByteArray::number(topLeft.x()) + ' ' + QByteArray::number(topLeft.y());
}

QByteArray focusCommand(qint64 containerId) {
    return "[con_id=" + QByteArray::number(containerId) + "] focus";
}

QByteArray noFocusCommand(qint64 pid) {
    return "no_focus [pid=" + QByteArray::number(pid) + ']';
}

bool commandsSucceeded(const QByteArray& reply) {
    const QJsonArray results = QJsonDocument::fromJson(reply).array();
    if (results.isEmpty())
        return false;
    for (const QJsonValue& result : results) {
        if (!result.toObject().value(u"success").toBool())
            return false;
    }
    return true;
}

} // namespace tessaro::platform
