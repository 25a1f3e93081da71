#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace tessaro {

// Whether the whole text is an e-mail address of the form the feedback script accepts.
bool isValidEmail(const QString& text);

// The text without the blanks and control characters at either end.
QString trimBlanks(const QString& text);

// The line a selected choice adds to the feedback: the English text, and the caption the user
// saw in brackets when the interface is translated.
QString choiceLine(const QString& english, const QString& caption);

struct FeedbackChoices {
    bool like = false;
    QString likeCaption;
    bool dislike = false;
    QString dislikeCaption;
};

// The text with every line break (CR LF, a lone LF or a lone CR) written as CR LF, the breaks
// of the edit the server's scripts were written for.
QString withCrLfBreaks(const QString& text);

// The feedback value: each selected choice's line ended by a carriage return, then the
// trimmed text with CR LF line breaks.
QString feedbackValue(const FeedbackChoices& choices, const QString& text);

// The request fields; the e-mail field only when there is an address.
QStringList feedbackRequestFields(const QString& titleText, const QString& shortVersion,
                                  const QString& feedback, const QString& email);

// Whether the server took the feedback: its reply, line breaks aside, is exactly "OK".
bool isFeedbackReceived(const std::optional<QString>& reply);

} // namespace tessaro
