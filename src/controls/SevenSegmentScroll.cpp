#include "controls/SevenSegmentScroll.h"

#include "controls/ScrollText.h"
#include "controls/SevenSegmentLabel.h"

namespace tessaro {

TZof7SegmentLabelScroll::TZof7SegmentLabelScroll(TZof7SegmentLabel* AOwner) : FOwner(AOwner) {}

void TZof7SegmentLabelScroll::SetDirection(TZof7SegmentLabelScrollDirection Value) {
    FDirection = Value;
}

bool TZof7SegmentLabelScroll::Active() const {
    return FOwner->ScrollTimer().Enabled();
}

void TZof7SegmentLabelScroll::SetActive(bool Value) {
    IntervalTimer& timer = FOwner->ScrollTimer();
    if (Value == timer.Enabled()) {
        return;
    }
    if (Value) {
        FOriginalText = FOwner->Text();
        FOwner->SetText(TextPaddedToCells(FOriginalText, FOwner->DigitCount()));
    } else {
        FOwner->SetText(FOriginalText);
    }
    timer.SetEnabled(Value);
}

quint32 TZof7SegmentLabelScroll::Interval() const {
    return FOwner->ScrollTimer().Interval();
}

void TZof7SegmentLabelScroll::SetInterval(quint32 Value) {
    FOwner->ScrollTimer().SetInterval(Value);
}

} // namespace tessaro
