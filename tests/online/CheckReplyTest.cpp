/*
 * Table-driven tests fix the rules for reading the reply to an update check. extractTagValue takes
 * one tag's value from a single line, and parseCheckReply turns a whole reply into a version and a
 * download address, or into nothing. safeDownloadUrl keeps only web addresses, and
 * isNewVersionToAnnounce decides whether a notice is shown. Each suite pairs a case struct with a
 * TestWithParam fixture. The lambda given to INSTANTIATE_TEST_SUITE_P turns each case's name into
 * its test name, so the names must be unique identifiers.
 */
#include "online/CheckReply.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// One case for extractTagValue: the whole line, the tag asked for without angle brackets, and the
// value expected, which is an empty QString when nothing matches.
struct TagCase {
    const char* name;
    QString line;
    QString tag;
    QString value;
};

class ExtractTagValueTest : public ::testing::TestWithParam<TagCase> {};

// The cases show that the line must be exactly the opening tag, the value and the closing tag. A
// blank on either side, another tag or a missing closing tag all give an empty value. The tag
// argument is lower-cased before matching but the line is not, so "RESULT" finds "<result>" while
// "result" misses "<Result>". Markup inside the value is kept unchanged.
TEST_P(ExtractTagValueTest, TakesOnlyAWholeLineOfOneTag) {
    EXPECT_EQ(extractTagValue(GetParam().line, GetParam().tag), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractTagValueTest,
    ::testing::Values(TagCase{"plain", u"<version>1.9</version>"_qs, u"version"_qs, u"1.9"_qs},
                      TagCase{"empty_value", u"<url></url>"_qs, u"url"_qs, {}},
                      TagCase{"tag_lower_cased", u"<result>1</result>"_qs, u"RESULT"_qs, u"1"_qs},
                      TagCase{"line_is_case_sensitive", u"<Result>1</Result>"_qs, u"result"_qs, {}},
                      TagCase{"blank_before", u" <version>1.9</version>"_qs, u"version"_qs, {}},
                      TagCase{"blank_after", u"<version>1.9</version> "_qs, u"version"_qs, {}},
                      TagCase{"other_tag", u"<version>1.9</version>"_qs, u"url"_qs, {}},
                      TagCase{"open_only", u"<version>1.9"_qs, u"version"_qs, {}},
                      TagCase{"empty_line", {}, u"version"_qs, {}},
                      TagCase{"empty_tag", u"<>x</>"_qs, {}, {}},
                      TagCase{"value_with_markup", u"<url>http://a/?x=<b></url>"_qs, u"url"_qs,
                              u"http://a/?x=<b>"_qs}),
    [](const ::testing::TestParamInfo<TagCase>& param) { return param.param.name; });

// An empty parsed means the reply is refused, while CheckReply{} means it is accepted with an
// empty version and an empty address.
struct ReplyCase {
    const char* name;
    std::optional<QString> reply;
    std::optional<CheckReply> parsed;
};

class ParseCheckReplyTest : public ::testing::TestWithParam<ReplyCase> {};

// Lines are split on CRLF, a lone LF or a lone CR, and extra lines after the fourth are allowed.
// The accepted cases put the version on the first line, the address on the second and a result of
// 0 or 1 on the fourth. Lines without tags give empty values rather than a refusal. Three lines, a
// result of 2, the result on the third line, an empty reply, no reply, or a first line of exactly
// ERROR all give nothing. Lower-case "error" is just a line without tags.
TEST_P(ParseCheckReplyTest, UsesOnlyAValidReply) {
    const std::optional<CheckReply> parsed = parseCheckReply(GetParam().reply);
    ASSERT_EQ(parsed.has_value(), GetParam().parsed.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->serverVersion, GetParam().parsed->serverVersion);
        EXPECT_EQ(parsed->downloadUrl, GetParam().parsed->downloadUrl);
    }
}

