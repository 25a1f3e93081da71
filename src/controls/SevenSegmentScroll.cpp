/*
 * Keeps a read-out's scroll direction and the text it showed before scrolling; whether it scrolls
 * and how fast live only in the owner's scroll timer, and setActive swaps the text before it
 * switches that timer.
 */
#include "controls/SevenSegmentScroll.h"

#include "controls/ScrollText.h"
#include "controls/SevenSegmentLabel.h"

namespace tessaro {

SevenSegmentScroll::SevenSegmentScroll(SevenSegmentLabel* owner) : owner_(owner) {}

void SevenSegmentScroll::setDirection(ScrollDirection value) {
    direction_ = value;
}

bool SevenSegmentScroll::active() const {
    return owner_->scrollTimer().enabled();
}

void SevenSegmentScroll::setActive(bool value) {
    IntervalTimer& timer = owner_->scrollTimer();
    // Asking for the present state does nothing, so a second switch-on cannot overwrite the kept
    // text with the padded one.
    if (value == timer.enabled()) {
        return;
    }
    if (value) {
        originalText_ = owner_->text();
        owner_->setText(textPaddedToCells(originalText_, owner_->digitCount()));
    } else {
        owner_->setText(originalText_);
    }
    timer.setEnabled(value);
}

quint32 SevenSegmentScroll::interval() const {
    return owner_->scrollTimer().interval();
}

void SevenSegmentScroll::setInterval(quint32 value) {
    owner_->scrollTimer().setInterval(value);
}

} // namespace tessaro
