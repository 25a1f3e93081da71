#pragma once

#include <functional>
#include <memory>
#include <QDialog>
#include <QString>
#include <QUrl>

namespace tessaro {

class IniFile;
class StatisticsOverview;
class TimeLeftView;
class WorkIdleEngine;

namespace platform {
class SoundPlayer;
}

// What the settings dialog reads, changes and calls.
struct SettingsDialogServices {
    IniFile& settings;
    WorkIdleEngine& engine;
    // The floating window; absent when the program runs without one.
    TimeLeftView* timeLeft;
    std::function<QString(const QString&)> translate;
    // Plays a file once through the media player; throws platform::SoundError when it cannot.
    std::function<void(const QString&)> playSound;
    // The media player, closed when the dialog closes so a preview stops.
    platform::SoundPlayer& soundPlayer;
    // Lays the time-left window out anew for the current settings.
    std::function<void()> resetTimeLeftDisplay;
    // The shipped alert sound, shown when no sound is chosen.
    QString defaultSoundFile;
    // Starts this program again and ends this copy in the orderly way.
    std::function<void()> restartProgram;
    // Whether a saved alert text is the default text of some language rather than the user's
    // own; such a text is shown in the current language.
    std::function<bool(const QString&)> isDefaultAlertText;
    // Which of the signals that may hold a break this desktop lets the program read; the
    // dialog says so beside each one it cannot.
    struct HoldSourcesReadable {
        bool doNotDisturb = true;
        bool fullScreen = true;
        bool mediaCapture = true;
    } holdSourcesReadable = {};
    // Called after Save has written the [Breaks] section, so the break rules are applied anew;
    // may be empty.
    std::function<void()> breakSettingsChanged = {};
};

// Builds a settings dialog, shown modelessly; it frees itself when it closes.
using SettingsDialogFactory = std::function<QDialog*(SettingsDialogServices)>;

// What the about box shows and opens.
struct AboutBoxServices {
    QString productName;
    QString shortVersion;
    // The maker's web site: host, optionally with a port.
    QString webHost;
    // The licence text shipped with the program.
    QString licenseFile;
    std::function<QString(const QString&)> translate;
    // Opens a web address, or a file in the desktop's default viewer.
    std::function<void(const QUrl&)> openUrl;
};

// Builds an about box, which the main controller shows modally.
using AboutBoxFactory = std::function<std::unique_ptr<QDialog>(AboutBoxServices)>;

// What the Statistics window shows and changes; it outlives the window.
struct StatisticsWindowServices {
    StatisticsOverview& overview;
};

// Builds the Statistics window, shown modelessly; it frees itself when it closes. Null when it
// cannot be made (its module did not load), the user told why.
using StatisticsWindowFactory = std::function<QWidget*(StatisticsWindowServices)>;

} // namespace tessaro
