#pragma once

#include "platform/Shell.h"

#include <QObject>

namespace tessaro::platform {

// The shell of the running desktop: the desktop's opener (xdg-open) and a detached process.
class DesktopShell final : public Shell {
public:
    // `opener` is the program that opens an address or file the desktop's way.
    explicit DesktopShell(QString opener = QStringLiteral("xdg-open"));

    void openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override;

    // An opener that ends with a failure later than this did open something (and ran the
    // browser in its own process until the user closed it).
    static constexpr int kOpeningMs = 15000;

private:
    QString opener_;
    // The context of the openers' reports: they stop coming when this shell goes.
    QObject watching_;
};

} // namespace tessaro::platform
