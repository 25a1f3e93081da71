#pragma once

#include "ui/TimeLeftView.h"

#include <algorithm>
#include <QStringList>

namespace tessaro::testing {

// Records what the main controller asks of the time-left window.
class FakeTimeLeftView final : public TimeLeftView {
public:
    QStringList calls;
    QString nextRestCaption;
    QString idleTimeCaption;
    QString workText;
    QString idleText;
    QStringList announcements;
    bool shown = false;
    bool stayOnTop = false;
    bool snap = false;
    bool countingColours = true;
    QColor colourOn{213, 229, 229};
    QColor colourOff{5, 5, 5};
    int height = 85;
    bool savingSize = true;
    bool trayAvailable = true;

    void setCaptions(const QString& nextRest, const QString& idleTime) override {
        calls << QStringLiteral("setCaptions");
        nextRestCaption = nextRest;
        idleTimeCaption = idleTime;
    }
    void setScreenSnap(bool on) override {
        calls << QStringLiteral("setScreenSnap");
        snap = on;
    }
    void restorePlacement(qint64) override { calls << QStringLiteral("restorePlacement"); }
    void resetDisplay(qint64) override { calls << QStringLiteral("resetDisplay"); }
    void setWorkText(const QString& text) override { workText = text; }
    void setIdleText(const QString& text) override { idleText = text; }
    void announceTimeLeft(const QString& words) override { announcements << words; }
    void setCountingColours(bool enabled) override { countingColours = enabled; }
    void setStayOnTop(bool on) override {
        calls << QStringLiteral("setStayOnTop");
        stayOnTop = on;
    }
    bool isShown() const override { return shown; }
    void bringToFront() override { calls << QStringLiteral("bringToFront"); }
    void showWindow() override {
        calls << QStringLiteral("showWindow");
        shown = true;
    }
    void closeWindow() override {
        calls << QStringLiteral("closeWindow");
        shown = false;
    }
    QColor segmentColourOn() const override { return colourOn; }
    QColor segmentColourOff() const override { return colourOff; }
    void setSegmentColours(const QColor& on, const QColor& off) override {
        calls << QStringLiteral("setSegmentColours");
        colourOn = on;
        colourOff = off;
    }
    void ensureHeightAtLeast(int minimum) override {
        calls << QStringLiteral("ensureHeightAtLeast");
        height = std::max(height, minimum);
    }
    void stopSavingSize() override {
        calls << QStringLiteral("stopSavingSize");
        savingSize = false;
    }
    void setTrayAvailable(bool available) override {
        calls << QStringLiteral("setTrayAvailable");
        trayAvailable = available;
    }
};

} // namespace tessaro::testing
