#pragma once

#include <QString>

namespace tessaro::platform {

// A lock held for the whole run, so that other programs (an installer, say) can tell that a
// copy is running: every copy holds it shared, and a probe asking for it exclusively fails.
// Nothing here refuses a second copy.
class RunLock {
public:
    explicit RunLock(const QString& name);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
};

} // namespace tessaro::platform
