#pragma once

#include <QList>
#include <QString>

namespace tessaro {

// Decides, once the work period has reached zero, whether the break alert opens now or waits:
// for a pause in the user's typing, or while something holds the break (a call, a full-screen
// window, Do-Not-Disturb, the user's own hold). It also keeps count of the breaks postponed in
// a row. One call of dueTick() is one second of a due break; the engine asks nothing of it
// before zero but the warning's second, which is a number it reads.
class BreakGate {
public:
    struct Rules {
        // Seconds before zero at which the warning comes; 0 for none.
        int warningSeconds = 0;
        bool waitForTypingPause = false;
        // Whether the desktop's signals may hold a break; the user's own hold always does.
        bool holdBreaks = false;
        int maximumHoldSeconds = 60 * 60;
        int postponeLimit = 2;
    };

    // How long the alert waits for a pause in typing: a key within this many seconds before
    // zero starts the wait, which ends after a pause this long, or at the longest.
    static constexpr int kRecentKeySeconds = 2;
    static constexpr int kTypingPauseSeconds = 3;
    static constexpr int kLongestTypingWaitSeconds = 60;
    // After the last signal that held the break ends, the alert waits this long more.
    static constexpr int kAfterHoldSeconds = 10;

    enum class Decision { openAlert, waitForTyping, waitWhileHeld };

    void setRules(const Rules& rules) { rules_ = rules; }
    const Rules& rules() const { return rules_; }
    int warningSeconds() const { return rules_.warningSeconds; }

    // What holds a break now, as the desktop's signals were last read ("microphone",
    // "full-screen"...), and whether the user holds breaks themselves.
    void setHeldBy(QList<QString> reasons);
    void setManualHold(bool on) { manualHold_ = on; }
    bool manualHold() const { return manualHold_; }
    // Whether a reading of the desktop's signals is still to come for this due break.
    void setReadingPending(bool pending) { readingPending_ = pending; }
    // The reasons that hold the break now, the user's own hold ("manual") included.
    QList<QString> heldBy() const;

    // A second of a due break; `secondsSinceKey` counts the seconds since the last key.
    Decision dueTick(qint64 secondsSinceKey);
    // Whether a due break waits now, and for what.
    bool breakWaiting() const { return waiting_; }
    Decision waitingFor() const { return waitingFor_; }
    // The due break is over, opened or overtaken (a rest, a reset, a sleep).
    void endDue();

    // Postponing: allowed while fewer than the limit have been postponed in a row.
    bool mayPostpone() const { return postponedInRow_ < rules_.postponeLimit; }
    int postponedInRow() const { return postponedInRow_; }
    void postponed() { ++postponedInRow_; }
    // A break was taken, by the alert or by resting: the row starts again.
    void breakTaken() { postponedInRow_ = 0; }

private:
    bool holding() const;

    Rules rules_;
    QList<QString> heldBy_;
    bool manualHold_ = false;
    bool readingPending_ = false;

    bool waiting_ = false;
    Decision waitingFor_ = Decision::openAlert;
    qint64 dueSeconds_ = 0;
    bool typingWaitStarted_ = false;
    bool typingChecked_ = false;
    bool heldDuringDue_ = false;
    qint64 secondsSinceHoldEnded_ = 0;
    int postponedInRow_ = 0;
};

} // namespace tessaro
