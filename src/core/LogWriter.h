#pragma once

#include <QString>

namespace tessaro {

// Where the program's event lines go.
class LogWriter {
public:
    virtual ~LogWriter() = default;
    virtual void addLog(const QString& message) = 0;
};

} // namespace tessaro
