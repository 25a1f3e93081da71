#include "online/HelperPost.h"

#include <QDataStream>

namespace tessaro {

namespace {

constexpr auto kStreamVersion = QDataStream::Qt_6_4;
constexpr int kReplied = 0;
constexpr int kNoReply = 1;
constexpr int kBadRequest = 2;
// What starting the helper may take on a loaded machine, beyond the posts' own bounds.
constexpr int kStartAllowanceMs = 5000;

} // namespace

HelperPost::HelperPost(const QString& helperProgram)
    : helperProgram_(helperProgram.isEmpty() ? platform::helperProgram() : helperProgram) {}

std::optional<QString> HelperPost::postWithFallback(const QString& addressWithoutScheme,
                                                    const QStringList& fields, int timeoutMs,
                                                    const PostOptions& options) {
    QByteArray request;
    {
        QDataStream stream(&request, QIODevice::WriteOnly);
        stream.setVersion(kStreamVersion);
        stream << addressWithoutScheme << fields << qint32(timeoutMs) << options.caFile;
    }
    // Two attempts, each bounded by the connection and the reply time-out together.
    const auto limit = std::chrono::milliseconds(2 * 2 * qint64(timeoutMs) + kStartAllowanceMs);
    const platform::ChildRun::Result result =
        child_.run(helperProgram_, {QStringLiteral("post")}, request, limit);
    if (!result.exited || result.exitCode != kReplied)
        return std::nullopt;
    return QString::fromUtf8(result.output);
}

void HelperPost::cancel() {
    child_.cancel();
}

int answerPostRequest(QIODevice& input, QIODevice& output) {
    QDataStream stream(&input);
    stream.setVersion(kStreamVersion);
    QString address;
    QStringList fields;
    qint32 timeoutMs = 0;
    PostOptions options;
    stream >> address >> fields >> timeoutMs >> options.caFile;
    if (stream.status() != QDataStream::Ok || address.isEmpty() || timeoutMs <= 0)
        return kBadRequest;
    const std::optional<QString> reply = postFormWithFallback(address, fields, timeoutMs, options);
    if (!reply)
        return kNoReply;
    const QByteArray bytes = reply->toUtf8();
    return output.write(bytes) == bytes.size() ? kReplied : kNoReply;
}

} // namespace tessaro
