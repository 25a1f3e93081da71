#pragma once

#include "core/HistoryStore.h"

namespace tessaro::testing {

// Keeps the rows in the order they were added.
class FakeHistoryStore final : public HistoryStore {
public:
    HistoryRows rows;
    // A store whose file cannot be read.
    bool unreadable = false;

    void addWorkPeriod(const WorkPeriod& period) override { rows.periods.append(period); }
    void addBreak(const BreakRecord& record) override { rows.breaks.append(record); }
    void addPause(const PauseRecord& pause) override { rows.pauses.append(pause); }
    std::optional<HistoryRows> rowsBetween(const QDateTime&, const QDateTime&) override {
        if (unreadable)
            return std::nullopt;
        return rows;
    }
    bool removeEndedBefore(const QDateTime& before) override {
        const auto ended = [&before](const auto& row) { return row.endedAt < before; };
        rows.periods.removeIf(ended);
        rows.breaks.removeIf(ended);
        rows.pauses.removeIf(ended);
        return true;
    }
    bool removeAll() override {
        rows = {};
        return true;
    }
    qsizetype count() const {
        return rows.periods.size() + rows.breaks.size() + rows.pauses.size();
    }
};

} // namespace tessaro::testing
