#include "online/FormPost.h"

#include "online/CurlLibrary.h"
#include "online/FormEncoding.h"

#include <chrono>
#include <memory>
#include <QByteArray>
#include <QRegularExpression>
#include <QStringDecoder>

namespace tessaro {

namespace {

struct CurlHandleDeleter {
    const CurlApi* curl;
    void operator()(CURL* handle) const { curl->easy_cleanup(handle); }
};
struct CurlListDeleter {
    const CurlApi* curl;
    void operator()(curl_slist* list) const { curl->slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// The wait for the reply: the transfer fails when nothing has moved in either direction for
// the time-out. libcurl's own low-speed limit overshoots a one-second time-out fourfold.
struct StallWatch {
    std::chrono::milliseconds limit;
    std::chrono::steady_clock::time_point lastMove = std::chrono::steady_clock::now();
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
};

int watchForStall(void* target, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* watch = static_cast<StallWatch*>(target);
    const auto now = std::chrono::steady_clock::now();
    if (down != watch->lastDown || up != watch->lastUp) {
        watch->lastDown = down;
        watch->lastUp = up;
        watch->lastMove = now;
        return 0;
    }
    return now - watch->lastMove > watch->limit ? 1 : 0;
}

size_t collectReply(char* data, size_t size, size_t count, void* target) {
    auto* reply = static_cast<QByteArray*>(target);
    const size_t bytes = size * count;
    if (reply->size() + static_cast<qsizetype>(bytes) > kMaxReplyBytes)
        return 0; // makes the transfer fail with a write error
    reply->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

void addHeader(const CurlApi& curl, CurlList& headers, const char* header) {
    curl_slist* extended = curl.slist_append(headers.get(), header);
    if (!extended)
        throw PostError("out of memory for a request header");
    (void)headers.release();
    headers.reset(extended);
}

QString decodeReply(const QByteArray& body, const char* contentType) {
    if (contentType) {
        static const QRegularExpression charset(QStringLiteral(R"(;\s*charset\s*=\s*"?([^";\s]+))"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = charset.match(QString::fromLatin1(contentType));
        if (match.hasMatch()) {
            const QByteArray name = match.captured(1).toLatin1();
            QStringDecoder decoder(name.constData());
            if (decoder.isValid())
                return decoder.decode(body);
        }
    }
    return QString::fromUtf8(body);
}

} // namespace

QString postForm(const QString& address, const QStringList& fields, int timeoutMs,
                 const PostOptions& options) {
    const CurlApi* api = curlApi();
    if (!api)
        throw PostError("libcurl cannot be loaded");
    const CurlHandle curl(api->easy_init(), CurlHandleDeleter{api});
    if (!curl)
        throw PostError("could not create an HTTP client");

    const QByteArray url = address.toUtf8();
    const QByteArray body = encodeFormBody(fields);
    const QByteArray caFile = options.caFile.toLocal8Bit();
    const bool secure = address.toLower().startsWith(QStringLiteral("https://"));

    CurlList headers(nullptr, CurlListDeleter{api});
    // Without this, libcurl would pause on larger bodies for a "100 Continue" that the
    // callers' servers never send.
    addHeader(*api, headers, "Expect:");
    if (secure)
        addHeader(*api, headers, "Connection: close");

    QByteArray reply;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    api->easy_setopt(handle, CURLOPT_URL, url.constData());
    api->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(handle, CURLOPT_POST, 1L);
    api->easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    api->easy_setopt(handle, CURLOPT_POSTFIELDS, body.constData());
    api->easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    api->easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    api->easy_setopt(handle, CURLOPT_TIMEOUT_MS, 2L * timeoutMs);
    StallWatch stallWatch{std::chrono::milliseconds(timeoutMs)};
    api->easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, watchForStall);
    api->easy_setopt(handle, CURLOPT_XFERINFODATA, &stallWatch);
    api->easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    api->easy_setopt(handle, CURLOPT_WRITEFUNCTION, collectReply);
    api->easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
    api->easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    if (!caFile.isEmpty())
        api->easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());

    const CURLcode result = api->easy_perform(handle);
    if (result != CURLE_OK) {
        if (result == CURLE_WRITE_ERROR)
            throw PostError("the reply is larger than 1 MiB");
        throw PostError(errorText[0] != '\0' ? errorText : api->easy_strerror(result));
    }
    const char* contentType = nullptr;
    api->easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType);
    return decodeReply(reply, contentType);
}

std::optional<QString> postFormWithFallback(const QString& addressWithoutScheme,
                                            const QStringList& fields, int timeoutMs,
                                            const PostOptions& options) {
    for (const QString& scheme : {QStringLiteral("https://"), QStringLiteral("http://")}) {
        try {
            return postForm(scheme + addressWithoutScheme, fields, timeoutMs, options);
        } catch (...) {
            // Either attempt may fail; the callers treat no reply as a failed exchange.
        }
    }
    return std::nullopt;
}

} // namespace tessaro
