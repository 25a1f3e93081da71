#pragma once

#include "core/BreakSettings.h"
#include "ui/CommandWindows.h"

#include <array>
#include <functional>
#include <optional>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tessaro {

// The settings dialog's page for how breaks fit the day: the warning, Postpone, working hours,
// waiting for a pause in typing, holding breaks, and what counts as activity. It shows a
// BreakSettings and gives back what the user made of it; the dialog reads and writes the file.
class BreaksSettingsPage final : public QWidget {
public:
    using HoldSourcesReadable = SettingsDialogServices::HoldSourcesReadable;

    BreaksSettingsPage(std::function<QString(const QString&)> translateText,
                       HoldSourcesReadable readable, QWidget* parent = nullptr);

    void showSettings(const BreakSettings& settings);
    // What the page holds. A day whose hours cannot be read counts as a day off here: ask
    // unreadableDay() first.
    BreakSettings settings() const;
    // The first weekday (1 is Monday) whose text WorkingHours cannot read; nothing when every
    // day can be read.
    std::optional<int> unreadableDay() const;
    // Working hours switched on without a single range would never count at all.
    bool workingHoursWithoutAnyRange() const;
    // The weekday's caption, "Monday:" in the program's language.
    QString dayCaption(int weekday) const;
    // How hours are written; the tool tip of a day that cannot be read.
    QString hoursHint() const;

    QComboBox* warningChoice = nullptr;
    QCheckBox* offerPostponeBox = nullptr;
    QSpinBox* postponeMinutesField = nullptr;
    QSpinBox* postponeLimitField = nullptr;
    QCheckBox* workingHoursBox = nullptr;
    std::array<QLabel*, 7> dayCaptions{};
    std::array<QLineEdit*, 7> dayFields{}; // Monday first
    QCheckBox* waitForTypingPauseBox = nullptr;
    QCheckBox* holdBreaksBox = nullptr;
    QCheckBox* holdForDoNotDisturbBox = nullptr;
    QCheckBox* holdForFullScreenBox = nullptr;
    QCheckBox* holdForMediaCaptureBox = nullptr;
    // Beside each signal this desktop does not let the program read; absent for the others.
    QLabel* doNotDisturbUnreadable = nullptr;
    QLabel* fullScreenUnreadable = nullptr;
    QLabel* mediaCaptureUnreadable = nullptr;
    QSpinBox* maximumHoldField = nullptr;
    QCheckBox* countClicksAndWheelBox = nullptr;
    // The grey line under each setting that says what it does.
    QList<QLabel*> explanations;
    // The check boxes' captions, which wrap onto a second line where a language needs it; a
    // click on one toggles its box.
    QList<QLabel*> checkBoxCaptions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString translate(const char* english) const;
    QLabel* explanation(const char* english);
    // A check box with its caption beside it, in a row of their own.
    QCheckBox* checkBox(const char* english);
    void showWhetherDayIsReadable(int weekday);
    void followHoldBox();

    std::function<QString(const QString&)> translate_;
    QColor normalDayBase_;
    QWidget* maximumHoldRow_ = nullptr;
};

} // namespace tessaro
