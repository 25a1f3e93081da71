#pragma once

#include <QString>

namespace tessaro {

class SevenSegmentLabel;

enum class ScrollDirection { Left, Right };

// The scroll settings of a read-out. Active and Interval are views of the read-out's scroll
// timer rather than state of their own, so the timer and these settings cannot disagree.
class SevenSegmentScroll {
public:
    explicit SevenSegmentScroll(SevenSegmentLabel* owner);

    ScrollDirection direction() const { return direction_; }
    // Takes effect at the next tick.
    void setDirection(ScrollDirection value);

    bool active() const;
    // Switching on remembers the text and pads it to the whole row; switching off puts the
    // remembered text back, whatever the text became in between.
    void setActive(bool value);

    quint32 interval() const;
    // Milliseconds; 0 keeps the scroll switched on but still.
    void setInterval(quint32 value);

private:
    SevenSegmentLabel* owner_;
    ScrollDirection direction_ = ScrollDirection::Left;
    QString originalText_;
};

} // namespace tessaro
