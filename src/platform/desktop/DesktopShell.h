#pragma once

#include "platform/Shell.h"

namespace tessaro::platform {

// The shell of the running desktop: Qt's desktop services and a detached process.
class DesktopShell final : public Shell {
public:
    void openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override;
};

} // namespace tessaro::platform
