// The stored download address: any stored text unscrambles without harm, and any text comes
// back from scrambling as it went in, in hexadecimal digits only.
#include "FuzzSupport.h"
#include "online/Scrambler.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString stored = QString::fromUtf8(bytes);
    const QString unscrambled = unscrambleText(stored);
    (void)unscrambled;

    const QString scrambled = scrambleText(stored);
    for (QChar c : scrambled)
        FUZZ_CHECK((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    FUZZ_CHECK(unscrambleText(scrambled) == stored);
    return 0;
}
