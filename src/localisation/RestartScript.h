#pragma once

#include <QByteArray>
#include <QString>

namespace tessaro {

// The script that starts the program again about a second after this copy has ended, so that
// every window is built anew in the language the user has just chosen.

// The file name of the script inside the data folder.
inline QString restartScriptName() {
    return QStringLiteral("start.sh");
}

// Where the script goes: the data folder, with a separator added when it has none.
QString restartScriptPath(const QString& dataFolder);

// `text` as one word of a POSIX shell command line, whatever characters (or bytes) it holds:
// inside single quotes nothing is special except the single quote, which is written as '\''.
QString shellQuoted(const QString& text);
QByteArray shellQuoted(const QByteArray& bytes);

// The whole script, with LF line ends (a CR would become part of each command): the comment
// lines, a one-second pause, then the program itself in place of the shell. The program's path
// goes in as the bytes the kernel knows it by, whatever name this copy reaches it through.
QByteArray restartScriptText(const QString& executablePath);

} // namespace tessaro
