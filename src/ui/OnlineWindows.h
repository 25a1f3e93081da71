#pragma once

#include <functional>
#include <memory>
#include <QDialog>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace tessaro {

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

// Builds a feedback window, which the main controller shows modally; the online library
// supplies it.
using FeedbackWindowFactory = std::function<std::unique_ptr<QDialog>(FeedbackInputs)>;

} // namespace tessaro
