#pragma once

#include <QRect>
#include <QSize>

namespace tessaro {

// Height of the maroon strip between the work row and the idle row.
constexpr int kSeparatorHeight = 2;
// Gap around each read-out inside its holder, in design pixels.
constexpr int kReadoutMargin = 5;

// One row: the caption at the left and the holder of the read-out filling the rest; the
// read-out sits inside its holder with a margin on every side.
struct RowLayout {
    QRect caption; // in the row; kept while the captions are hidden
    QRect holder;  // in the row
    QRect readout; // in the holder
};

struct TimeLeftLayoutInput {
    QSize client;
    bool idleRowShown = false;
    // The width both captions share (the window's labelColumnWidth).
    int labelColumnWidth = 0;
    int dpi = 96;
};

struct TimeLeftLayout {
    QRect workPanel; // work row, in the client area
    QRect separator; // separator; empty without the idle row
    QRect idlePanel; // idle row; empty without it
    bool captionsVisible = false;
    RowLayout workRow;
    RowLayout idleRow;
    // For both read-outs, taken from the work read-out's size.
    int thickness = 2;
};

TimeLeftLayout layOutTimeLeft(const TimeLeftLayoutInput& input);

// The narrowest client width that still shows the captions: scaleDimension(width + 100).
int captionLimit(int labelColumnWidth, int dpi);

// A twentieth of the read-out's smaller side, as the read-out stores it (never below 2).
int readoutThickness(QSize readout);

} // namespace tessaro
