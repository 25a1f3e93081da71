#include "online/FormEncoding.h"

namespace tessaro {

namespace {

bool isLeftAsIs(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

void appendEncoded(QByteArray& body, const QString& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    for (const char c : bytes) {
        if (isLeftAsIs(c)) {
            body.append(c);
        } else if (c == ' ') {
            body.append('+');
        } else {
            const auto byte = static_cast<unsigned char>(c);
            body.append('%');
            body.append(kHex[byte >> 4]);
            body.append(kHex[byte & 0x0F]);
        }
    }
}

} // namespace

QByteArray encodeFormBody(const QStringList& fields) {
    QByteArray body;
    for (const QString& field : fields) {
        if (!body.isEmpty())
            body.append('&');
        const qsizetype equals = field.indexOf(u'=');
        appendEncoded(body, equals < 0 ? field : field.left(equals));
        body.append('=');
        if (equals >= 0)
            appendEncoded(body, field.mid(equals + 1));
    }
    return body;
}

} // namespace tessaro
