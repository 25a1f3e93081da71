// The update check's reply: whatever the server sends, nothing but an http or https address
// is ever handed on for opening, and a tag's value is exactly what stood between the tags.
#include "FuzzSupport.h"
#include "online/CheckReply.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const QString tag = QString::fromUtf8(input.takeField());
    const QString reply = QString::fromUtf8(input.rest());

    for (const QString& line : splitReplyLines(reply)) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        const QString value = extractTagValue(line, tag);
        if (!value.isEmpty()) {
            const QString lower = tag.toLower();
            FUZZ_CHECK(line == u'<' + lower + u'>' + value + QStringLiteral("</") + lower + u'>');
        }
    }
    if (const std::optional<CheckReply> parsed = parseCheckReply(reply)) {
        const QString url = safeDownloadUrl(parsed->downloadUrl);
        FUZZ_CHECK(url.isEmpty() ||
                   url.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                   url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive));
    }
    const QString direct = safeDownloadUrl(reply);
    FUZZ_CHECK(direct.isEmpty() ||
               direct.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
               direct.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive));
    return 0;
}
