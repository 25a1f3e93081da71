// The helper program: the short jobs of a long run, each in a process that ends with it.
//   tessaro-helper post              a form post; the request on standard input, the reply on
//                                    standard output
//   tessaro-helper play FILE         a sound file through the media player
//   tessaro-helper play-wave FILE    the shipped wave file; the chime when it is missing
//   tessaro-helper chime             the built-in chime
//   tessaro-helper history-write FILE          rows of the history, on standard input, into
//                                              FILE; its problems on standard output
//   tessaro-helper history-prune FILE MOMENT   the rows that ended before MOMENT removed
// It ends with the program that started it.
#include "helper/SoundPlayback.h"
#include "history/HistoryJobs.h"
#include "online/HelperPost.h"

#include <csignal>
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <sys/prctl.h>
#include <unistd.h>

using namespace tessaro;

namespace {

int usage() {
    std::fputs("tessaro-helper is started by Tessaro; it is not meant to be run by hand.\n",
               stderr);
    return 64;
}

int post() {
    QFile input;
    QFile output;
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(stdout, QIODevice::WriteOnly))
        return 2;
    return answerPostRequest(input, output);
}

// The media back-ends warn on the terminal about what the exit status reports anyway (no sound
// server, a device that went away); the program that started the helper deals with the
// outcome, and a user sees the warnings only as noise at every alert. Only what is worse than
// a warning gets through.
QtMessageHandler toolkitMessages = nullptr;

void passOnlyCriticalMessages(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        toolkitMessages(type, context, message);
}

int play(const QString& command, const QString& file) {
    toolkitMessages = qInstallMessageHandler(passOnlyCriticalMessages);
    int exitCode = 0;
    SoundPlayback playback([&exitCode](PlaybackEnd how) {
        exitCode = static_cast<int>(how);
        QCoreApplication::quit();
    });
    QTimer::singleShot(0, &playback, [&] {
        if (command == u"play")
            playback.playFile(file);
        else if (command == u"play-wave")
            playback.playWave(file);
        else
            playback.playChime();
    });
    QCoreApplication::exec();
    return exitCode;
}

} // namespace

int main(int argc, char* argv[]) {
    // Nothing done here is of use once the program that asked for it has gone.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return 1;
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.value(1);
    if (command == u"post" && arguments.size() == 2)
        return post();
    if ((command == u"play" || command == u"play-wave") && arguments.size() == 3)
        return play(command, arguments[2]);
    if (command == u"chime" && arguments.size() == 2)
        return play(command, {});
    if (command.startsWith(u"history-")) {
        QFile input;
        QFile output;
        if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(stdout, QIODevice::WriteOnly))
            return 2;
        if (command == u"history-write" && arguments.size() == 3)
            return writeHistoryRows(arguments[2], input, output);
        if (command == u"history-prune" && arguments.size() == 4)
            return removeHistoryBefore(arguments[2], arguments[3], output);
    }
    return usage();
}
