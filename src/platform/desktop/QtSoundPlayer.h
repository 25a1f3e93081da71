#pragma once

#include "platform/SoundPlayer.h"

#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QSoundEffect;

namespace tessaro::platform {

// Qt Multimedia: QMediaPlayer for play(), QSoundEffect for playDefault(), the display's bell
// for beep().
class QtSoundPlayer final : public SoundPlayer {
public:
    using Beep = std::function<void()>;
    // The display's bell unless told otherwise.
    explicit QtSoundPlayer(Beep bell = {});
    ~QtSoundPlayer() override;

    void play(const QString& file) override;
    bool isPlaying() const override;
    void stop() override;
    void close() override;
    void playDefault(const QString& wavFile) override;
    void beep() override;

    // The media player itself, for those who watch its state; made on first use.
    QMediaPlayer& mediaPlayer();

private:
    Beep beep_;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> mediaPlayer_;
    std::unique_ptr<QSoundEffect> wave_;
    // Set from play() until the media has loaded: a failure then means the file could not be
    // opened after all, which is worth a beep; later failures are not reported.
    bool opening_ = false;
};

} // namespace tessaro::platform
