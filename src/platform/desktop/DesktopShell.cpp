#include "platform/desktop/DesktopShell.h"

#include <QDesktopServices>
#include <QProcess>

namespace tessaro::platform {

void DesktopShell::openUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

bool DesktopShell::startDetached(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // Nothing of ours stays attached to the new process: it must live on after we end.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace tessaro::platform
