/*
 * Checks that deliverReportingErrors runs a task and passes any exception to the report function
 * as text, returning false: a failed settings write reports its message, a thrown int reports
 * Unknown error, and a task that succeeds reports nothing.
 */
#include "app/TessaroApplication.h"
#include "core/IniFile.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(ErrorReporting, AFailedSettingsWriteReachesTheUserAsItsTextAndGoesNoFurther) {
    QStringList reports;
    const auto report = [&](const QString& text) { reports.append(text); };

    // The folder does not exist, so the write fails before the task can return true.
    IniFile settings(QStringLiteral("/nonexistent-folder/settings.ini"));
    const bool handled = deliverReportingErrors(
        [&] {
            settings.writeString(QStringLiteral("Settings"), QStringLiteral("StayOnTop"),
                                 QStringLiteral("ON"));
            return true;
        },
        report);
    EXPECT_FALSE(handled);
    EXPECT_EQ(reports,
              QStringList{QStringLiteral("Unable to write to /nonexistent-folder/settings.ini")});

    reports.clear();
    EXPECT_FALSE(deliverReportingErrors([]() -> bool { throw 42; }, report));
    EXPECT_EQ(reports, QStringList{QStringLiteral("Unknown error")});

    reports.clear();
    EXPECT_TRUE(deliverReportingErrors([] { return true; }, report));
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
} // namespace tessaro
