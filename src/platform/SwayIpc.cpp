#include "platform/SwayIpc.h"

#include <array>
#include <cstring>

namespace tessaro::platform {

namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};

void appendNumber(QByteArray& bytes, quint32 value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof value);
}

// The caller has checked that the bytes are there; taken one by one, so that no pointer into
// the array is formed (the compiler cannot see the check and warns of the empty array's end).
quint32 numberAt(const QByteArray& bytes, int offset) {
    std::array<char, sizeof(quint32)> raw{};
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = bytes.at(offset + int(i));
    quint32 value = 0;
    std::memcpy(&value, raw.data(), sizeof value);
    return value;
}

} // namespace

QByteArray encodeSwayMessage(SwayMessage type, const QByteArray& payload) {
    QByteArray bytes(kMagic, sizeof kMagic);
    appendNumber(bytes, quint32(payload.size()));
    appendNumber(bytes, quint32(type));
    bytes.append(payload);
    return bytes;
}

std::optional<SwayHeader> decodeSwayHeader(const QByteArray& bytes) {
    if (bytes.size() < kSwayHeaderSize || !bytes.startsWith(QByteArray(kMagic, sizeof kMagic)))
        return std::nullopt;
    return SwayHeader{numberAt(bytes, sizeof kMagic), numberAt(bytes, sizeof kMagic + 4)};
}

} // namespace tessaro::platform