// The second line shared by several replies; every accepted reply built from it expects its value
// as downloadUrl.
const QString kUrlLine = u"<url>https://example.org/get</url>"_qs;

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCheckReplyTest,
    ::testing::Values(
        ReplyCase{"crlf",
                  u"<version>1.9</version>\r\n"_qs + kUrlLine +
                      u"\r\n<x>y</x>\r\n<result>0</result>"_qs,
                  CheckReply{u"1.9"_qs, u"https://example.org/get"_qs}},
        ReplyCase{"lone_lf_and_cr_and_more_lines",
                  u"<version>2.0</version>\n"_qs + kUrlLine +
                      u"\r<x>y</x>\n<result>1</result>\n<other>z</other>\n"_qs,
                  CheckReply{u"2.0"_qs, u"https://example.org/get"_qs}},
        ReplyCase{"missing_tags_give_empty_values", u"version 1.9\nurl\n\n<result>1</result>"_qs,
                  CheckReply{}},
        ReplyCase{"no_reply", std::nullopt, std::nullopt},
        ReplyCase{"error", u"ERROR\n<url></url>\n\n<result>1</result>"_qs, std::nullopt},
        ReplyCase{"error_is_case_sensitive", u"error\n<url></url>\n\n<result>1</result>"_qs,
                  CheckReply{}},
        ReplyCase{"three_lines",
                  u"<version>1.9</version>\n"_qs + kUrlLine + u"\n<result>1</result>"_qs,
                  std::nullopt},
        ReplyCase{"result_2",
                  u"<version>1.9</version>\n"_qs + kUrlLine + u"\n\n<result>2</result>"_qs,
                  std::nullopt},
        ReplyCase{"result_on_another_line",
                  u"<version>1.9</version>\n"_qs + kUrlLine + u"\n<result>1</result>\n<x>y</x>"_qs,
                  std::nullopt},
        ReplyCase{"empty", u""_qs, std::nullopt}),
    [](const ::testing::TestParamInfo<ReplyCase>& param) { return param.param.name; });

// When kept is true, safeDownloadUrl must return the address unchanged; when it is false, it must
// return an empty QString.
struct UrlCase {
    const char* name;
    QString url;
    bool kept;
};

class SafeDownloadUrlTest : public ::testing::TestWithParam<UrlCase> {};

// Only http and https addresses with a host are kept, in any letter case. A bare path, a command
// line, a missing scheme, any other scheme, empty input, and a scheme with an empty host all come
// back empty.
TEST_P(SafeDownloadUrlTest, KeepsOnlyWebAddresses) {
    EXPECT_EQ(safeDownloadUrl(GetParam().url), GetParam().kept ? GetParam().url : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeDownloadUrlTest,
    ::testing::Values(UrlCase{"https", u"https://example.org/download/"_qs, true},
                      UrlCase{"http_capitals", u"HTTP://Example.org/x?a=1"_qs, true},
                      UrlCase{"empty", {}, false}, UrlCase{"file", u"file:///etc/passwd"_qs, false},
                      UrlCase{"local_path", u"/usr/bin/xterm"_qs, false},
                      UrlCase{"command", u"xterm -e sh"_qs, false},
                      UrlCase{"no_scheme", u"example.org/download"_qs, false},
                      UrlCase{"javascript", u"javascript:alert(1)"_qs, false},
                      UrlCase{"other_scheme", u"ftp://example.org/x"_qs, false},
                      UrlCase{"no_host", u"http:///x"_qs, false}),
    [](const ::testing::TestParamInfo<UrlCase>& param) { return param.param.name; });

// requestsToday is the count of today's requests handed to isNewVersionToAnnounce; the local
// version is always 1.8 in these cases.
struct NoticeCase {
    const char* name;
    QString serverVersion;
    int requestsToday;
    bool announced;
};

class NoticeDecisionTest : public ::testing::TestWithParam<NoticeCase> {};

// Any numbered server version that differs from "1.8" is announced, including the lower "1.7".
// "1.10" differs too, so it is announced. Only a leading blank and sign may come before the digits
// and dots. A trailing word, letter or blank, an empty string, only dots, or a part beyond 32 bits
// keep the notice back. The third request of the day still announces, and the fourth does not.
TEST_P(NoticeDecisionTest, AnnouncesAnotherNumberedVersionOnTheFirstThreeRequests) {
    EXPECT_EQ(isNewVersionToAnnounce(GetParam().serverVersion, u"1.8"_qs, GetParam().requestsToday),
              GetParam().announced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeDecisionTest,
    ::testing::Values(NoticeCase{"higher_with_two_digits", u"1.10"_qs, 1, true},
                      NoticeCase{"same", u"1.8"_qs, 1, false},
                      NoticeCase{"lower_is_announced_too", u"1.7"_qs, 1, true},
                      NoticeCase{"word_after", u"1.9 beta"_qs, 1, false},
                      NoticeCase{"letter_after", u"1.9b"_qs, 1, false},
                      NoticeCase{"leading_blank_and_sign", u" +1.9"_qs, 1, true},
                      NoticeCase{"trailing_blank", u"1.9 "_qs, 1, false},
                      NoticeCase{"empty", {}, 1, false},
                      NoticeCase{"only_dots", u".."_qs, 1, false},
                      NoticeCase{"beyond_32_bits", u"99999.99999"_qs, 1, false},
                      NoticeCase{"third_request", u"1.9"_qs, 3, true},
                      NoticeCase{"fourth_request", u"1.9"_qs, 4, false}),
    [](const ::testing::TestParamInfo<NoticeCase>& param) { return param.param.name; });

} // namespace
} // namespace tessaro
