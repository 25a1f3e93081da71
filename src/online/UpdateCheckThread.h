#pragma once

#include "core/UpdateChecker.h"
#include "online/FormPost.h"
#include "online/UpdateCheck.h"

#include <atomic>
#include <memory>

namespace tessaro {

// Everything the check needs besides the start-up values.
struct UpdateCheckSetup {
    // The per-user state file.
    QString stateFile;
    // The maker's web site: host, optionally with a port.
    QString webHost;
    PostOptions postOptions;
    std::function<QString()> todayText;
    QString osDescription;
    QString localeTag;
};

// The update check's background thread. start() runs runCheck() once on a thread of its own that
// outlives this object if it must; the results are handed over through a flag published last.
class UpdateCheckThread final : public UpdateChecker {
public:
    UpdateCheckThread(UpdateCheckInputs inputs, UpdateCheckSetup setup);
    ~UpdateCheckThread() override;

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
    static void runCheck(const UpdateCheckInputs& inputs, const UpdateCheckSetup& setup,
                         Shared& shared);

    UpdateCheckInputs inputs_;
    UpdateCheckSetup setup_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

} // namespace tessaro
