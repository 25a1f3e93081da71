#pragma once

namespace tessaro::platform {

// Whether a panel on this desktop shows tray icons: a StatusNotifierItem host registered with
// the session bus's watcher, or an XEmbed tray on the X screen. Asked here rather than of the
// toolkit, which decides once, at its first question, which kind of tray icon it makes and never
// looks again; so its icon is made only once a tray is there, and goes to the kind of tray that
// came, also when the panel starts after the program.
bool systemTrayPresent();

} // namespace tessaro::platform
