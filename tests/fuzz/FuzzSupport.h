#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QByteArray>
#include <QString>

// Each target is a libFuzzer entry point; the same source, linked with replay_main.cpp,
// replays the checked-in corpus as an ordinary test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace tessaro::fuzz {

// A broken property: say which, then abort, which both libFuzzer and the replay report.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Takes an input apart: the first byte picks options, then a NUL-separated field or two, and
// the rest.
class Input {
public:
    Input(const uint8_t* data, size_t size)
        : bytes_(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)) {}

    unsigned char takeByte() {
        if (bytes_.isEmpty())
            return 0;
        const auto byte = static_cast<unsigned char>(bytes_[0]);
        bytes_.remove(0, 1);
        return byte;
    }
    QByteArray takeField() {
        const qsizetype end = bytes_.indexOf('\0');
        const QByteArray field = end < 0 ? bytes_ : bytes_.left(end);
        bytes_.remove(0, end < 0 ? bytes_.size() : end + 1);
        return field;
    }
    QByteArray rest() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Letters and digits only, never empty: a name that any file format takes as it is.
inline QString plainName(const QByteArray& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    for (char c : bytes.left(16))
        name += QLatin1Char(kAlphabet[static_cast<unsigned char>(c) % 62]);
    return name.isEmpty() ? QStringLiteral("Key") : name;
}

} // namespace tessaro::fuzz
