#include "online/UpdateCheckThread.h"

#include "online/CheckStateFile.h"
#include "online/HelperPost.h"
#include "platform/HelperProcess.h"

#include <thread>

namespace tessaro {

namespace {

const QString kCheckScript = QStringLiteral("/php/check2.php");
constexpr int kCheckTimeoutMs = 10000;

} // namespace

UpdateCheckThread::UpdateCheckThread(UpdateCheckInputs inputs, UpdateCheckSetup setup)
    : inputs_(std::move(inputs)), setup_(std::move(setup)) {}

UpdateCheckThread::~UpdateCheckThread() = default;

void UpdateCheckThread::start() {
    // Found here, on the user-interface thread, where the program's own path is looked up.
    if (setup_.postOptions.helperProgram.isEmpty())
        setup_.postOptions.helperProgram = platform::helperProgram();
    // Detached: a program that ends while the server keeps it waiting must not wait too.
    // The thread owns copies of what it reads and a share of what it writes.
    std::thread([inputs = inputs_, setup = setup_, shared = shared_] {
        runCheck(inputs, setup, *shared);
    }).detach();
}

void UpdateCheckThread::runCheck(const UpdateCheckInputs& inputs, const UpdateCheckSetup& setup,
                                 Shared& shared) {
    shared.done.store(false, std::memory_order_relaxed);
    try {
        shared.store = std::make_unique<CheckStateFile>(setup.stateFile);
        const QString address = setup.webHost + kCheckScript;
        shared.results = runUpdateCheck(CheckEnvironment{
            *shared.store,
            setup.todayText,
            [&](const QStringList& fields) {
                // The program that ends meanwhile ends the helper with it.
                return HelperPost(setup.postOptions.helperProgram)
                    .postWithFallback(address, fields, kCheckTimeoutMs, setup.postOptions);
            },
            inputs.titleText,
            inputs.shortVersion,
            setup.osDescription,
            setup.localeTag,
        });
    } catch (...) {
        // A store that cannot be used ends the check unannounced; the main controller then leaves
        // the menu item disabled for the rest of the run.
        return;
    }
    // Published last: everything above is visible to whoever sees the flag set.
    shared.done.store(true, std::memory_order_release);
}

bool UpdateCheckThread::isDone() const {
    return shared_->done.load(std::memory_order_acquire);
}

CheckResults UpdateCheckThread::results() const {
    return shared_->results;
}

void UpdateCheckThread::setShowUpdate(bool on) {
    // The item is only enabled after a check that could write its state, so this write
    // fails only when the disk changed since; the switch then holds for this run alone.
    if (shared_->store)
        (void)shared_->store->writeString(QStringLiteral("ShowUpdate"),
                                          on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace tessaro
