// Colour texts: a text that reads as a colour is written back as a text that reads as the same
// colour, and an integer written in decimal reads back.
#include "core/ColorText.h"
#include "FuzzSupport.h"

#include <cstring>

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<StoredColor> color = stringToColor(text))
        FUZZ_CHECK(stringToColor(colorToString(*color)) == color);
    if (const std::optional<qint32> number = parseProfileInteger(text)) {
        FUZZ_CHECK(parseProfileInteger(QString::number(*number)) == number);
    }
    if (size >= 4) {
        qint32 raw = 0;
        std::memcpy(&raw, data, 4);
        FUZZ_CHECK(parseProfileInteger(QString::number(raw)) == raw);
        FUZZ_CHECK(stringToColor(colorToString(raw)) == raw);
    }
    return 0;
}
