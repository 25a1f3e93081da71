#pragma once

#include <functional>
#include <QString>

namespace tessaro::platform {

// Reads an environment variable; empty when unset. Injected so tests can choose the values.
using EnvironmentLookup = std::function<QString(const char* name)>;
QString systemEnvironment(const char* name);

// Folder of the running executable, without a trailing delimiter.
QString executableFolder();

// The per-user configuration folder: $XDG_CONFIG_HOME when it is an absolute path,
// else ~/.config. Without a trailing delimiter; empty when neither can be found.
QString perUserConfigFolder(const EnvironmentLookup& environment = systemEnvironment);

// Whether a new file can be created in the folder: creates "chk.tmp" exclusively (failing
// when it exists already), then removes it again.
bool isFolderWritable(const QString& folder);

// Creates the folder and its missing parents; failures are ignored.
void createFolders(const QString& folder);

} // namespace tessaro::platform
