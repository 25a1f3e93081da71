/*
 * Tests for the pure rules behind sending feedback, with no network involved. isValidEmail checks
 * the address. feedbackValue builds the text that is sent from the like or dislike choice and the
 * typed text. feedbackRequestFields lists the form fields, and isFeedbackReceived judges the
 * server's reply.
 */
#include "online/FeedbackRules.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

struct EmailCase {
    const char* name;
    QString address;
    bool valid;
};

class IsValidEmailTest : public ::testing::TestWithParam<EmailCase> {};

// The whole string must be the address. It needs something before a single @, and a label and a
// dot after it. It must not end in a dot and may contain no blank, no non-ASCII letter and no
// trailing line break. Once a label is present, further dots may repeat, so "a@b..c" passes.
TEST_P(IsValidEmailTest, AcceptsOnlyTheWholeTextAsAnAddress) {
    EXPECT_EQ(isValidEmail(GetParam().address), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsValidEmailTest,
    ::testing::Values(EmailCase{"plain", u"a@b.c"_qs, true},
                      EmailCase{"full", u"first.last+tag@mail-host.example.com"_qs, true},
                      EmailCase{"capitals", u"A_B@C.DE"_qs, true},
                      EmailCase{"dots_in_the_rest", u"a@b..c"_qs, true},
                      EmailCase{"no_dot_after_at", u"a@bc"_qs, false},
                      EmailCase{"ends_in_dot", u"a@b.c."_qs, false},
                      EmailCase{"space", u"a b@c.de"_qs, false},
                      EmailCase{"nothing_before_at", u"@b.c"_qs, false},
                      EmailCase{"no_label_before_dot", u"a@.c"_qs, false},
                      EmailCase{"two_ats", u"a@b@c.d"_qs, false},
                      EmailCase{"non_ascii", u"j\u00fcrgen@b.c"_qs, false},
                      EmailCase{"final_line_break", u"a@b.c\n"_qs, false},
                      EmailCase{"empty", {}, false}),
    [](const ::testing::TestParamInfo<EmailCase>& param) { return param.param.name; });

struct ValueCase {
    const char* name;
    // In the cases the choices are given as like flag, the user's wording of like, dislike flag,
    // the user's wording of dislike.
    FeedbackChoices choices;
    QString text;
    QString value;
};

class FeedbackValueTest : public ::testing::TestWithParam<ValueCase> {};

// Each chosen line is the English choice, with the user's wording in brackets only when it
// differs, and ends in a lone CR. Like comes before dislike. The typed text loses blanks and
// breaks at both ends. Each CRLF, lone CR or lone LF becomes one CRLF, so "\n\r" counts as two
// breaks: "c\n\rd" becomes "c\r\n\r\nd".
TEST_P(FeedbackValueTest, SendsTheEnglishChoiceTheUsersWordingAndTheTrimmedText) {
    EXPECT_EQ(feedbackValue(GetParam().choices, GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedbackValueTest,
    ::testing::Values(
        ValueCase{"no_choice", {}, u"  \r\nFine.\r\nReally.\t \r\n"_qs, u"Fine.\r\nReally."_qs},
        ValueCase{"like_in_english",
                  {true, u"I like it!"_qs, false, u"I dislike it!"_qs},
                  u"Good"_qs,
                  u"I like it!\rGood"_qs},
        ValueCase{"dislike_in_german",
                  {false, u"Gef\u00e4llt mir!"_qs, true, u"Gef\u00e4llt mir nicht!"_qs},
                  u"Zu laut"_qs,
                  u"I dislike it! (Gef\u00e4llt mir nicht!)\rZu laut"_qs},
        ValueCase{"both_lines_in_order",
                  {true, u"I like it!"_qs, true, u"I dislike it!"_qs},
                  u"x"_qs,
                  u"I like it!\rI dislike it!\rx"_qs},
        // The edit gives line feeds; the server takes the line breaks of a Windows edit.
        ValueCase{
            "line_feeds_become_cr_lf", {}, u"one\ntwo\n\nthree"_qs, u"one\r\ntwo\r\n\r\nthree"_qs},
        ValueCase{"every_break_becomes_cr_lf_once",
                  {},
                  u"a\r\nb\rc\n\rd"_qs,
                  u"a\r\nb\r\nc\r\n\r\nd"_qs}),
    [](const ::testing::TestParamInfo<ValueCase>& param) { return param.param.name; });

// The fields come in a fixed order: cmd, appname, version and feedback. email is added last, and
// only when there is an address. Values appear here as plain name=value, not yet encoded for the
// body.
TEST(FeedbackRequestTest, LeavesTheEmailFieldOutWhenThereIsNoAddress) {
    EXPECT_EQ(feedbackRequestFields(u"QUELIMA - Tessaro"_qs, u"1.8"_qs, u"Hi"_qs, {}),
              (QStringList{u"cmd=feedback"_qs, u"appname=QUELIMA - Tessaro"_qs, u"version=1.8"_qs,
                           u"feedback=Hi"_qs}));
    EXPECT_EQ(feedbackRequestFields(u"T"_qs, u"1.8"_qs, u"Hi"_qs, u"a@b.c"_qs).last(),
              u"email=a@b.c"_qs);
}

// The reply must be exactly "OK", with line breaks allowed only before or after it. Lower case,
// extra text, a break inside the word, another reply or no reply at all are failures.
TEST(FeedbackReplyTest, OnlyOkLineBreaksAsideIsSuccess) {
    EXPECT_TRUE(isFeedbackReceived(u"OK"_qs));
    EXPECT_TRUE(isFeedbackReceived(u"OK\r\n"_qs));
    EXPECT_TRUE(isFeedbackReceived(u"\nOK\n\n"_qs));
    EXPECT_FALSE(isFeedbackReceived(u"ok"_qs));
    EXPECT_FALSE(isFeedbackReceived(u"OK."_qs));
    EXPECT_FALSE(isFeedbackReceived(u"O\nK"_qs));
    EXPECT_FALSE(isFeedbackReceived(u"ERROR"_qs));
    EXPECT_FALSE(isFeedbackReceived(std::nullopt));
}

} // namespace
} // namespace tessaro
