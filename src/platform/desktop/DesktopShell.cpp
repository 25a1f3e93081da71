#include "platform/desktop/DesktopShell.h"

#include <memory>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace tessaro::platform {

DesktopShell::DesktopShell(QString opener) : opener_(std::move(opener)) {}

void DesktopShell::openUrl(const QUrl& url) {
    const QString openerPath = QStandardPaths::findExecutable(opener_);
    if (openerPath.isEmpty()) {
        // Without the desktop's opener, the toolkit knows a few ways of its own (a portal).
        if (!QDesktopServices::openUrl(url))
            reportUnopened(url);
        return;
    }
    // The opener says by its exit status whether anything took the address; a detached one
    // could not tell. It is watched while it runs, and ends on its own or with us.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(openerPath);
    opener->setArguments(
        {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(opener, &QProcess::finished, &watching_,
                     [this, opener, url, started](int exitCode, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || exitCode != 0) &&
                             started->elapsed() < kOpeningMs)
                             reportUnopened(url);
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, &watching_,
                     [this, opener, url](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             reportUnopened(url);
                             opener->deleteLater();
                         }
                     });
    opener->start();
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
