#pragma once

#include "core/EngineOutputs.h"
#include "core/LogWriter.h"

#include <functional>
#include <QStringList>
#include <stdexcept>

namespace tessaro::testing {

// Records what the engine shows; the alert runs a callback in place of a modal window.
class FakeEngineOutputs final : public EngineOutputs {
public:
    QString workText;
    QString idleText;
    QString trayHint;
    int workWrites = 0;
    int idleWrites = 0;
    bool countingLookEnabled = true;
    int alertsShown = 0;
    bool failWorkText = false;
    bool failIdleText = false;
    // Runs while the "modal alert" is open; typically closes it through the engine.
    std::function<void()> whileAlertOpen;

    void setWorkText(const QString& text) override {
        if (failWorkText)
            throw std::runtime_error("work read-out is gone");
        workText = text;
        ++workWrites;
    }
    void setIdleText(const QString& text) override {
        if (failIdleText)
            throw std::runtime_error("idle read-out is gone");
        idleText = text;
        ++idleWrites;
    }
    void setTrayHint(const QString& hint) override { trayHint = hint; }
    void showCountingEnabled(bool enabled) override { countingLookEnabled = enabled; }
    void showBreakAlert() override {
        ++alertsShown;
        if (whileAlertOpen)
            whileAlertOpen();
    }

    QList<qint64> warnings;
    int breaksFallenDue = 0;
    int waitChanges = 0;
    std::function<void()> whenBreakFallsDue;
    void warnBreakSoon(qint64 secondsLeft) override { warnings.append(secondsLeft); }
    void breakFallsDue() override {
        ++breaksFallenDue;
        if (whenBreakFallsDue)
            whenBreakFallsDue();
    }
    void breakWaitChanged() override { ++waitChanges; }
};

class FakeTickTimer final : public TickTimer {
public:
    bool active = true;
    int restarts = 0;
    void setActive(bool value) override {
        if (value)
            ++restarts;
        active = value;
    }
    bool isActive() const override { return active; }
};

class MemoryLog final : public LogWriter {
public:
    QStringList messages;
    void addLog(const QString& message) override { messages.append(message); }
};

} // namespace tessaro::testing
