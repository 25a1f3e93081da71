// The [Breaks] section: a file without it gives the break flow as it always was, every value is
// kept within its limits, what is written is read back alike, and [Settings] is left as it is.
#include "core/BreakSettings.h"

#include "core/IniFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro {
namespace {

// Each test works on a single settings.ini in its own temporary folder.
class BreakSettingsTest : public ::testing::Test {
protected:
    // Overwrites the file with the given bytes and opens an IniFile on it; a failed open is
    // recorded but the test carries on.
    IniFile fileWith(const QByteArray& text) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        return IniFile(path);
    }
    // Reads the raw bytes, so tests can check exactly what was written and where.
    QByteArray contents() const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir folder;
    // Initialised from folder, so it must stay declared after it.
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
};

// Written with CRLF endings, as a file from another system would be.
TEST_F(BreakSettingsTest, AFileWithoutTheSectionChangesNothing) {
    const BreakSettings settings = BreakSettings::read(fileWith("[Settings]\r\nMinutes=20\r\n"));
    EXPECT_EQ(settings, BreakSettings{});
    EXPECT_EQ(settings.warningSeconds, 0);
    EXPECT_FALSE(settings.workingHoursOn);
    EXPECT_FALSE(settings.waitForTypingPause);
    EXPECT_FALSE(settings.holdBreaks);
    EXPECT_FALSE(settings.countClicksAndWheel);
    EXPECT_FALSE(settings.offerPostpone);
}

// Each out-of-range or unreadable value falls back to its default: 45 warning seconds gives 0,
// postpone minutes 0 gives 5, limit 11 gives 2, "abc" gives 60, and "maybe" and "off" give false.
// An hours range whose end comes before its start cannot be read.
TEST_F(BreakSettingsTest, ValuesOutsideTheirLimitsGiveTheDefault) {
    const BreakSettings settings = BreakSettings::read(
        fileWith("[Breaks]\nWarningSeconds=45\nPostponeMinutes=0\nPostponeLimit=11\n"
                 "MaximumHoldMinutes=abc\nHoldBreaks=maybe\nHoldForFullScreen=off\n"
                 "WorkingHours=ON\nHoursMon=17:00-09:00\n"));
    EXPECT_EQ(settings.warningSeconds, 0);
    EXPECT_EQ(settings.postponeMinutes, 5);
    EXPECT_EQ(settings.postponeLimit, 2);
    EXPECT_EQ(settings.maximumHoldMinutes, 60);
    EXPECT_FALSE(settings.holdBreaks);
    EXPECT_FALSE(settings.holdForFullScreen);
    // Hours switched on with no day that can be read would never count at all.
    EXPECT_FALSE(settings.workingHoursOn);
}

TEST_F(BreakSettingsTest, WhatIsWrittenIsReadBackAndSettingsStayAsTheyWere) {
    IniFile file = fileWith("[Settings]\r\nMinutes=25\r\nStayOnTop=ON\r\n");
    const QByteArray before = contents();
    BreakSettings settings;
    settings.warningSeconds = 60;
    settings.offerPostpone = true;
    settings.postponeMinutes = 10;
    settings.postponeLimit = 0;
    settings.workingHoursOn = true;
    // Day 1 is written as HoursMon; minutes since midnight are written as hours and minutes, so
    // 540 is "09:00" and 750 is "12:30".
    settings.workingHours.setDay(1, {{540, 750}, {810, 1080}});
    settings.workingHours.setDay(6, {{600, 720}});
    settings.waitForTypingPause = true;
    settings.holdBreaks = true;
    settings.holdForMediaCapture = false;
    settings.maximumHoldMinutes = 90;
    settings.countClicksAndWheel = true;
    settings.write(file);
    EXPECT_EQ(BreakSettings::read(file), settings);
    // The new section must be appended after the untouched [Settings] bytes, not put in their
    // place.
    EXPECT_TRUE(contents().startsWith(before)) << contents().toStdString();
    EXPECT_TRUE(contents().contains("HoursMon=09:00-12:30, 13:30-18:00"))
        << contents().toStdString();
}

// A saved moment is written with its UTC offset and read back only while it lies strictly after
// the given time: reading it at that very moment gives nothing. Writing nullopt clears it, and
// text that cannot be parsed also gives nothing.
TEST_F(BreakSettingsTest, SavedMomentsCountOnlyWhileTheyLieAhead) {
    IniFile file = fileWith("");
    const QDateTime now(QDate(2026, 12, 17), QTime(12, 0), QTimeZone(3600));
    const QDateTime later = now.addSecs(3600);
    writeSavedMoment(file, QStringLiteral("PausedUntil"), later);
    EXPECT_TRUE(contents().contains("PausedUntil=2026-12-17T13:00:00+01:00"))
        << contents().toStdString();
    EXPECT_EQ(readSavedMoment(file, QStringLiteral("PausedUntil"), now), later);
    EXPECT_EQ(readSavedMoment(file, QStringLiteral("PausedUntil"), later), std::nullopt);
    writeSavedMoment(file, QStringLiteral("PausedUntil"), std::nullopt);
    EXPECT_EQ(readSavedMoment(file, QStringLiteral("PausedUntil"), now), std::nullopt);
    fileWith("[Breaks]\nHeldUntil=tomorrow\n");
    EXPECT_EQ(readSavedMoment(IniFile(path), QStringLiteral("HeldUntil"), now), std::nullopt);
}

} // namespace
} // namespace tessaro
