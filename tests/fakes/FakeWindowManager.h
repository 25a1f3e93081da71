#pragma once

#include "platform/WindowManager.h"

#include <memory>
#include <QList>

namespace tessaro::testing {

// A window manager that places windows itself, as sway does, and frames them with `frame` once
// `takenOn` is set; what the window asks of it is kept in `record`, which outlives it.
class FakeWindowManager final : public platform::WindowManager {
public:
    struct Record {
        bool takenOn = false;
        QMargins frame = QMargins(2, 25, 2, 2);
        QList<QPoint> framesMoved;
        int focusAccepted = 0;
    };

    explicit FakeWindowManager(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    void setSkipTaskbar(quintptr, bool) override {}
    void setOnAllWorkspaces(quintptr) override {}
    void offerOnlyMove(quintptr) override {}
    bool showWithoutFocus(quintptr) override { return true; }
    void acceptFocusOnClick(quintptr) override { ++record_->focusAccepted; }
    void setAbove(quintptr, bool) override {}
    void restoreFromMaximised(quintptr) override {}
    void raiseWithoutActivating(quintptr) override {}
    std::optional<QMargins> frameExtents(quintptr) override {
        return record_->takenOn ? std::optional(record_->frame) : std::nullopt;
    }
    std::optional<QRect> workArea() override { return std::nullopt; }
    bool isRunning() override { return true; }
    bool placesWindowsItself() override { return true; }
    bool moveFrame(quintptr, QPoint topLeft) override {
        if (!record_->takenOn)
            return false;
        record_->framesMoved << topLeft;
        return true;
    }
    bool floatsOnlyFixedSizes() override { return false; }
    bool reportsWindowPlaces() override { return true; }

private:
    std::shared_ptr<Record> record_;
};

} // namespace tessaro::testing
