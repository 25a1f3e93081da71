#include "core/BreakGate.h"

namespace tessaro {

void BreakGate::setHeldBy(QList<QString> reasons) {
    heldBy_ = std::move(reasons);
    readingPending_ = false;
}

QList<QString> BreakGate::heldBy() const {
    QList<QString> reasons = rules_.holdBreaks ? heldBy_ : QList<QString>();
    if (manualHold_)
        reasons.prepend(QStringLiteral("manual"));
    return reasons;
}

bool BreakGate::holding() const {
    if (manualHold_)
        return true;
    return rules_.holdBreaks && (readingPending_ || !heldBy_.isEmpty());
}

BreakGate::Decision BreakGate::dueTick(qint64 secondsSinceKey) {
    ++dueSeconds_;
    Decision decision = Decision::openAlert;
    // The user's own hold lasts as long as they asked; the desktop's signals at most the
    // longest hold.
    const bool overLongest = !manualHold_ && dueSeconds_ > rules_.maximumHoldSeconds;
    if (holding() && !overLongest) {
        heldDuringDue_ = true;
        secondsSinceHoldEnded_ = 0;
        decision = Decision::waitWhileHeld;
    } else if (heldDuringDue_ && !overLongest && ++secondsSinceHoldEnded_ < kAfterHoldSeconds) {
        decision = Decision::waitWhileHeld;
    } else if (rules_.waitForTypingPause) {
        // Whether the user is in the middle of typing is judged when the break falls due.
        if (!typingChecked_) {
            typingChecked_ = true;
            typingWaitStarted_ = secondsSinceKey < kRecentKeySeconds;
        }
        if (typingWaitStarted_ && secondsSinceKey < kTypingPauseSeconds &&
            dueSeconds_ <= kLongestTypingWaitSeconds)
            decision = Decision::waitForTyping;
    }
    waiting_ = decision != Decision::openAlert;
    waitingFor_ = decision;
    if (!waiting_)
        endDue();
    return decision;
}

void BreakGate::endDue() {
    waiting_ = false;
    waitingFor_ = Decision::openAlert;
    dueSeconds_ = 0;
    typingWaitStarted_ = false;
    typingChecked_ = false;
    heldDuringDue_ = false;
    secondsSinceHoldEnded_ = 0;
    readingPending_ = false;
}

} // namespace tessaro
