#pragma once

#include <optional>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

namespace tessaro::platform {

// One of the program's windows as sway's tree (get_tree) describes it.
struct SwayWindow {
    qint64 containerId = 0;
    // The whole frame, title bar and borders included, in sway's layout coordinates, which are
    // XWayland's screen coordinates as well.
    QRect frame;
    // What the frame adds around the window's own content.
    QMargins margins;
    // The area the window's workspace leaves to windows (its output without the bars), and the
    // output's whole area.
    QRect workArea;
    QRect output;
    bool focused = false;
    bool floating = false;
};

// The window that XWayland shows for the X window `x11Window` of process `pid`; nullopt while sway
// has not taken it on.
std::optional<SwayWindow> findXwaylandWindow(const QJsonObject& tree, qint64 pid,
                                             quint32 x11Window);

// Every window of process `pid`, native or through XWayland, in the tree's order.
QList<SwayWindow> windowsOfProcess(const QJsonObject& tree, qint64 pid);

// The one window of `now` whose container is not among `before`; nullopt when there is none, or
// more than one and so no telling which is which.
std::optional<qint64> newWindow(const QList<qint64>& before, const QList<SwayWindow>& now);

// Whether the window that has the focus is shown full screen, by itself or as part of a
// container that is (fullscreen_mode 1 on its output, 2 across all of them).
bool focusedWindowIsFullScreen(const QJsonObject& tree);

// The area the focused workspace leaves to windows, from the reply to get_workspaces.
std::optional<QRect> focusedWorkspaceArea(const QJsonArray& workspaces);

// The commands the program sends. They are made of numbers only: windows are named by their
// container or their process, never by a title or anything else another program could choose.
QByteArray moveFrameCommand(qint64 containerId, QPoint topLeft);
QByteArray focusCommand(qint64 containerId);
// New windows of the process map without taking the keyboard focus.
QByteArray noFocusCommand(qint64 pid);

// Whether the reply to run_command reports every command carried out.
bool commandsSucceeded(const QByteArray& reply);

} // namespace tessaro::platform
