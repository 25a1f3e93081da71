#pragma once

#include <optional>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tessaro {

// A post that got no reply: no connection, a failed secure handshake, a time-out, a transport
// error or a reply too large to be one of ours. Carries the client's message.
class PostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PostOptions {
    // Certificates to trust instead of the system's; empty in the program, set by tests that
    // run their own certificate authority.
    QString caFile;
    // The helper program that makes the posts; empty for the one installed with the program.
    QString helperProgram;
};

// The largest reply taken; anything longer is treated as a failed attempt.
inline constexpr qsizetype kMaxReplyBytes = 1024 * 1024;

// Posts the fields form-encoded to the address and returns the reply body. A new client is
// made for every call, so nothing survives from one call to the next. The time-out bounds the
// connection and, separately, any wait for the reply; the whole exchange is bounded by the two
// together, so a server that trickles its reply cannot keep the caller for ever. Throws
// PostError on failure.
QString postForm(const QString& address, const QStringList& fields, int timeoutMs,
                 const PostOptions& options = {});

// Posts to "https://" + address and, only when that fails, once to "http://" + address.
// Returns the first reply, whatever it holds, or nothing when both attempts fail; never throws.
std::optional<QString> postFormWithFallback(const QString& addressWithoutScheme,
                                            const QStringList& fields, int timeoutMs,
                                            const PostOptions& options = {});

} // namespace tessaro
