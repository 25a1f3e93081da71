#pragma once

#include <functional>
#include <QIcon>

namespace tessaro {

// An icon whose pixmaps are made by `make` the first time anything asks the icon for a size, a
// pixmap or a picture; from then on it answers exactly as the icon `make` returned. Copies share
// that one making; `make` must give an icon that holds pixmaps. Start-up hands icons to the tray
// and the menu long before a panel asks to see them; drawing every size of every image there held
// up the first window.
QIcon iconOnFirstUse(std::function<QIcon()> make);

} // namespace tessaro
