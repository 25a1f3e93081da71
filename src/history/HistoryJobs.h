#pragma once

#include <QDateTime>
#include <QIODevice>
#include <QString>

namespace tessaro {

// The helper program's side of the history: the rows the program hands over are written to the
// file, and the days no longer kept removed, each in a process that ends with the job, so that
// the program itself never maps SQLite for the few writes of a day. Each problem the file has
// is one line on `output`.

// Writes the rows on `input` (as rowsAsText gives them) to `fileName`. Returns 0 when all are
// written, 1 when they are not (the program keeps them), 2 when the input holds no rows.
int writeHistoryRows(const QString& fileName, QIODevice& input, QIODevice& output);

// Removes the rows that ended before `before` (ISO 8601); 0 when done, 1 when not, 2 for a
// moment that cannot be read.
int removeHistoryBefore(const QString& fileName, const QString& before, QIODevice& output);

} // namespace tessaro
