#pragma once

#include <functional>
#include <QByteArray>
#include <QString>

namespace tessaro::platform {

// Reads an environment variable; empty when unset. Injected so tests can choose the values.
using EnvironmentLookup = std::function<QString(const char* name)>;
QString systemEnvironment(const char* name);

// The running executable's path as the kernel names it, byte for byte (/proc/self/exe); empty
// when it cannot be read.
QByteArray executablePathBytes();

// A name that Qt can open for a path given as bytes. Names on Linux are bytes and Qt reads them
// as UTF-8, so a path that is not valid UTF-8 would come back as some other path. Such a path is
// opened once, and the name is that of the descriptor under /proc/<pid>/fd/: it reaches the same
// folder or file, from this process and from the programs it starts, for as long as the program
// runs. Empty when the path can be neither decoded nor opened.
QString openablePath(const QByteArray& path);

// The path's bytes, as the kernel is to be given them: the inverse of openablePath, for paths
// that must outlive the program (a script that starts it again).
QByteArray pathBytes(const QString& path);

// The running executable and its folder (without a trailing delimiter), named as openablePath
// names them. Empty when the executable cannot be found: never the current or the root folder.
QString executableFile();
QString executableFolder();

// A module the program loads on first use: the file beside the executable (the build tree and
// a portable copy), else the one in the install's library folder.
QString moduleFile(const QString& fileName);

// The per-user configuration folder: $XDG_CONFIG_HOME when it is an absolute path,
// else ~/.config. Without a trailing delimiter; empty when neither can be found.
QString perUserConfigFolder(const EnvironmentLookup& environment = systemEnvironment);

// Whether a new file can be created in the folder: creates "chk.tmp" exclusively (failing
// when it exists already), then removes it again.
bool isFolderWritable(const QString& folder);

// Creates the folder and its missing parents; failures are ignored.
void createFolders(const QString& folder);

} // namespace tessaro::platform
