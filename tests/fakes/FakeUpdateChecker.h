#pragma once

#include "core/UpdateChecker.h"

#include <QList>

namespace tessaro::testing {

// An update check whose outcome the test sets; it records what the main controller asks of it.
class FakeUpdateChecker final : public UpdateChecker {
public:
    struct Record {
        int starts = 0;
        bool done = false;
        CheckResults results;
        QList<bool> showUpdateWrites;
    };
    explicit FakeUpdateChecker(Record& record) : record_(record) {}

    void start() override { ++record_.starts; }
    bool isDone() const override { return record_.done; }
    CheckResults results() const override { return record_.results; }
    void setShowUpdate(bool on) override { record_.showUpdateWrites << on; }

private:
    Record& record_;
};

} // namespace tessaro::testing
