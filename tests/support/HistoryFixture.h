#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace tessaro::testing {

// Builds history.sqlite from the SQL of a fixture in tests/data, one statement a line.
inline bool loadHistoryFixture(const QString& sqlFile, const QString& databaseFile) {
    QFile sql(sqlFile);
    if (!sql.open(QIODevice::ReadOnly))
        return false;
    bool loaded = true;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(databaseFile);
        loaded = db.open();
        QSqlQuery query(db);
        for (const QString& line : QString::fromUtf8(sql.readAll()).split(u'\n')) {
            if (loaded && !line.isEmpty() && !line.startsWith(u"--"))
                loaded = query.exec(line);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return loaded;
}

} // namespace tessaro::testing
