#include "online/FeedbackRules.h"

#include "online/CheckReply.h"

#include <QRegularExpression>

namespace tessaro {

bool isValidEmail(const QString& text) {
    static const QRegularExpression address(
        QStringLiteral(R"(^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$)"));
    const QRegularExpressionMatch match = address.match(text);
    // "$" also matches before a final line break; the whole text must match.
    return match.hasMatch() && match.capturedLength() == text.size() && !text.isEmpty();
}

QString trimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= u' ')
        ++start;
    while (end > start && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

QString choiceLine(const QString& english, const QString& caption) {
    return caption == english ? english : english + QStringLiteral(" (") + caption + u')';
}

QString feedbackValue(const FeedbackChoices& choices, const QString& text) {
    QString value;
    if (choices.like)
        value += choiceLine(QStringLiteral("I like it!"), choices.likeCaption) + u'\r';
    if (choices.dislike)
        value += choiceLine(QStringLiteral("I dislike it!"), choices.dislikeCaption) + u'\r';
    return value + withCrLfBreaks(trimBlanks(text));
}

QString withCrLfBreaks(const QString& text) {
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            result += QStringLiteral("\r\n");
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

QStringList feedbackRequestFields(const QString& titleText, const QString& shortVersion,
                                  const QString& feedback, const QString& email) {
    QStringList fields{
        QStringLiteral("cmd=feedback"),
        QStringLiteral("appname=") + titleText,
        QStringLiteral("version=") + shortVersion,
        QStringLiteral("feedback=") + feedback,
    };
    if (!email.isEmpty())
        fields << QStringLiteral("email=") + email;
    return fields;
}

bool isFeedbackReceived(const std::optional<QString>& reply) {
    return reply && trimBlanks(splitReplyLines(*reply).join(QStringLiteral("\r\n"))) == u"OK";
}

} // namespace tessaro
