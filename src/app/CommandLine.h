#pragma once

#include <QString>
#include <QStringList>

namespace tessaro {

// What the arguments ask for: start the program (none given), print help or the version, send
// one command to the copy that is already running, or nothing because they make no sense.
class CommandLine {
public:
    enum class Action { run, help, version, control, error };

    // `arguments` without the program's own name.
    static CommandLine parse(const QStringList& arguments);

    Action action() const { return action_; }
    // The command for the running copy: "status", "reset", "pause", "resume", "break", "show"
    // or "quit".
    const QString& command() const { return command_; }
    // status --json
    bool json() const { return json_; }
    // One line saying what was wrong, for an error.
    const QString& error() const { return error_; }

    // The text of --help; `program` is the name the user typed.
    static QString helpText(const QString& program);

    // The exit status of an error in the arguments, as the usual command-line tools use it.
    static constexpr int kUsageError = 2;

private:
    static CommandLine failure(QString error);

    Action action_ = Action::run;
    QString command_;
    bool json_ = false;
    QString error_;
};

} // namespace tessaro
