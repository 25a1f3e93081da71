/*
 * Builds the restart script that the language window writes into the data folder: its path, and
 * text that pauses a second and then replaces the shell with the program, whose path is quoted as
 * a single shell word.
 */
#include "localisation/RestartScript.h"

#include "platform/Paths.h"

namespace tessaro {

QString restartScriptPath(const QString& dataFolder) {
    return dataFolder.endsWith(u'/') ? dataFolder + restartScriptName()
                                     : dataFolder + u'/' + restartScriptName();
}

QString shellQuoted(const QString& text) {
    QString quoted = text;
    // Each quote closes the quoted run, adds an escaped quote and reopens it, so a'b becomes
    // 'a'\''b'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QByteArray shellQuoted(const QByteArray& bytes) {
    QByteArray quoted = bytes;
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

QByteArray restartScriptText(const QString& executablePath) {
    return QByteArrayLiteral("#!/bin/sh\n"
                             "# This file was created automatically to restart the program.\n"
                             "# It is safe to delete this file.\n"
                             // The old copy needs a moment to end before the new one starts.
                             "sleep 1\n"
                             "exec ") +
           shellQuoted(platform::pathBytes(executablePath)) + '\n';
}

} // namespace tessaro
