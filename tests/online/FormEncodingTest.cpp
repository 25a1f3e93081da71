#include "online/FormEncoding.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

struct EncodingCase {
    const char* name;
    QStringList fields;
    QByteArray body;
};

class FormEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FormEncodingTest, EncodesFieldsAsAnHtmlFormDoes) {
    EXPECT_EQ(encodeFormBody(GetParam().fields), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormEncodingTest,
    ::testing::Values(
        EncodingCase{"plain", {QStringLiteral("cmd=check")}, "cmd=check"},
        EncodingCase{"callers_order",
                     {QStringLiteral("b=2"), QStringLiteral("a=1"), QStringLiteral("c=3")},
                     "b=2&a=1&c=3"},
        EncodingCase{"separators_in_value",
                     {QStringLiteral("text=a b&c=d+e"), QStringLiteral("n=1")},
                     "text=a+b%26c%3Dd%2Be&n=1"},
        EncodingCase{"line_breaks", {QStringLiteral("x=1\r\n2\n3\r")}, "x=1%0D%0A2%0A3%0D"},
        EncodingCase{"non_ascii_as_utf8",
                     {QStringLiteral("name=Gr\u00fc\u00dfe \u20ac \U0001F600")},
                     "name=Gr%C3%BC%C3%9Fe+%E2%82%AC+%F0%9F%98%80"},
        EncodingCase{"name_encoded_too", {QStringLiteral("a b\u00e9=1")}, "a+b%C3%A9=1"},
        EncodingCase{"left_as_is_and_not", {QStringLiteral("t=*-._~/:%")}, "t=*-._%7E%2F%3A%25"},
        EncodingCase{"empty_value", {QStringLiteral("e="), QStringLiteral("f=")}, "e=&f="},
        EncodingCase{"no_equals_is_a_name", {QStringLiteral("flag")}, "flag="},
        EncodingCase{"no_fields", {}, ""}),
    [](const ::testing::TestParamInfo<EncodingCase>& param) { return param.param.name; });

} // namespace
} // namespace tessaro
