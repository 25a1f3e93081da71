// The event log: whatever a log holds (any encoding, broken or cut short), a line added at its
// end keeps every byte that was there and reads back as the last line, and every whole line
// before it reads as it did.
#include "core/EventLog.h"
#include "FuzzSupport.h"
#include "platform/TextFile.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // A log line starts with its date and time, and holds no line break.
    QString message = QString::fromUtf8(input.takeField());
    message.remove(u'\r');
    message.remove(u'\n');
    const QString line = QStringLiteral("12/14/2026 10:43:44 AM> ") + message;
    const QByteArray old = input.rest();

    platform::FileEnds ends;
    ends.size = old.size();
    ends.head = old.left(kLogHeadBytes);
    ends.tail = old.right(kLogTailBytes);
    const QByteArray file = old + logLinesToAdd(ends, {line});

    const QStringList before = platform::splitLines(platform::decodeText(old));
    const QStringList after = platform::splitLines(platform::decodeText(file));
    FUZZ_CHECK(!after.isEmpty() && after.last() == line);
    // The last old line may have been unfinished (or cut in a character): it is ended, so
    // only the lines before it are compared.
    FUZZ_CHECK(after.size() >= before.size() + 1);
    FUZZ_CHECK(file.startsWith(old));
    for (qsizetype i = 0; i + 1 < before.size(); ++i)
        FUZZ_CHECK(after[i] == before[i]);
    return 0;
}
