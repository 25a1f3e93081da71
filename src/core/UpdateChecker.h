#pragma once

#include <functional>
#include <memory>
#include <QString>

namespace tessaro {

// What one run of the update check leaves for the main controller.
struct CheckResults {
    bool succeeded = false;
    bool newVersionAvailable = false;
    int showUpdate = 1;
    QString serverVersion;
    QString downloadUrl;
    int howMany = 0;
    // The check's state could be read and written, so the user's switch can be kept: true also
    // when the server gave no usable reply.
    bool switchUsable = false;
};

// The once-per-run update check, done away from the user-interface thread. The main controller
// starts it, polls isDone(), and only then reads the results or writes the user's switch.
class UpdateChecker {
public:
    virtual ~UpdateChecker() = default;
    virtual void start() = 0;
    virtual bool isDone() const = 0;
    virtual CheckResults results() const = 0;
    // Stores the "Update Notifications" switch; it takes effect at the next start.
    virtual void setShowUpdate(bool on) = 0;
};

// Values fixed at start-up that the check sends.
struct UpdateCheckInputs {
    QString titleText;
    QString shortVersion;
};

using UpdateCheckerFactory = std::function<std::unique_ptr<UpdateChecker>(UpdateCheckInputs)>;

} // namespace tessaro
