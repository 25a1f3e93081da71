/*
 * Checks which call playAlertSound makes for each form of the Sound key. An absent, empty or blank
 * value gives the default sound, and only the exact text [No Sound] gives silence. Any other value
 * is played as a file name, and a file the player cannot open gives a beep. Each case writes a
 * fresh settings file in a temporary folder, and FakeSoundPlayer records its calls as text for
 * comparison.
 */
#include "core/AlertSound.h"

#include "core/IniFile.h"
#include "fakes/FakeSoundPlayer.h"

#include <gtest/gtest.h>
#include <optional>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro {
namespace {

using testing::FakeSoundPlayer;

const QString kDefaultWav = QStringLiteral("/opt/tessaro/break.wav");

struct SoundCase {
    const char* name;
    std::optional<QByteArray> soundLine; // nullopt: no Sound key at all
    QStringList expected;
};

class AlertSoundRule : public ::testing::TestWithParam<SoundCase> {};

TEST_P(AlertSoundRule, PlaysWhatTheSettingAsksFor) {
    const SoundCase& c = GetParam();
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("settings.ini"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Settings]\nMinutes=20\n");
    if (c.soundLine)
        file.write(*c.soundLine + '\n');
    file.close();

    FakeSoundPlayer player;
    // The " [No Sound]" entry with its leading blank shows that such a value reaches the player as
    // a file name, which fails to open and so gives a beep.
    player.unopenable = {QStringLiteral("/home/ann/gone.mp3"), QStringLiteral(" [No Sound]")};
    // File plays go through the lambda into the same fake, so the default, file and beep paths all
    // end up in player.calls.
    playAlertSound(
        IniFile(fileName), kDefaultWav, [&](const QString& name) { player.play(name); }, player);

    EXPECT_EQ(player.calls, c.expected);
}

// The last argument names each instantiated test after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Settings, AlertSoundRule,
    ::testing::Values(
        SoundCase{"Absent", std::nullopt, {QStringLiteral("playDefault /opt/tessaro/break.wav")}},
        SoundCase{"Empty", "Sound=", {QStringLiteral("playDefault /opt/tessaro/break.wav")}},
        SoundCase{
            "Blanks", "Sound=\"   \"", {QStringLiteral("playDefault /opt/tessaro/break.wav")}},
        SoundCase{"NoSound", "Sound=[No Sound]", {}},
        SoundCase{
            "OwnFile", "Sound=/home/ann/bell.mp3", {QStringLiteral("play /home/ann/bell.mp3")}},
        // The value goes to the player as it was read, blank and all.
        SoundCase{"LeadingBlank",
                  "Sound=\" /home/ann/bell.wav\"",
                  {QStringLiteral("play  /home/ann/bell.wav")}},
        SoundCase{"MissingMp3", "Sound=/home/ann/gone.mp3", {QStringLiteral("beep")}},
        // Only the exact text silences the alert; anything else is taken for a file name.
        SoundCase{"NoSoundWithBlank", "Sound=\" [No Sound]\"", {QStringLiteral("beep")}}),
    [](const ::testing::TestParamInfo<SoundCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace tessaro
