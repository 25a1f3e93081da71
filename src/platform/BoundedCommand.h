#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>

class QObject;

namespace tessaro::platform {

// Runs a short-lived program that prints what the program wants to know, without waiting for
// it: `done` gets its standard output from the event loop once it has ended well (exit status
// 0), or nullopt when it could not be started, failed, printed more than `largestOutput`, or was
// still running after `bound`, when it is killed. The program runs in the C locale, so that its
// numbers and words are the ones a parser expects. Nothing is called once `owner` is gone; the
// program is killed with it.
void runBoundedCommand(QObject* owner, const QString& program, const QStringList& arguments,
                       std::chrono::milliseconds bound,
                       std::function<void(std::optional<QByteArray>)> done,
                       qsizetype largestOutput = 8 * 1024 * 1024);

} // namespace tessaro::platform
