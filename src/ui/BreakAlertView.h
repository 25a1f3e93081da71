#pragma once

#include <functional>
#include <memory>
#include <QString>

namespace tessaro {

class IniFile;

namespace platform {
class SoundPlayer;
}

// What the break alert asks of the rest of the program.
struct BreakAlertServices {
    IniFile& settings;
    QString productName;
    std::function<QString(const QString&)> translate;
    std::function<void(const QString&)> addLog;
    // The alert sound for the current Sound setting.
    std::function<void()> playAlertSound;
    // The media player, to stop a sound still playing when the user goes back to work.
    platform::SoundPlayer& soundPlayer;
    // "Start Working": the main controller takes the main window back, and the time-left
    // window comes to the front.
    std::function<void()> handBackMainWindow;
    std::function<void()> bringTimeLeftToFront;
    // The alert has closed, however it closed.
    std::function<void()> closed;
    // Whether a saved alert text is the default text of some language rather than the user's
    // own; such a text is shown in the current language.
    std::function<bool(const QString&)> isDefaultAlertText;
    // Postpone on the alert: the minutes it gives, shown on its button; 0 offers no Postpone,
    // and the alert is as it always was.
    int postponeMinutes = 0;
    // Whether Postpone may be pressed now; empty means it may. When it may not, the button is
    // greyed and its tool tip is `postponeRefusal`.
    std::function<bool()> mayPostpone = {};
    QString postponeRefusal = {};
    // The user chose Postpone (on the alert or from outside): called instead of `closed`, once
    // the alert has closed as "Start Working" closes it.
    std::function<void()> postponed = {};
};

// One break alert: shown once, top-most and modal; showModal returns when it has closed.
class BreakAlertView {
public:
    virtual ~BreakAlertView() = default;
    virtual void showModal() = 0;
    // Closes the open alert as its Postpone would, for a postpone asked for elsewhere (the
    // tray, the command line).
    virtual void postponeFromOutside() {}
    // Whether the user pushed the alert aside with Ignore before going back to work.
    virtual bool wasIgnored() const { return false; }
};

using BreakAlertFactory = std::function<std::unique_ptr<BreakAlertView>(BreakAlertServices)>;

} // namespace tessaro
