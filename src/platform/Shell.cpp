#include "platform/Shell.h"

#include <QDesktopServices>

namespace tessaro::platform {

void DesktopShell::openUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace tessaro::platform
