#pragma once

#include <QString>
#include <stdexcept>

namespace tessaro::platform {

// A sound file that cannot be opened; what() tells why.
class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The desktop's sounds: a media player for the user's .wav and .mp3 files, a simple wave
// player for the shipped default, and the beep. Nothing here waits for a sound to end.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Opens the file, closing whatever was open (so a new sound replaces one still playing),
    // and plays it once from the beginning to the end. Throws SoundError when the file cannot
    // be opened; a file that opens but turns out not to be playable beeps instead.
    virtual void play(const QString& file) = 0;
    virtual bool isPlaying() const = 0;
    virtual void stop() = 0;
    virtual void close() = 0;

    // Plays a wave file on its own, beside the media player, to its end. A file that cannot be
    // found or read gives the desktop's default sound, as a missing sound does everywhere.
    virtual void playDefault(const QString& wavFile) = 0;
    virtual void beep() = 0;
};

} // namespace tessaro::platform
