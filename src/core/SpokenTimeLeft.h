#pragma once

#include <functional>
#include <optional>
#include <QString>

namespace tessaro {

// The time to the next rest in words, for a screen reader, and when to say it again. A reader
// that spoke every second would talk over everything the user does: the words change once a
// minute, and in the last minute at 30 and at 10 seconds.
class SpokenTimeLeft {
public:
    using Translate = std::function<QString(const QString& english)>;
    explicit SpokenTimeLeft(Translate translate);

    // "Next rest in 19 minutes", "Next rest in 1 minute", "Next rest in 30 seconds", "Next rest
    // in 10 seconds", each up to the time it names, in the user's language; at zero the alert's
    // "BREAK TIME!".
    QString words(qint64 secondsLeft) const;

    // The words to announce after the read-out has changed to `secondsLeft`, or nothing while
    // they would say what was said last.
    std::optional<QString> announcementFor(qint64 secondsLeft);

    // Forgets what was said, so that the next read-out is announced (a new language).
    void forget() { lastStep_.reset(); }

private:
    // Which of the spoken steps `secondsLeft` falls in: whole minutes down to the last one, then
    // 30 seconds, 10 seconds and due as negative steps.
    static qint64 step(qint64 secondsLeft);

    Translate translate_;
    std::optional<qint64> lastStep_;
};

} // namespace tessaro
