#include "platform/desktop/HelperSoundPlayer.h"

#include "platform/HelperProcess.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tessaro::platform {

namespace {

// The helper's exit codes for a sound.
constexpr int kNotPlayable = 2;
constexpr int kNoAudioDevice = 3;

// The checks the helper could only report later: a file that cannot be opened is the
// caller's to hear of at once.
void checkOpenable(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists())
        throw SoundError("The specified file was not found: " + file.toStdString());
    if (info.isDir())
        throw SoundError("The specified file is a folder: " + file.toStdString());
    // Opening a pipe would wait for a writer and hold up the alert.
    if (!info.isFile())
        throw SoundError("The specified file is not a regular file: " + file.toStdString());
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        throw SoundError("Cannot open " + file.toStdString() + ": " +
                         probe.errorString().toStdString());
}

} // namespace

HelperSoundPlayer::HelperSoundPlayer(const QString& helperProgram, Bell bell)
    : helper_(helperProgram.isEmpty() ? platform::helperProgram() : helperProgram),
      bell_(bell ? std::move(bell) : Bell([] { QApplication::beep(); })) {}

HelperSoundPlayer::~HelperSoundPlayer() {
    end(media_);
    end(wave_);
}

void HelperSoundPlayer::start(Slot slot, const QStringList& arguments) {
    std::unique_ptr<QProcess>& process = slot == Slot::media ? media_ : wave_;
    // A new sound replaces one that may still be playing.
    end(process);
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QProcess* started = process.get();
    const QString command = arguments.value(0);
    QObject::connect(started, &QProcess::finished, started,
                     [this, command](int exitCode, QProcess::ExitStatus status) {
                         finished(command, exitCode, status == QProcess::CrashExit);
                     });
    QObject::connect(started, &QProcess::errorOccurred, started,
                     [this](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             bell_();
                     });
    started->start(helper_, arguments);
}

void HelperSoundPlayer::end(std::unique_ptr<QProcess>& process) {
    if (!process)
        return;
    // Ended on purpose: no beep for it.
    QObject::disconnect(process.get(), nullptr, process.get(), nullptr);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
    process.reset();
}

void HelperSoundPlayer::finished(const QString& command, int exitCode, bool crashed) {
    // The process object is not deleted from inside its own signal; the next sound or the
    // player's end replaces it.
    if (crashed || exitCode == kNoAudioDevice) {
        bell_();
    } else if (exitCode == kNotPlayable) {
        // A user's file that turned out not to be a sound beeps, on the wave player's side.
        if (command == u"play")
            beep();
        else
            bell_();
    }
}

void HelperSoundPlayer::play(const QString& file) {
    close();
    checkOpenable(file);
    start(Slot::media, {QStringLiteral("play"), QFileInfo(file).absoluteFilePath()});
}

bool HelperSoundPlayer::isPlaying() const {
    return media_ && media_->state() != QProcess::NotRunning;
}

void HelperSoundPlayer::stop() {
    end(media_);
}

void HelperSoundPlayer::close() {
    end(media_);
}

void HelperSoundPlayer::playDefault(const QString& wavFile) {
    start(Slot::wave, {QStringLiteral("play-wave"), QFileInfo(wavFile).absoluteFilePath()});
}

void HelperSoundPlayer::beep() {
    start(Slot::wave, {QStringLiteral("chime")});
}

} // namespace tessaro::platform
