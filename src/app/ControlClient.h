#pragma once

#include "app/CommandLine.h"

#include <QDBusConnection>
#include <QTextStream>

namespace tessaro {

// Sends one command of the command line to the copy that runs in this session and prints its
// answer. Returns the exit status: 0 when done, 1 when no copy runs or it refused.
int runControlCommand(const CommandLine& commandLine, QDBusConnection connection, QTextStream& out,
                      QTextStream& err);

// Handles every command line but the plain start: help, version, errors and the commands for the
// running copy. Returns the exit status.
int runCommandLine(const CommandLine& commandLine, int& argc, char** argv);

} // namespace tessaro
