#include "online/SystemDescription.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

struct OsCase {
    const char* name;
    QString prettyName;
    QString kernel;
    int bits;
    QString line;
};

class OsDescriptionTest : public ::testing::TestWithParam<OsCase> {};

TEST_P(OsDescriptionTest, NamesTheSystemKernelAndWordSize) {
    EXPECT_EQ(osDescription(GetParam().prettyName, GetParam().kernel, GetParam().bits),
              GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OsDescriptionTest,
    ::testing::Values(
        OsCase{"debian", u"Debian GNU/Linux 12 (bookworm)"_qs, u"6.1.0-18-amd64"_qs, 64,
               u"Debian GNU/Linux 12 (bookworm) (Version 6.1, Build 0, 64-bit Edition)"_qs},
        OsCase{"two_numbers", u"Tiny"_qs, u"5.15-rc1"_qs, 32,
               u"Tiny (Version 5.15, Build 0, 32-bit Edition)"_qs},
        OsCase{"build_number", u"X"_qs, u"4.19.282"_qs, 64,
               u"X (Version 4.19, Build 282, 64-bit Edition)"_qs},
        OsCase{"no_numbers", u"X"_qs, u"unknown"_qs, 64,
               u"X (Version 0.0, Build 0, 64-bit Edition)"_qs},
        OsCase{"percent_in_name", u"Odd %1 %2"_qs, u"6.1.0"_qs, 64,
               u"Odd %1 %2 (Version 6.1, Build 0, 64-bit Edition)"_qs}),
    [](const ::testing::TestParamInfo<OsCase>& param) { return param.param.name; });

TEST(LocaleTagTest, IsLanguageDashRegionOrXx) {
    EXPECT_EQ(localeTag(QLocale(QLocale::German, QLocale::Germany)), u"de-DE"_qs);
    EXPECT_EQ(localeTag(QLocale(QLocale::English, QLocale::UnitedStates)), u"en-US"_qs);
    EXPECT_EQ(localeTag(QLocale(QLocale::Portuguese, QLocale::Brazil)), u"pt-BR"_qs);
    EXPECT_EQ(localeTag(QLocale::c()), u"xx"_qs);
}

TEST(CurrentOsDescriptionTest, DescribesThisSystemInTheSameForm) {
    EXPECT_TRUE(currentOsDescription().contains(u" (Version "_qs));
    EXPECT_TRUE(currentOsDescription().endsWith(u"-bit Edition)"_qs));
}

} // namespace
} // namespace tessaro
