#pragma once

#include <functional>
#include <memory>
#include <QBuffer>
#include <QObject>

class QAudioOutput;
class QAudioSink;
class QMediaPlayer;
class QSoundEffect;

namespace tessaro {

// How a sound in the helper ended; the helper's exit code.
enum class PlaybackEnd {
    played = 0,
    // The file could not be opened or is not a sound.
    notPlayable = 2,
    // There is no audio device to play on.
    noAudioDevice = 3,
};

// One sound, played to its end through Qt Multimedia, in the helper program: the media player
// for the user's files, the wave player for the shipped default, the built-in chime through
// the same audio output. Tells how it ended, once.
class SoundPlayback final : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayback(std::function<void(PlaybackEnd)> ended);
    ~SoundPlayback() override;

    void playFile(const QString& file);
    // A wave file that is missing or cannot be played gives the chime.
    void playWave(const QString& file);
    void playChime();

private:
    bool haveAudioDevice();
    void end(PlaybackEnd how);

    std::function<void(PlaybackEnd)> ended_;
    bool over_ = false;
    bool opening_ = false;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QSoundEffect> wave_;
    std::unique_ptr<QAudioSink> sink_;
    QByteArray chime_;
    QBuffer chimeBuffer_;
};

} // namespace tessaro
