// Language files: any bytes give lines without line ends, and a lookup gives either the
// English text itself or what follows that text's entry on one of the lines.
#include "FuzzSupport.h"
#include "localisation/TranslationCatalogue.h"
#include "platform/TextFile.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const QString key = QString::fromUtf8(input.takeField());
    const QStringList lines = platform::splitLines(platform::decodeText(input.rest()));
    for (const QString& line : lines)
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));

    const QString found = TranslationCatalogue::translateFrom(key, lines);
    const QString entry = u'{' + key + u'}';
    if (found != key) {
        bool fromALine = false;
        for (const QString& line : lines)
            fromALine = fromALine || (line.startsWith(entry) && line.endsWith(found));
        FUZZ_CHECK(fromALine);
    }
    // An entry added at the end is found unless an earlier line already has the key (whose
    // translation may well be the key itself).
    bool hasEntry = false;
    for (const QString& line : lines)
        hasEntry = hasEntry || line.startsWith(entry);
    QStringList withEntry = lines;
    withEntry.append(entry + QStringLiteral("translated"));
    // (English texts hold no closing brace: the translation starts after the line's first.)
    if (!hasEntry && !key.contains(u'}'))
        FUZZ_CHECK(TranslationCatalogue::translateFrom(key, withEntry) ==
                   QStringLiteral("translated"));
    return 0;
}
