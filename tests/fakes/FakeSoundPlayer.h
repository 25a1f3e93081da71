#pragma once

#include "platform/SoundPlayer.h"

#include <QSet>
#include <QStringList>

namespace tessaro::testing {

// Records what was played. Files in `unopenable` fail to open as a missing file does.
class FakeSoundPlayer final : public platform::SoundPlayer {
public:
    QStringList calls;
    QSet<QString> unopenable;
    bool playing = false;

    void play(const QString& file) override {
        if (unopenable.contains(file))
            throw platform::SoundError("cannot open " + file.toStdString());
        calls << QStringLiteral("play ") + file;
        playing = true;
    }
    bool isPlaying() const override { return playing; }
    void stop() override {
        calls << QStringLiteral("stop");
        playing = false;
    }
    void close() override {
        calls << QStringLiteral("close");
        playing = false;
    }
    void playDefault(const QString& wavFile) override {
        calls << QStringLiteral("playDefault ") + wavFile;
    }
    void beep() override { calls << QStringLiteral("beep"); }
};

} // namespace tessaro::testing
