#pragma once

#include <memory>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tessaro::platform {

// The desktop's "open": web addresses in the browser, files in their default viewer; and
// starting a program on its own, outliving us. Failures to open are the desktop's business;
// the caller never hears of them.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void openUrl(const QUrl& url) = 0;
    // Starts the program with exactly these arguments (no shell in between), detached from
    // this process. False when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder) = 0;
};

} // namespace tessaro::platform
