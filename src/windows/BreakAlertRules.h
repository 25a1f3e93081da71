#pragma once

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

} // namespace tessaro
