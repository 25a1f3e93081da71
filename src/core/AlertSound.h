#pragma once

#include "platform/SoundPlayer.h"

#include <functional>
#include <QString>

namespace tessaro {

class IniFile;

// The value of Sound that silences the alert.
inline const QString kNoSound = QStringLiteral("[No Sound]");

// Plays the sound of a break alert for the setting Sound: "[No Sound]" is silent; a file name
// goes as it was written to playSound, and a file that cannot be opened beeps instead;
// nothing, or nothing but blanks, plays the shipped default wave file.
void playAlertSound(const IniFile& settings, const QString& defaultWavFile,
                    const std::function<void(const QString&)>& playSound,
                    platform::SoundPlayer& player);

} // namespace tessaro
