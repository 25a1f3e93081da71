#pragma once

#include <memory>
#include <QUrl>

namespace tessaro::platform {

// The desktop's "open": web addresses in the browser, files in their default viewer.
// Failures are the desktop's business; the caller never hears of them.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void openUrl(const QUrl& url) = 0;
};

class DesktopShell final : public Shell {
public:
    void openUrl(const QUrl& url) override;
};

} // namespace tessaro::platform
