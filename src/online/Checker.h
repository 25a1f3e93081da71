#pragma once

#include "app/UpdateChecker.h"
#include "online/FormPost.h"
#include "online/UpdateCheck.h"

#include <atomic>
#include <memory>

namespace tessaro {

// Everything the check needs besides the start-up values.
struct CheckerSetup {
    // The per-user state file.
    QString stateFile;
    // The maker's web site: host, optionally with a port.
    QString webHost;
    PostOptions postOptions;
    std::function<QString()> todayText;
    QString osDescription;
    QString localeTag;
};

// The update check's background thread. start() runs Execute once on a thread of its own that
// outlives this object if it must; the results are handed over through a flag published last.
class TChecker final : public UpdateChecker {
public:
    TChecker(UpdateCheckInputs inputs, CheckerSetup setup);
    ~TChecker() override;

    void start() override;
    bool isDone() const override;
    CheckResults results() const override;
    void setShowUpdate(bool on) override;

private:
    struct Shared {
        std::atomic<bool> done{false};
        CheckResults results;
        std::unique_ptr<CheckStateStore> store;
    };
    static void Execute(const UpdateCheckInputs& inputs, const CheckerSetup& setup, Shared& shared);

    UpdateCheckInputs inputs_;
    CheckerSetup setup_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

} // namespace tessaro
