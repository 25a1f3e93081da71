/*
 * Chooses the break alert's sound from the Sound setting and plays it, beeping instead when
 * playing throws.
 */
#include "core/AlertSound.h"

#include "core/IniFile.h"

#include <algorithm>

namespace tessaro {

namespace {

bool isBlank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0x20; });
}

} // namespace

void playAlertSound(const IniFile& settings, const QString& defaultWavFile,
                    const std::function<void(const QString&)>& playSound,
                    platform::SoundPlayer& player) {
    const QString value =
        settings.readString(QStringLiteral("Settings"), QStringLiteral("Sound"), QString());
    // Only this exact text silences; letter case and surrounding blanks are not ignored.
    if (value == kNoSound)
        return;
    // An empty value counts as blank too, since every character of nothing passes the test.
    if (!isBlank(value)) {
        try {
            playSound(value);
        } catch (const std::exception&) {
            // A sound the user can no longer have is no reason to miss the break.
            player.beep();
        }
        return;
    }
    try {
        player.playDefault(defaultWavFile);
    } catch (const std::exception&) {
        player.beep();
    }
}

} // namespace tessaro
