#pragma once

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tessaro::platform {

// The desktop's "open": web addresses in the browser, files in their default viewer; and
// starting a program on its own, outliving us.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens in the background; an address that nothing on the desktop could open is reported
    // to the handler given to whenUnopened, a moment later.
    virtual void openUrl(const QUrl& url) = 0;
    // Starts the program with exactly these arguments (no shell in between), detached from
    // this process. False when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder) = 0;

    void whenUnopened(std::function<void(const QUrl&)> handler) { unopened_ = std::move(handler); }

protected:
    void reportUnopened(const QUrl& url) const {
        if (unopened_)
            unopened_(url);
    }

private:
    std::function<void(const QUrl&)> unopened_;
};

} // namespace tessaro::platform
