#pragma once

#include "platform/SoundPlayer.h"

#include <functional>
#include <memory>
#include <QString>

class QProcess;

namespace tessaro::platform {

// Plays every sound in the helper program, one process per sound that ends with it: the
// sound stack is loaded only while a sound plays and released after. The media player's
// sounds and the wave player's run side by side. The display's bell is left for when there
// is no audio device, or no helper to play on it.
class HelperSoundPlayer final : public SoundPlayer {
public:
    using Bell = std::function<void()>;
    // An empty helper name means the one installed with the program; the display's bell
    // unless told otherwise.
    explicit HelperSoundPlayer(const QString& helperProgram = {}, Bell bell = {});
    ~HelperSoundPlayer() override;

    void play(const QString& file) override;
    bool isPlaying() const override;
    void stop() override;
    void close() override;
    void playDefault(const QString& wavFile) override;
    // The built-in chime through the audio device.
    void beep() override;

private:
    enum class Slot { media, wave };
    void start(Slot slot, const QStringList& arguments);
    void end(std::unique_ptr<QProcess>& process);
    void finished(const QString& command, int exitCode, bool crashed);

    QString helper_;
    Bell bell_;
    std::unique_ptr<QProcess> media_;
    std::unique_ptr<QProcess> wave_;
};

} // namespace tessaro::platform
