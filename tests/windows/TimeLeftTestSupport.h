/*
 * Shared helpers for the time-left window tests: a throwaway settings file, a record of what the
 * window asked of its hooks, and a probe that reports no active window. It also has the calls that
 * build and start a window. makeTimeLeft wires every hook to the given HookRecord, and startUp
 * then sets captions and snapping, restores the placement and shows the window, in that order.
 */
#pragma once

#include "core/IniFile.h"
#include "windows/ForegroundOverlaps.h"
#include "windows/TimeLeftWindow.h"

#include <gtest/gtest.h>
#include <memory>
#include <QFile>
#include <QList>
#include <QPoint>
#include <QTemporaryDir>

namespace tessaro::testing {

// A settings file of its own, in a folder removed after the test.
class SettingsFile {
public:
    // dir_ is declared before ini_, so the folder exists by the time the file's path is taken from
    // it.
    SettingsFile() : ini_(dir_.filePath(QStringLiteral("settings.ini"))) {}

    IniFile& ini() { return ini_; }

    // Replaces the whole file with a [Settings] section holding the given lines; a failed open
    // ends only this call, through the assertion.
    void write(const QByteArray& lines) {
        QFile file(ini_.fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Settings]\n" + lines);
    }

    // A missing key reads as <absent>, which lets a test tell it apart from an empty value.
    QString read(const char16_t* key) const {
        return ini_.readString(QStringLiteral("Settings"), QString::fromUtf16(key),
                               QStringLiteral("<absent>"));
    }

private:
    QTemporaryDir dir_;
    IniFile ini_;
};

struct Balloon {
    QString title;
    QString text;
};

// What the window asked of the rest of the program.
struct HookRecord {
    QList<QPoint> menus;
    QList<Balloon> balloons;
    bool terminated = false;
};

class NoActiveWindow final : public ActiveWindowProbe {
public:
    std::optional<ForegroundWindow> activeWindow() override { return std::nullopt; }
};

// The hooks hold a reference to record, so the record must outlive the returned window.
inline std::unique_ptr<TimeLeftWindow>
makeTimeLeft(IniFile& settings, HookRecord& record,
             std::unique_ptr<ActiveWindowProbe> probe = std::make_unique<NoActiveWindow>()) {
    TimeLeftHooks hooks;
    hooks.openMenuAt = [&record](QPoint at) { record.menus << at; };
    hooks.showBalloon = [&record](const QString& title, const QString& text) {
        record.balloons << Balloon{title, text};
    };
    hooks.terminate = [&record] { record.terminated = true; };
    return std::make_unique<TimeLeftWindow>(TimeLeftServices{settings, QStringLiteral("Tessaro"),
                                                             QStringLiteral("QUELIMA - Tessaro"),
                                                             hooks},
                                            std::move(probe));
}

// The main controller's start-up order.
inline void startUp(TimeLeftWindow& timeLeft, qint64 minutes = 20) {
    // Snapping is switched off so a restored place is not pulled onto a work-area edge.
    timeLeft.setCaptions(QStringLiteral("Next Rest:"), QStringLiteral("Idle Time:"));
    timeLeft.setScreenSnap(false);
    timeLeft.restorePlacement(minutes);
    timeLeft.showWindow();
}

} // namespace tessaro::testing
