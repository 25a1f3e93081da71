#pragma once

#include <functional>
#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace tessaro {

// What the arguments ask for: start the program (none given), print help or the version, send
// one command to the copy that is already running, or nothing because they make no sense.
class CommandLine {
public:
    // Gives the text the user reads for an English text: its translation in the program's
    // language, or the text itself.
    using Translate = std::function<QString(const QString&)>;

    // `stats` reads the history itself; `stats --show` asks the running copy for its window.
    enum class Action { run, help, version, control, stats, error };

    // `arguments` without the program's own name.
    static CommandLine parse(const QStringList& arguments);

    Action action() const { return action_; }
    // The command for the running copy: "status", "reset", "pause", "resume", "break", "show",
    // "quit", "postpone", "hold" or "stats" (with --show).
    const QString& command() const { return command_; }
    // status --json, stats --json
    bool json() const { return json_; }
    // stats --csv
    bool csv() const { return csv_; }
    // stats --days N: how many days up to today; a week unless given.
    int days() const { return days_; }
    static constexpr int kDefaultStatsDays = 7;
    static constexpr int kMostStatsDays = 3660;
    // The options given with pause and hold ("--for", "--until", "--until-tomorrow", "--end"),
    // and their values: the seconds of --for or of postpone's duration, the time of --until.
    bool hasOption(const QString& option) const { return options_.contains(option); }
    std::optional<qint64> seconds() const { return seconds_; }
    std::optional<QTime> until() const { return until_; }

    // "30m", "1h", "1h30m", "90s", or a number of minutes; nothing for other texts and for
    // durations of nothing or of more than a week.
    static std::optional<qint64> parseDuration(const QString& text);
    // "13:00", "9:30".
    static std::optional<QTime> parseTimeOfDay(const QString& text);
    // The next time the clock shows `time`: today, or tomorrow once it has passed.
    static QDateTime nextOccurrence(const QTime& time, const QDateTime& now);
    // One line saying what was wrong, for an error, and what to read: "program: what (see
    // program --help)".
    QString errorLine(const QString& program, const Translate& translate) const;

    // The text of --help; `program` is the name the user typed. Each sentence is translated on
    // its own and wrapped to the terminal's usual 80 columns.
    static QString helpText(const QString& program, const Translate& translate);

    // The exit status of an error in the arguments, as the usual command-line tools use it.
    static constexpr int kUsageError = 2;

private:
    // `error` in English, with "%s" where `argument` goes.
    static CommandLine failure(QString error, QString argument = {});

    Action action_ = Action::run;
    QString command_;
    bool json_ = false;
    bool csv_ = false;
    int days_ = kDefaultStatsDays;
    QStringList options_;
    std::optional<qint64> seconds_;
    std::optional<QTime> until_;
    QString error_;
    QString errorArgument_;
};

} // namespace tessaro
