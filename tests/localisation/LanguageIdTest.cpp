#include "localisation/LanguageId.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

struct IdCase {
    const char* name;
    int id;
};

TEST(LanguageId, PublishedIdentifiersOfRegionalLocales) {
    const IdCase cases[] = {
        {"de-DE", 1031},  {"en-US", 1033},      {"en-GB", 2057},       {"fr-FR", 1036},
        {"es-ES", 3082},  {"es-MX", 2058},      {"it-IT", 1040},       {"pt-BR", 1046},
        {"pt-PT", 2070},  {"tr-TR", 1055},      {"pl-PL", 1045},       {"ru-RU", 1049},
        {"ja-JP", 1041},  {"zh-CN", 2052},      {"zh-TW", 1028},       {"ko-KR", 1042},
        {"nl-NL", 1043},  {"sv-SE", 1053},      {"da-DK", 1030},       {"nb-NO", 1044},
        {"fi-FI", 1035},  {"cs-CZ", 1029},      {"hu-HU", 1038},       {"ro-RO", 1048},
        {"el-GR", 1032},  {"he-IL", 1037},      {"ar-SA", 1025},       {"uk-UA", 1058},
        {"bg-BG", 1026},  {"hr-HR", 1050},      {"sk-SK", 1051},       {"sl-SI", 1060},
        {"et-EE", 1061},  {"lv-LV", 1062},      {"lt-LT", 1063},       {"th-TH", 1054},
        {"vi-VN", 1066},  {"id-ID", 1057},      {"ms-MY", 1086},       {"hi-IN", 1081},
        {"fa-IR", 1065},  {"de-AT", 3079},      {"de-CH", 2055},       {"fr-BE", 2060},
        {"fr-CA", 3084},  {"fr-CH", 4108},      {"nl-BE", 2067},       {"ca-ES", 1027},
        {"es-AR", 11274}, {"es-419", 22538},    {"zh-HK", 3076},       {"zh-SG", 4100},
        {"sq-AL", 1052},  {"sr-Latn-RS", 9242}, {"sr-Cyrl-RS", 10266},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowsLanguageId(QString::fromLatin1(c.name)), c.id);
    }
}

TEST(LanguageId, SpellingsOfLocaleNames) {
    const IdCase cases[] = {
        // Separators, letter case, and what POSIX names carry besides the locale.
        {"de_DE", 1031},
        {"DE-de", 1031},
        {"de_DE.UTF-8", 1031},
        {"de_DE@euro", 1031},
        {" pt_BR ", 1046},
        {"en-US-POSIX", 1033},
        // Qt's expanded forms carry the script.
        {"de-Latn-DE", 1031},
        {"zh-Hans-CN", 2052},
        {"zh-Hant-TW", 1028},
        {"zh-Hant-HK", 3076},
        {"zh-Hans", 2052},
        {"zh-Hant", 1028},
        // A script decides before a region that belongs to the other script.
        {"zh-Hant-CN", 1028},
        // No region: the language's main country.
        {"de", 1031},
        {"en", 1033},
        {"fr", 1036},
        {"es", 3082},
        {"pt", 1046},
        {"zh", 2052},
        {"ru", 1049},
        // A region without its own identifier falls back to the main country.
        {"de-US", 1031},
        {"fr-SE", 1036},
        // Older language codes.
        {"iw-IL", 1037},
        {"in-ID", 1057},
        {"no-NO", 1044},
        // Nothing we know.
        {"", 0},
        {"C", 0},
        {"POSIX", 0},
        {"xx-YY", 0},
        {"tlh", 0},
        {"1031", 0},
        {"-DE", 0},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowsLanguageId(QString::fromLatin1(c.name)), c.id);
    }
}

} // namespace
} // namespace tessaro
