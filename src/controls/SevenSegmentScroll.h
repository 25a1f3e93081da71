#pragma once

#include <QString>

namespace tessaro {

class TZof7SegmentLabel;

enum class TZof7SegmentLabelScrollDirection { sdLeft, sdRight };

// The scroll settings of a read-out. Active and Interval are views of the read-out's scroll
// timer rather than state of their own, so the timer and these settings cannot disagree.
class TZof7SegmentLabelScroll {
public:
    explicit TZof7SegmentLabelScroll(TZof7SegmentLabel* AOwner);

    TZof7SegmentLabelScrollDirection Direction() const { return FDirection; }
    // Takes effect at the next tick.
    void SetDirection(TZof7SegmentLabelScrollDirection Value);

    bool Active() const;
    // Switching on remembers the text and pads it to the whole row; switching off puts the
    // remembered text back, whatever the text became in between.
    void SetActive(bool Value);

    quint32 Interval() const;
    // Milliseconds; 0 keeps the scroll switched on but still.
    void SetInterval(quint32 Value);

private:
    TZof7SegmentLabel* FOwner;
    TZof7SegmentLabelScrollDirection FDirection = TZof7SegmentLabelScrollDirection::sdLeft;
    QString FOriginalText;
};

} // namespace tessaro
