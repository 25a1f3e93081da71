// The time-left window's captions in every shipped language, drawn in the design fonts.
#include "platform/desktop/Fonts.h"
#include "support/CaptionClipping.h"
#include "TimeLeftTestSupport.h"
#include "windows/TimeLeftWindow.h"

#include <gtest/gtest.h>
#include <QTest>

namespace tessaro {
namespace {

// Both rows shown: neither caption reaches the edge of its box or loses a mark beyond it.
TEST(TimeLeftCaptionsTest, NoCaptionIsCutOffInAnyShippedLanguage) {
    platform::loadDesignFonts();
    for (const testing::ShippedLanguage& language :
         testing::shippedLanguages(QStringLiteral(TESSARO_LANGUAGES_DIR))) {
        testing::SettingsFile file;
        file.write("ShowIdleTime=ON\n");
        testing::HookRecord record;
        auto timeLeft = testing::makeTimeLeft(file.ini(), record);
        timeLeft->setCaptions(language.translate(QStringLiteral("Next Rest:")),
                              language.translate(QStringLiteral("Idle Time:")));
        timeLeft->setScreenSnap(false);
        timeLeft->restorePlacement(20);
        timeLeft->showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(timeLeft.get()));
        EXPECT_EQ(testing::clippedCaptions(*timeLeft), std::vector<std::string>())
            << language.name.toStdString();
    }
}

} // namespace
} // namespace tessaro
