// Text decoding: any bytes decode to lines without line ends, and any text written in any of
// our encodings reads back as it was.
#include "FuzzSupport.h"
#include "platform/TextFile.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : platform::splitLines(platform::decodeText(bytes)))
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));

    // Valid text (invalid input bytes became U+FFFD).
    const QString text = QString::fromUtf8(bytes);
    for (const auto encoding : {platform::TextEncoding::Utf8, platform::TextEncoding::Utf8WithMark,
                                platform::TextEncoding::Utf16LE, platform::TextEncoding::Utf16BE}) {
        // Without a mark, text that starts with U+FEFF is read as having one.
        if (encoding == platform::TextEncoding::Utf8 && text.startsWith(QChar(0xFEFF)))
            continue;
        const QByteArray file = platform::fromUtf8WithMark(text.toUtf8(), encoding);
        FUZZ_CHECK(platform::detectEncoding(file) == encoding || text.isEmpty());
        FUZZ_CHECK(platform::decodeText(file) == text);
    }
    return 0;
}
