/*
 * Works out, without touching any widget, where each part of the time-left window goes for a
 * client size: the work row on top, and under it the maroon strip and the idle row when that row
 * shows. Each row holds a caption beside a holder, with the read-out inset by a scaled margin. The
 * captions hide below captionLimit, and the bar thickness follows the work read-out.
 */
#include "windows/TimeLeftLayout.h"

#include "windows/ScaleDimension.h"

#include <algorithm>

namespace tessaro {

namespace {

// The read-out refuses thinner bars, so the layout reports what it will really draw with.
constexpr int kThinnestBar = 2;
// Sides below 40 give 1 and are raised to 2: a 200×31 read-out gives thickness 2, and 300×60 gives
// 3.
constexpr int kSmallestSideCounted = 20;

RowLayout layOutRow(QSize row, int captionWidth, bool captionVisible, int margin) {
    RowLayout layout;
    // A hidden caption keeps its width for when it comes back; the read-out takes its room.
    layout.caption = QRect(0, 0, captionWidth, row.height());
    // The caption's room is capped at the row width, so the holder never gets a negative width.
    const int taken = captionVisible ? std::clamp(captionWidth, 0, std::max(row.width(), 0)) : 0;
    layout.holder = QRect(taken, 0, row.width() - taken, row.height());
    layout.readout = QRect(margin, margin, std::max(0, layout.holder.width() - 2 * margin),
                           std::max(0, layout.holder.height() - 2 * margin));
    return layout;
}

} // namespace

int captionLimit(int labelColumnWidth, int dpi) {
    return scaleDimension(labelColumnWidth + 100, dpi);
}

int readoutThickness(QSize readout) {
    const int side = std::max(std::min(readout.width(), readout.height()), kSmallestSideCounted);
    return std::max(side / kSmallestSideCounted, kThinnestBar);
}

TimeLeftLayout layOutTimeLeft(const TimeLeftLayoutInput& input) {
    TimeLeftLayout layout;
    const int width = std::max(input.client.width(), 0);
    const int height = std::max(input.client.height(), 0);
    layout.captionsVisible = width >= captionLimit(input.labelColumnWidth, input.dpi);

    if (input.idleRowShown) {
        // At 85 high the work row takes 42, the strip 42 to 43, and the idle row 41 from 44; the
        // idle row always comes out shorter.
        const int workHeight = height / 2;
        layout.workPanel = QRect(0, 0, width, workHeight);
        layout.separator = QRect(0, workHeight, width, kSeparatorHeight);
        const int idleTop = workHeight + kSeparatorHeight;
        layout.idlePanel = QRect(0, idleTop, width, std::max(0, height - idleTop));
    } else {
        layout.workPanel = QRect(0, 0, width, height);
    }

    const int margin = scaleDimension(kReadoutMargin, input.dpi);
    layout.workRow =
        layOutRow(layout.workPanel.size(), input.labelColumnWidth, layout.captionsVisible, margin);
    layout.idleRow =
        layOutRow(layout.idlePanel.size(), input.labelColumnWidth, layout.captionsVisible, margin);
    layout.thickness = readoutThickness(layout.workRow.readout.size());
    return layout;
}

} // namespace tessaro
