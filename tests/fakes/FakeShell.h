#pragma once

#include "platform/Shell.h"

#include <QList>

namespace tessaro::testing {

class FakeShell final : public platform::Shell {
public:
    struct Started {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    QList<QUrl> opened;
    QList<Started> started;
    bool startSucceeds = true;

    void openUrl(const QUrl& url) override { opened.append(url); }
    // What the desktop reports a moment after an address that nothing could open.
    void reportNothingOpened(const QUrl& url) const { reportUnopened(url); }
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override {
        started.append({program, arguments, workingFolder});
        return startSucceeds;
    }
};

} // namespace tessaro::testing
