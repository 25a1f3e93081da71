#pragma once

#include <functional>
#include <QColor>
#include <QPoint>
#include <QString>

namespace tessaro {

class IniFile;

// What the time-left window asks of the rest of the program.
struct TimeLeftHooks {
    // The right button was pressed on the window: open the tray menu there (screen point).
    std::function<void(QPoint)> openMenuAt;
    // Show a tray balloon (the window's close button asks for one).
    std::function<void(const QString& title, const QString& text)> showBalloon;
    // Alt+F4: end the program at once, without balloon or log line.
    std::function<void()> terminate;
};

struct TimeLeftServices {
    IniFile& settings;
    QString productName;
    QString titleText;
    TimeLeftHooks hooks;
};

// The floating window with the two read-outs, as the main controller drives it.
class TimeLeftView {
public:
    virtual ~TimeLeftView() = default;

    // Start-up, in this order: translated captions (their natural widths are measured here),
    // snapping, then size, layout and place from the settings.
    virtual void setCaptions(const QString& nextRest, const QString& idleTime) = 0;
    virtual void setScreenSnap(bool on) = 0;
    virtual void restorePlacement(qint64 minutes) = 0;

    // Lays the window out for the current ShowIdleTime setting and writes the initial texts.
    virtual void resetDisplay(qint64 minutes) = 0;

    // The engine's outputs.
    virtual void setWorkText(const QString& text) = 0;
    virtual void setIdleText(const QString& text) = 0;
    // The work read-out in words for screen readers ("Next rest in 19 minutes"), given only when
    // the words change, which the window announces.
    virtual void announceTimeLeft(const QString& words) { Q_UNUSED(words) }
    // Light yellow while counting, red while paused.
    virtual void setCountingColours(bool enabled) = 0;
    // Why the count rests and until when ("Paused until 13:00"), shown over the read-outs;
    // empty while it counts.
    virtual void setRestNote(const QString& note) { Q_UNUSED(note) }

    // Keep-on-top: the 500 ms timer and the window's top-most state.
    virtual void setStayOnTop(bool on) = 0;

    virtual bool isShown() const = 0;
    // Raises the window above the others, when it is shown.
    virtual void bringToFront() = 0;
    // Show Window: back on screen when its place lies beyond the right or bottom edge of the
    // desktop, raised, shown.
    virtual void showWindow() = 0;
    // As the close button: hide, with the "Still Here" balloon unless TrayNotifications is "OFF".
    virtual void closeWindow() = 0;

    // The settings dialog's view of the window.
    // The read-outs' lit and unlit segment colours (the work read-out's; both read-outs
    // always share them).
    virtual QColor segmentColourOn() const = 0;
    virtual QColor segmentColourOff() const = 0;
    // Unlit first, then lit, on the work read-out and then on the idle read-out.
    virtual void setSegmentColours(const QColor& on, const QColor& off) = 0;
    // Makes the window at least this high (client pixels); a taller window keeps its height.
    virtual void ensureHeightAtLeast(int height) = 0;
    // From now on neither a resize nor a move writes to the settings (the program is about to
    // end and start again with a fresh settings file).
    virtual void stopSavingSize() = 0;

    // Whether a tray shows the program's icon. Without one the window is the only way in: it
    // keeps a taskbar entry, and closing it minimises it instead of hiding it.
    virtual void setTrayAvailable(bool available) = 0;
};

} // namespace tessaro
