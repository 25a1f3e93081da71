#pragma once

#include "app/CommandLine.h"
#include "core/HistoryStore.h"

#include <functional>
#include <memory>
#include <QDateTime>
#include <QDBusConnection>
#include <QTextStream>

namespace tessaro {

// Sends one command of the command line to the copy that runs in this session and prints its
// answer in the language `translate` gives. Returns the exit status: 0 when done, 1 when no copy
// runs or it refused.
int runControlCommand(const CommandLine& commandLine, QDBusConnection connection, QTextStream& out,
                      QTextStream& err, const CommandLine::Translate& translate);

// Opens the history file, or gives none when the program keeps no history.
using HistoryOpener = std::function<std::unique_ptr<HistoryStore>(const QString& fileName)>;

// `tessaro stats`: the last days of the history in `store` (none: no history yet, every day
// empty) as a table, JSON or CSV, judged against the idle time. Returns the exit status: 1 when
// the history cannot be read.
int runStatsCommand(const CommandLine& commandLine, HistoryStore* store, const QDateTime& now,
                    qint64 idleSeconds, const QString& fileName, QTextStream& out, QTextStream& err,
                    const CommandLine::Translate& translate);

// Handles every command line but the plain start: help, version, errors, the history's figures
// and the commands for the running copy, in the language the program shows. Returns the exit
// status.
int runCommandLine(const CommandLine& commandLine, int& argc, char** argv,
                   const HistoryOpener& openHistory);

} // namespace tessaro
