/*
 * Reads the update server's reply to the version check and decides what to do with it. The reply
 * is split into lines, and tagged values are taken from the first, second and fourth lines. The
 * download address is kept only if it is a web address. A newer version is announced only under
 * the limits checked at the end.
 */
#include "online/CheckReply.h"

#include <QRegularExpression>
#include <QUrl>

namespace tessaro {

namespace {

// Reads as a 32-bit integer the way the server's version numbers were always read: leading
// blanks and a sign allowed, then digits and nothing else.
bool readsAsInteger(const QString& text) {
    qsizetype start = 0;
    // Only spaces are skipped, not tabs.
    while (start < text.size() && text[start] == u' ')
        ++start;
    const QString rest = text.mid(start);
    static const QRegularExpression integer(QStringLiteral(R"(\A[+-]?[0-9]+\z)"));
    if (!integer.match(rest).hasMatch())
        return false;
    bool ok = false;
    (void)rest.toInt(&ok);
    return ok;
}

} // namespace

QString extractTagValue(const QString& line, const QString& tag) {
    if (line.isEmpty() || tag.isEmpty())
        return {};
    // Only the tag is lower-cased, so a line reading "<VERSION>" does not match.
    const QString open = u'<' + tag.toLower() + u'>';
    const QString close = QStringLiteral("</") + tag.toLower() + u'>';
    // The length check stops the opening and closing tags from overlapping, which would make the
    // length below negative.
    if (line.size() < open.size() + close.size() || !line.startsWith(open) || !line.endsWith(close))
        return {};
    return line.mid(open.size(), line.size() - open.size() - close.size());
}

QStringList splitReplyLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // A final line break ends the last line rather than starting an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<CheckReply> parseCheckReply(const std::optional<QString>& reply) {
    if (!reply || reply->startsWith(QStringLiteral("ERROR")))
        return std::nullopt;
    const QStringList lines = splitReplyLines(*reply);
    if (lines.size() < 4)
        return std::nullopt;
    // The fourth line carries the result; the third line is never read.
    const QString result = extractTagValue(lines[3], QStringLiteral("result"));
    if (result != u'0' && result != u'1')
        return std::nullopt;
    return CheckReply{extractTagValue(lines[0], QStringLiteral("version")),
                      extractTagValue(lines[1], QStringLiteral("url"))};
}

QString safeDownloadUrl(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty())
        return {};
    // A URL that passes is returned exactly as given, not in its parsed form.
    return url;
}

bool isNewVersionToAnnounce(const QString& serverVersion, const QString& shortVersion,
                            int requestsToday) {
    // For example, a server version of "1.2.10" against a running "1.2.9" gives the digits "1210",
    // so it is announced while requestsToday is at most 3.
    if (serverVersion == shortVersion || requestsToday > 3)
        return false;
    QString digits = serverVersion;
    digits.remove(u'.');
    return readsAsInteger(digits);
}

} // namespace tessaro
