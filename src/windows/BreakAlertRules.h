#pragma once

#include <optional>
#include <QRect>
#include <QString>

namespace tessaro {

// One second of the alert's countdown, decided by the caption its button shows before it.
struct CountdownStep {
    QString caption;
    bool enableButton = false;
    bool playSound = false;
};
CountdownStep countdownStep(const QString& caption, const QString& startWorking);

// The break clock after so many whole seconds: empty for the first nine, then "hh:nn:ss" with
// the hours counted modulo 24.
QString breakClockText(qint64 elapsedSeconds);

// Where "Ignore" puts the alert: half its outer size, in the top right corner of the screen.
QRect ignoredAlertFrame(QSize outerSize, QRect screen);

// When a key on the alert may press one of its buttons. The alert opens without the keyboard
// focus, so what the user is typing goes on reaching their own window; a key reaches the alert
// only once the user has given it the focus. Even then a key presses a button only when the
// alert has held the focus for a second and the keyboard has been still for a second before
// it: keys already on their way when the focus moved, and held or repeating keys, press
// nothing. Times are milliseconds on any steady clock.
class DeliberateKeyRule {
public:
    static constexpr qint64 kSettleMs = 1000;

    void focusGained(qint64 now);
    void focusLost();
    // Every key press that reaches the alert, repeats included.
    bool keyMayPress(qint64 now);

private:
    std::optional<qint64> focusedSince_;
    std::optional<qint64> lastKey_;
};

} // namespace tessaro
