#include "platform/desktop/QtSoundPlayer.h"

#include <QApplication>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

namespace tessaro::platform {

namespace {

// The checks the media player does not make before it hands the file to its back end,
// where a failure would only be heard of later.
void checkOpenable(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists())
        throw SoundError("The specified file was not found: " + file.toStdString());
    if (info.isDir())
        throw SoundError("The specified file is a folder: " + file.toStdString());
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        throw SoundError("Cannot open " + file.toStdString() + ": " +
                         probe.errorString().toStdString());
}

} // namespace

QtSoundPlayer::QtSoundPlayer(Beep bell)
    : beep_(bell ? std::move(bell) : Beep([] { QApplication::beep(); })) {}

QtSoundPlayer::~QtSoundPlayer() = default;

QMediaPlayer& QtSoundPlayer::mediaPlayer() {
    // Made at the first sound, not at start-up: until a break comes, the program keeps no
    // audio connection and no media threads.
    if (mediaPlayer_)
        return *mediaPlayer_;
    output_ = std::make_unique<QAudioOutput>();
    mediaPlayer_ = std::make_unique<QMediaPlayer>();
    mediaPlayer_->setAudioOutput(output_.get());
    QObject::connect(mediaPlayer_.get(), &QMediaPlayer::mediaStatusChanged, mediaPlayer_.get(),
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::LoadedMedia ||
                             status == QMediaPlayer::BufferedMedia ||
                             status == QMediaPlayer::EndOfMedia)
                             opening_ = false;
                         if (status == QMediaPlayer::InvalidMedia && opening_) {
                             opening_ = false;
                             beep();
                         }
                     });
    QObject::connect(mediaPlayer_.get(), &QMediaPlayer::errorOccurred, mediaPlayer_.get(),
                     [this](QMediaPlayer::Error error, const QString&) {
                         if (error != QMediaPlayer::NoError && opening_) {
                             opening_ = false;
                             beep();
                         }
                     });
    return *mediaPlayer_;
}

void QtSoundPlayer::play(const QString& file) {
    close();
    checkOpenable(file);
    QMediaPlayer& player = mediaPlayer();
    opening_ = true;
    player.setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    player.setPosition(0);
    player.play();
}

bool QtSoundPlayer::isPlaying() const {
    return mediaPlayer_ && mediaPlayer_->playbackState() == QMediaPlayer::PlayingState;
}

void QtSoundPlayer::stop() {
    if (mediaPlayer_)
        mediaPlayer_->stop();
}

void QtSoundPlayer::close() {
    opening_ = false;
    if (!mediaPlayer_)
        return;
    mediaPlayer_->stop();
    // Without this the same file again would be taken as already open and not start anew.
    mediaPlayer_->setSource(QUrl());
}

void QtSoundPlayer::playDefault(const QString& wavFile) {
    if (!QFileInfo(wavFile).isFile()) {
        beep();
        return;
    }
    wave_ = std::make_unique<QSoundEffect>();
    QObject::connect(wave_.get(), &QSoundEffect::statusChanged, wave_.get(), [this] {
        if (wave_->status() == QSoundEffect::Error)
            beep();
    });
    wave_->setSource(QUrl::fromLocalFile(QFileInfo(wavFile).absoluteFilePath()));
    wave_->play();
}

void QtSoundPlayer::beep() {
    beep_();
}

} // namespace tessaro::platform
