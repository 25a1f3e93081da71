#include "core/SpokenTimeLeft.h"

#include <gtest/gtest.h>
#include <QList>
#include <QString>

namespace tessaro {
namespace {

using namespace Qt::Literals::StringLiterals;

// Marks the translated texts, so that a text that skipped the catalogue shows.
QString bracketed(const QString& english) {
    return u'<' + english + u'>';
}

TEST(SpokenTimeLeft, WordsForTheTimeLeft) {
    const SpokenTimeLeft spoken(bracketed);
    const std::pair<qint64, const char16_t*> cases[] = {
        {1200, u"<Next rest in 20 minutes>"},  {1199, u"<Next rest in 20 minutes>"},
        {1141, u"<Next rest in 20 minutes>"},  {1140, u"<Next rest in 19 minutes>"},
        {121, u"<Next rest in 3 minutes>"},    {120, u"<Next rest in 2 minutes>"},
        {61, u"<Next rest in 2 minutes>"},     {60, u"<Next rest in 1 minute>"},
        {31, u"<Next rest in 1 minute>"},      {30, u"<Next rest in 30 seconds>"},
        {11, u"<Next rest in 30 seconds>"},    {10, u"<Next rest in 10 seconds>"},
        {1, u"<Next rest in 10 seconds>"},     {0, u"<BREAK TIME!>"},
        {6000, u"<Next rest in 100 minutes>"},
    };
    for (const auto& [seconds, words] : cases)
        EXPECT_EQ(spoken.words(seconds), QString::fromUtf16(words)) << seconds;
}

TEST(SpokenTimeLeft, ATranslationPutsTheNumberWhereItWants) {
    const SpokenTimeLeft spoken([](const QString& english) {
        return english == u"Next rest in %s minutes" ? u"Pause in %s Minuten"_s : english;
    });
    EXPECT_EQ(spoken.words(300), u"Pause in 5 Minuten"_s);
}

// The read-out counting down second by second from `from` to zero: the seconds at which
// something is announced.
QList<qint64> announcedWhileCountingDown(SpokenTimeLeft& spoken, qint64 from) {
    QList<qint64> announced;
    for (qint64 seconds = from; seconds >= 0; --seconds) {
        if (spoken.announcementFor(seconds))
            announced << seconds;
    }
    return announced;
}

TEST(SpokenTimeLeft, AnnouncedOnceAMinuteThenAtThirtyAndTenSeconds) {
    SpokenTimeLeft spoken(bracketed);
    EXPECT_EQ(announcedWhileCountingDown(spoken, 180), (QList<qint64>{180, 120, 60, 30, 10, 0}));
}

TEST(SpokenTimeLeft, NothingAgainWhileTheReadOutStandsStillOrRepeats) {
    SpokenTimeLeft spoken(bracketed);
    EXPECT_EQ(spoken.announcementFor(1199), u"<Next rest in 20 minutes>"_s);
    // Paused: the same second comes again and again.
    for (int tick = 0; tick < 100; ++tick)
        EXPECT_FALSE(spoken.announcementFor(1199).has_value());
    EXPECT_FALSE(spoken.announcementFor(1141).has_value());
    EXPECT_EQ(spoken.announcementFor(1140), u"<Next rest in 19 minutes>"_s);
}

TEST(SpokenTimeLeft, AFreshPeriodIsAnnouncedAndSoIsEverythingAfterForgetting) {
    SpokenTimeLeft spoken(bracketed);
    spoken.announcementFor(5);
    // The idle time has passed: the count starts again from the full period.
    EXPECT_EQ(spoken.announcementFor(1200), u"<Next rest in 20 minutes>"_s);
    EXPECT_FALSE(spoken.announcementFor(1199).has_value());
    spoken.forget();
    EXPECT_EQ(spoken.announcementFor(1199), u"<Next rest in 20 minutes>"_s);
}

} // namespace
} // namespace tessaro
