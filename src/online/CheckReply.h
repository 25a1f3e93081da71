#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace tessaro {

// The value of a line that is exactly "<tag>value</tag>" (tag lower-cased, nothing before or
// after); empty for any other line, an empty line or an empty tag.
QString extractTagValue(const QString& line, const QString& tag);

// Lines split at CR LF, a lone LF or a lone CR.
QStringList splitReplyLines(const QString& text);

struct CheckReply {
    QString serverVersion;
    QString downloadUrl;
};

// The version and address of a valid reply to the update check: a reply that arrived, does not
// begin with "ERROR", has at least four lines and carries result 0 or 1 on its fourth line.
std::optional<CheckReply> parseCheckReply(const std::optional<QString>& reply);

// Only web pages may be opened from what the server sends: an address with a scheme other
// than http or https, or with none, becomes empty (and the maker's site is opened instead).
QString safeDownloadUrl(const QString& url);

// Whether the update notice is shown: the server names another version than the running one,
// that version without its dots reads as a whole number, and today's request is among the
// first three.
bool isNewVersionToAnnounce(const QString& serverVersion, const QString& shortVersion,
                            int requestsToday);

} // namespace tessaro
