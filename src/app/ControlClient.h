#pragma once

#include "app/CommandLine.h"

#include <QDBusConnection>
#include <QTextStream>

namespace tessaro {

// Sends one command of the command line to the copy that runs in this session and prints its
// answer in the language `translate` gives. Returns the exit status: 0 when done, 1 when no copy
// runs or it refused.
int runControlCommand(const CommandLine& commandLine, QDBusConnection connection, QTextStream& out,
                      QTextStream& err, const CommandLine::Translate& translate);

// Handles every command line but the plain start: help, version, errors and the commands for the
// running copy, in the language the program shows. Returns the exit status.
int runCommandLine(const CommandLine& commandLine, int& argc, char** argv);

} // namespace tessaro
