/*
 * Plays one sound per object and reports how it ended through the callback, at most once. Each
 * play method first checks for a default audio output. playFile sends the user's file through a
 * QMediaPlayer. playWave uses a QSoundEffect and turns to playChime when the file is missing or
 * fails to load. playChime streams the built-in samples from a QBuffer into a QAudioSink. A normal
 * end waits kDrainMs before it is reported.
 */
#include "helper/SoundPlayback.h"

#include "helper/Chime.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace tessaro {

namespace {

// The audio server still holds the last samples when the output runs dry; ending at once
// would cut them off.
constexpr int kDrainMs = 250;

} // namespace

SoundPlayback::SoundPlayback(std::function<void(PlaybackEnd)> ended) : ended_(std::move(ended)) {}

SoundPlayback::~SoundPlayback() = default;

bool SoundPlayback::haveAudioDevice() {
    if (!QMediaDevices::defaultAudioOutput().isNull())
        return true;
    end(PlaybackEnd::noAudioDevice);
    return false;
}

// over_ makes the first outcome final: a later drain timer, error signal or fallback report is
// dropped, so the exit code is whatever was reported first.
void SoundPlayback::end(PlaybackEnd how) {
    if (over_)
        return;
    over_ = true;
    ended_(how);
}

void SoundPlayback::playFile(const QString& file) {
    if (!haveAudioDevice())
        return;
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    // Until the media has loaded, a failure means the file could not be opened after all;
    // later failures are not reported, as a sound that broke off halfway is not worth a beep.
    connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                // Clearing opening_ once the media has loaded splits failures into two kinds:
                // those before it give notPlayable, and those after it count as played.
                if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
                    opening_ = false;
                if (status == QMediaPlayer::EndOfMedia)
                    QTimer::singleShot(kDrainMs, this, [this] { end(PlaybackEnd::played); });
                if (status == QMediaPlayer::InvalidMedia)
                    end(opening_ ? PlaybackEnd::notPlayable : PlaybackEnd::played);
            });
    connect(player_.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString&) {
                if (error != QMediaPlayer::NoError)
                    end(opening_ ? PlaybackEnd::notPlayable : PlaybackEnd::played);
            });
    // Set before setSource, so that a failure while the source loads is reported as notPlayable.
    opening_ = true;
    player_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    player_->play();
}

void SoundPlayback::playWave(const QString& file) {
    if (!haveAudioDevice())
        return;
    if (!QFileInfo(file).isFile()) {
        playChime();
        return;
    }
    wave_ = std::make_unique<QSoundEffect>();
    // playChime's check on sink_ keeps a repeated Error status from starting the chime a second
    // time.
    connect(wave_.get(), &QSoundEffect::statusChanged, this, [this] {
        if (wave_->status() == QSoundEffect::Error)
            playChime();
    });
    connect(wave_.get(), &QSoundEffect::playingChanged, this, [this] {
        // Requiring Ready keeps a stop caused by an error from being reported as played, since the
        // Error status hands over to the chime instead.
        if (!wave_->isPlaying() && wave_->status() == QSoundEffect::Ready)
            QTimer::singleShot(kDrainMs, this, [this] { end(PlaybackEnd::played); });
    });
    wave_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    wave_->play();
}

void SoundPlayback::playChime() {
    // A non-null sink_ means the chime has already started; a second call would otherwise replace
    // a sink that is still playing.
    if (sink_ || !haveAudioDevice())
        return;
    // The format has to match builtInChime's samples: kChimeSampleRate, one channel, signed
    // 16-bit.
    QAudioFormat format;
    format.setSampleRate(kChimeSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    chime_ = builtInChime();
    chimeBuffer_.setData(chime_);
    chimeBuffer_.open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // IdleState means the buffer has run dry and every sample has been handed over. A stop
        // with an error means the device failed.
        if (state == QAudio::IdleState)
            QTimer::singleShot(kDrainMs, this, [this] { end(PlaybackEnd::played); });
        else if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError)
            end(PlaybackEnd::noAudioDevice);
    });
    sink_->start(&chimeBuffer_);
    // A failure at start is checked here as well as through the state signal. end() ignores the
    // second report.
    if (sink_->error() != QAudio::NoError)
        end(PlaybackEnd::noAudioDevice);
}

} // namespace tessaro
