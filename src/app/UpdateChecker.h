#pragma once

#include <functional>
#include <memory>
#include <QDialog>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace tessaro {

// What one run of the update check leaves for the main form.
struct CheckResults {
    bool succeeded = false;
    bool newVersionAvailable = false;
    int showUpdate = 1;
    QString serverVersion;
    QString downloadUrl;
    int howMany = 0;
};

// The once-per-run update check, done away from the user-interface thread. The main form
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

// What the update notice shows and where its link leads.
struct UpdateNoticeServices {
    QString productName;
    QString serverVersion;
    // Only a web address, or empty for the maker's web site.
    QString downloadUrl;
    // The maker's web site: host, optionally with a port.
    QString webHost;
    std::function<QString(const QString&)> translate;
    std::function<void(const QUrl&)> openUrl;
};

// Builds the update notice, which shows itself; the online library supplies it.
using UpdateNoticeFactory = std::function<std::unique_ptr<QWidget>(UpdateNoticeServices)>;

// What the feedback window sends and how it speaks.
struct FeedbackInputs {
    QString productName;
    QString titleText;
    QString shortVersion;
    std::function<QString(const QString&)> translate;
};

// Builds a feedback window, which the main form shows modally; the online library supplies it.
using FeedbackWindowFactory = std::function<std::unique_ptr<QDialog>(FeedbackInputs)>;

} // namespace tessaro
