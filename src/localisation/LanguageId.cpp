#include "localisation/LanguageId.h"

#include <QLocale>
#include <QStringList>

namespace tessaro {

namespace {

struct KnownLanguage {
    QStringView tag;
    int id;
};

// Windows language identifiers by locale tag. A tag with a script or region names one
// identifier; a bare language names the identifier of the country Qt assumes for it (the
// likely country of the Unicode locale data), so "pt" is Brazil and "zh" mainland China.
// "iw", "in" and "no" are the older codes some systems still report.
constexpr KnownLanguage knownLanguages[] = {
    // Arabic
    {u"ar", 3073},
    {u"ar-SA", 1025},
    {u"ar-IQ", 2049},
    {u"ar-EG", 3073},
    {u"ar-LY", 4097},
    {u"ar-DZ", 5121},
    {u"ar-MA", 6145},
    {u"ar-TN", 7169},
    {u"ar-OM", 8193},
    {u"ar-YE", 9217},
    {u"ar-SY", 10241},
    {u"ar-JO", 11265},
    {u"ar-LB", 12289},
    {u"ar-KW", 13313},
    {u"ar-AE", 14337},
    {u"ar-BH", 15361},
    {u"ar-QA", 16385},
    // Chinese
    {u"zh", 2052},
    {u"zh-CN", 2052},
    {u"zh-TW", 1028},
    {u"zh-HK", 3076},
    {u"zh-SG", 4100},
    {u"zh-MO", 5124},
    {u"zh-Hans", 2052},
    {u"zh-Hant", 1028},
    {u"zh-Hans-CN", 2052},
    {u"zh-Hans-SG", 4100},
    {u"zh-Hant-TW", 1028},
    {u"zh-Hant-HK", 3076},
    {u"zh-Hant-MO", 5124},
    // German
    {u"de", 1031},
    {u"de-DE", 1031},
    {u"de-CH", 2055},
    {u"de-AT", 3079},
    {u"de-LU", 4103},
    {u"de-LI", 5127},
    // English
    {u"en", 1033},
    {u"en-US", 1033},
    {u"en-GB", 2057},
    {u"en-AU", 3081},
    {u"en-CA", 4105},
    {u"en-NZ", 5129},
    {u"en-IE", 6153},
    {u"en-ZA", 7177},
    {u"en-JM", 8201},
    {u"en-029", 9225},
    {u"en-BZ", 10249},
    {u"en-TT", 11273},
    {u"en-ZW", 12297},
    {u"en-PH", 13321},
    {u"en-HK", 15369},
    {u"en-IN", 16393},
    {u"en-MY", 17417},
    {u"en-SG", 18441},
    // Spanish; Spain has two identifiers, 3082 is the one of today's systems.
    {u"es", 3082},
    {u"es-ES", 3082},
    {u"es-MX", 2058},
    {u"es-GT", 4106},
    {u"es-CR", 5130},
    {u"es-PA", 6154},
    {u"es-DO", 7178},
    {u"es-VE", 8202},
    {u"es-CO", 9226},
    {u"es-PE", 10250},
    {u"es-AR", 11274},
    {u"es-EC", 12298},
    {u"es-CL", 13322},
    {u"es-UY", 14346},
    {u"es-PY", 15370},
    {u"es-BO", 16394},
    {u"es-SV", 17418},
    {u"es-HN", 18442},
    {u"es-NI", 19466},
    {u"es-PR", 20490},
    {u"es-US", 21514},
    {u"es-419", 22538},
    {u"es-CU", 23562},
    // French
    {u"fr", 1036},
    {u"fr-FR", 1036},
    {u"fr-BE", 2060},
    {u"fr-CA", 3084},
    {u"fr-CH", 4108},
    {u"fr-LU", 5132},
    {u"fr-MC", 6156},
    {u"fr-029", 7180},
    {u"fr-RE", 8204},
    {u"fr-CD", 9228},
    {u"fr-SN", 10252},
    {u"fr-CM", 11276},
    {u"fr-CI", 12300},
    {u"fr-ML", 13324},
    {u"fr-MA", 14348},
    {u"fr-HT", 15372},
    // Italian
    {u"it", 1040},
    {u"it-IT", 1040},
    {u"it-CH", 2064},
    // Dutch
    {u"nl", 1043},
    {u"nl-NL", 1043},
    {u"nl-BE", 2067},
    // Norwegian
    {u"nb", 1044},
    {u"no", 1044},
    {u"nb-NO", 1044},
    {u"nn", 2068},
    {u"nn-NO", 2068},
    // Portuguese
    {u"pt", 1046},
    {u"pt-BR", 1046},
    {u"pt-PT", 2070},
    // Romanian and Russian, also as spoken in Moldova
    {u"ro", 1048},
    {u"ro-RO", 1048},
    {u"ro-MD", 2072},
    {u"ru", 1049},
    {u"ru-RU", 1049},
    {u"ru-MD", 2073},
    // Croatian, Serbian, Bosnian
    {u"hr", 1050},
    {u"hr-HR", 1050},
    {u"hr-BA", 4122},
    {u"sr", 10266},
    {u"sr-Latn", 9242},
    {u"sr-Cyrl", 10266},
    {u"sr-Latn-RS", 9242},
    {u"sr-Cyrl-RS", 10266},
    {u"sr-ME", 11290},
    {u"sr-Latn-ME", 11290},
    {u"sr-Cyrl-ME", 12314},
    {u"sr-BA", 7194},
    {u"sr-Latn-BA", 6170},
    {u"sr-Cyrl-BA", 7194},
    {u"bs", 5146},
    {u"bs-Latn-BA", 5146},
    {u"bs-Cyrl-BA", 8218},
    // Swedish
    {u"sv", 1053},
    {u"sv-SE", 1053},
    {u"sv-FI", 2077},
    // Languages with one main country
    {u"bg", 1026},
    {u"bg-BG", 1026},
    {u"ca", 1027},
    {u"ca-ES", 1027},
    {u"cs", 1029},
    {u"cs-CZ", 1029},
    {u"da", 1030},
    {u"da-DK", 1030},
    {u"el", 1032},
    {u"el-GR", 1032},
    {u"fi", 1035},
    {u"fi-FI", 1035},
    {u"he", 1037},
    {u"iw", 1037},
    {u"he-IL", 1037},
    {u"hu", 1038},
    {u"hu-HU", 1038},
    {u"is", 1039},
    {u"is-IS", 1039},
    {u"ja", 1041},
    {u"ja-JP", 1041},
    {u"ko", 1042},
    {u"ko-KR", 1042},
    {u"pl", 1045},
    {u"pl-PL", 1045},
    {u"rm", 1047},
    {u"rm-CH", 1047},
    {u"sk", 1051},
    {u"sk-SK", 1051},
    {u"sq", 1052},
    {u"sq-AL", 1052},
    {u"th", 1054},
    {u"th-TH", 1054},
    {u"tr", 1055},
    {u"tr-TR", 1055},
    {u"ur", 1056},
    {u"ur-PK", 1056},
    {u"ur-IN", 2080},
    {u"id", 1057},
    {u"in", 1057},
    {u"id-ID", 1057},
    {u"uk", 1058},
    {u"uk-UA", 1058},
    {u"be", 1059},
    {u"be-BY", 1059},
    {u"sl", 1060},
    {u"sl-SI", 1060},
    {u"et", 1061},
    {u"et-EE", 1061},
    {u"lv", 1062},
    {u"lv-LV", 1062},
    {u"lt", 1063},
    {u"lt-LT", 1063},
    {u"fa", 1065},
    {u"fa-IR", 1065},
    {u"vi", 1066},
    {u"vi-VN", 1066},
    {u"hy", 1067},
    {u"hy-AM", 1067},
    {u"az", 1068},
    {u"az-Latn", 1068},
    {u"az-Cyrl", 2092},
    {u"az-Latn-AZ", 1068},
    {u"az-Cyrl-AZ", 2092},
    {u"eu", 1069},
    {u"eu-ES", 1069},
    {u"mk", 1071},
    {u"mk-MK", 1071},
    {u"af", 1078},
    {u"af-ZA", 1078},
    {u"ka", 1079},
    {u"ka-GE", 1079},
    {u"fo", 1080},
    {u"fo-FO", 1080},
    {u"hi", 1081},
    {u"hi-IN", 1081},
    {u"mt", 1082},
    {u"mt-MT", 1082},
    {u"ga", 2108},
    {u"ga-IE", 2108},
    {u"ms", 1086},
    {u"ms-MY", 1086},
    {u"ms-BN", 2110},
    {u"kk", 1087},
    {u"kk-KZ", 1087},
    {u"ky", 1088},
    {u"ky-KG", 1088},
    {u"sw", 1089},
    {u"sw-KE", 1089},
    {u"uz", 1091},
    {u"uz-Latn", 1091},
    {u"uz-Cyrl", 2115},
    {u"uz-Latn-UZ", 1091},
    {u"uz-Cyrl-UZ", 2115},
    {u"bn", 2117},
    {u"bn-IN", 1093},
    {u"bn-BD", 2117},
    {u"pa", 1094},
    {u"pa-IN", 1094},
    {u"gu", 1095},
    {u"gu-IN", 1095},
    {u"ta", 1097},
    {u"ta-IN", 1097},
    {u"te", 1098},
    {u"te-IN", 1098},
    {u"kn", 1099},
    {u"kn-IN", 1099},
    {u"ml", 1100},
    {u"ml-IN", 1100},
    {u"mr", 1102},
    {u"mr-IN", 1102},
    {u"mn", 1104},
    {u"mn-MN", 1104},
    {u"cy", 1106},
    {u"cy-GB", 1106},
    {u"km", 1107},
    {u"km-KH", 1107},
    {u"lo", 1108},
    {u"lo-LA", 1108},
    {u"gl", 1110},
    {u"gl-ES", 1110},
    {u"si", 1115},
    {u"si-LK", 1115},
    {u"am", 1118},
    {u"am-ET", 1118},
    {u"ne", 1121},
    {u"ne-NP", 1121},
    {u"fil", 1124},
    {u"fil-PH", 1124},
    {u"lb", 1134},
    {u"lb-LU", 1134},
    {u"xh", 1076},
    {u"xh-ZA", 1076},
    {u"zu", 1077},
    {u"zu-ZA", 1077},
};

int lookUp(const QString& tag) {
    for (const KnownLanguage& known : knownLanguages) {
        if (known.tag == tag)
            return known.id;
    }
    return 0;
}

bool isLetters(QStringView text) {
    for (QChar c : text) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

bool isDigits(QStringView text) {
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

int windowsLanguageId(const QString& localeName) {
    // POSIX names carry an encoding and a modifier ("de_DE.UTF-8@euro"); neither matters here.
    QString name = localeName.trimmed();
    for (const QChar stop : {u'.', u'@'}) {
        const qsizetype cut = name.indexOf(stop);
        if (cut >= 0)
            name.truncate(cut);
    }
    name.replace(u'_', u'-');
    const QStringList parts = name.split(u'-');

    const QString language = parts.value(0).toLower();
    if (language.size() < 2 || language.size() > 3 || !isLetters(language))
        return 0;
    qsizetype next = 1;
    QString script;
    if (parts.size() > next && parts[next].size() == 4 && isLetters(parts[next])) {
        script = parts[next].left(1).toUpper() + parts[next].mid(1).toLower();
        ++next;
    }
    QString region;
    if (parts.size() > next) {
        const QString& part = parts[next];
        if (part.size() == 2 && isLetters(part))
            region = part.toUpper();
        else if (part.size() == 3 && isDigits(part))
            region = part;
    }
    // Later subtags (variants, extensions) do not change the identifier.

    const QString dash = QStringLiteral("-");
    QStringList candidates;
    if (!script.isEmpty() && !region.isEmpty())
        candidates.append(language + dash + script + dash + region);
    if (!script.isEmpty())
        candidates.append(language + dash + script);
    if (!region.isEmpty())
        candidates.append(language + dash + region);
    candidates.append(language);
    for (const QString& candidate : candidates) {
        if (const int id = lookUp(candidate))
            return id;
    }
    return 0;
}

int userInterfaceLanguageId() {
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? 0 : windowsLanguageId(languages.first());
}

} // namespace tessaro
