#include "history/SqliteHistoryStore.h"

#include "core/HistoryRowText.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>
#include <utility>

namespace tessaro {

namespace {

// Moments are two integers: seconds since the epoch in UTC, and the offset from UTC the user's
// clock had. The instant orders and compares correctly across clock changes and time zones
// (local text does not: an hour repeats each autumn) and keeps the indexes small; the offset
// gives back the wall-clock time the user saw, so a day's figures stay that day's when the
// user later moves to another zone.
//
// Each schema version is reached from the one before by the statements listed for it, applied
// in order inside one transaction together with the new PRAGMA user_version.
const std::array<QStringList, SqliteHistoryStore::kSchemaVersion> kMigrations = {
    QStringList{
        QStringLiteral("CREATE TABLE work_periods ("
                       " id INTEGER PRIMARY KEY,"
                       " started_utc INTEGER NOT NULL, started_offset INTEGER NOT NULL,"
                       " ended_utc INTEGER NOT NULL, ended_offset INTEGER NOT NULL,"
                       " ending TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX work_periods_by_start ON work_periods (started_utc)"),
        QStringLiteral("CREATE INDEX work_periods_by_end ON work_periods (ended_utc)"),
        QStringLiteral("CREATE TABLE breaks ("
                       " id INTEGER PRIMARY KEY,"
                       " due_utc INTEGER NOT NULL, due_offset INTEGER NOT NULL,"
                       " alert_utc INTEGER, alert_offset INTEGER,"
                       " ended_utc INTEGER NOT NULL, ended_offset INTEGER NOT NULL,"
                       " ending TEXT NOT NULL,"
                       " seconds_open INTEGER NOT NULL DEFAULT 0,"
                       " postponed_seconds INTEGER NOT NULL DEFAULT 0,"
                       " held_seconds INTEGER NOT NULL DEFAULT 0,"
                       " held_by TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE INDEX breaks_by_due ON breaks (due_utc)"),
        QStringLiteral("CREATE TABLE pauses ("
                       " id INTEGER PRIMARY KEY,"
                       " started_utc INTEGER NOT NULL, started_offset INTEGER NOT NULL,"
                       " planned_until_utc INTEGER, planned_until_offset INTEGER,"
                       " ended_utc INTEGER NOT NULL, ended_offset INTEGER NOT NULL,"
                       " ending TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX pauses_by_start ON pauses (started_utc)"),
        QStringLiteral("CREATE INDEX pauses_by_end ON pauses (ended_utc)"),
    },
};

QDateTime moment(const QVariant& utc, const QVariant& offset) {
    // A fixed offset, not a QTimeZone made of it: making one names it, which for a year of rows
    // took longer than reading them.
    return QDateTime::fromSecsSinceEpoch(utc.toLongLong(), Qt::OffsetFromUTC, offset.toInt());
}

std::optional<QDateTime> optionalMoment(const QVariant& utc, const QVariant& offset) {
    if (utc.isNull())
        return std::nullopt;
    return moment(utc, offset);
}

void bindMoment(QSqlQuery& query, const QString& name, const std::optional<QDateTime>& when) {
    if (!when) {
        query.bindValue(u':' + name + QStringLiteral("_utc"), QVariant());
        query.bindValue(u':' + name + QStringLiteral("_offset"), QVariant());
        return;
    }
    query.bindValue(u':' + name + QStringLiteral("_utc"), when->toSecsSinceEpoch());
    query.bindValue(u':' + name + QStringLiteral("_offset"), when->offsetFromUtc());
}

// SQLITE_CORRUPT and SQLITE_NOTADB: the file is no database, or a damaged one.
bool isDamage(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return code == u"11" || code == u"26";
}

QSqlError insert(QSqlDatabase& db, const WorkPeriod& period) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending)"
        " VALUES (:started_utc, :started_offset, :ended_utc, :ended_offset, :ending)"));
    bindMoment(query, QStringLiteral("started"), period.startedAt);
    bindMoment(query, QStringLiteral("ended"), period.endedAt);
    query.bindValue(QStringLiteral(":ending"), endingWord(period.ending));
    return query.exec() ? QSqlError() : query.lastError();
}

QSqlError insert(QSqlDatabase& db, const BreakRecord& record) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO breaks (due_utc, due_offset, alert_utc, alert_offset, ended_utc, ended_offset,"
        " ending, seconds_open, postponed_seconds, held_seconds, held_by)"
        " VALUES (:due_utc, :due_offset, :alert_utc, :alert_offset, :ended_utc, :ended_offset,"
        " :ending, :seconds_open, :postponed_seconds, :held_seconds, :held_by)"));
    bindMoment(query, QStringLiteral("due"), record.dueAt);
    bindMoment(query, QStringLiteral("alert"), record.alertShownAt);
    bindMoment(query, QStringLiteral("ended"), record.endedAt);
    query.bindValue(QStringLiteral(":ending"), endingWord(record.ending));
    query.bindValue(QStringLiteral(":seconds_open"), record.secondsOpen);
    query.bindValue(QStringLiteral(":postponed_seconds"), record.postponedSeconds);
    query.bindValue(QStringLiteral(":held_seconds"), record.heldSeconds);
    // The reasons are single words ("microphone", "full-screen"): a comma keeps them apart.
    // An empty list joins to a null text, which would be bound as NULL.
    query.bindValue(QStringLiteral(":held_by"),
                    record.heldBy.isEmpty() ? QStringLiteral("") : record.heldBy.join(u','));
    return query.exec() ? QSqlError() : query.lastError();
}

QSqlError insert(QSqlDatabase& db, const PauseRecord& pause) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO pauses (started_utc, started_offset, planned_until_utc, planned_until_offset,"
        " ended_utc, ended_offset, ending)"
        " VALUES (:started_utc, :started_offset, :planned_until_utc, :planned_until_offset,"
        " :ended_utc, :ended_offset, :ending)"));
    bindMoment(query, QStringLiteral("started"), pause.startedAt);
    bindMoment(query, QStringLiteral("planned_until"), pause.plannedUntil);
    bindMoment(query, QStringLiteral("ended"), pause.endedAt);
    query.bindValue(QStringLiteral(":ending"), endingWord(pause.ending));
    return query.exec() ? QSqlError() : query.lastError();
}

QDateTime rowStart(const WorkPeriod& period) {
    return period.startedAt;
}
QDateTime rowStart(const BreakRecord& record) {
    return record.dueAt;
}
QDateTime rowStart(const PauseRecord& pause) {
    return pause.startedAt;
}

template <typename Row> void sortByStart(QList<Row>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return rowStart(a) < rowStart(b); });
}

int connectionCount = 0;

} // namespace

SqliteHistoryStore::SqliteHistoryStore(QString fileName, Options options)
    : fileName_(std::move(fileName)), options_(std::move(options)),
      connectionName_(QStringLiteral("tessaro-history-%1").arg(++connectionCount)) {}

SqliteHistoryStore::~SqliteHistoryStore() {
    flush();
    close();
    QSqlDatabase::removeDatabase(connectionName_);
}

void SqliteHistoryStore::fail(const QString& message) {
    if (std::exchange(failing_, true))
        return;
    if (options_.reportProblem)
        options_.reportProblem(message);
}

void SqliteHistoryStore::close() {
    // The connection stays registered until the store goes: handles to it may still be alive
    // in the caller's frame.
    if (!connected_)
        return;
    QSqlDatabase::database(connectionName_, false).close();
    connected_ = false;
}

SqliteHistoryStore::Opened SqliteHistoryStore::open() {
    if (connected_)
        return Opened::ready;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (!platform::isRegularFileOrMissing(fileName_ + QLatin1String(suffix))) {
            fail(QStringLiteral("Unable to write to %1: not a regular file.")
                     .arg(fileName_ + QLatin1String(suffix)));
            return Opened::failed;
        }
    }
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(fileName_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options_.busyTimeoutMs));
    connected_ = true;
    const auto failed = [this](const QSqlError& error) {
        if (isDamage(error))
            return Opened::damaged;
        fail(QStringLiteral("Unable to write to %1: %2").arg(fileName_, error.text()));
        close();
        return Opened::failed;
    };
    if (!db.open())
        return failed(db.lastError());
    QSqlQuery query(db);
    // The schema is read first, so that a damaged file shows before anything is written, and
    // the version is checked before the journal mode, which a newer file must keep as it is.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")) ||
        !query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failed(query.lastError());
    int version = query.value(0).toInt();
    if (version > kSchemaVersion) {
        close();
        return Opened::newer;
    }
    // Rows are written a few at a time and read for a month or so: a small page cache does,
    // and the program stays light while it runs all day.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) ||
        !query.exec(QStringLiteral("PRAGMA synchronous = NORMAL")) ||
        !query.exec(QStringLiteral("PRAGMA cache_size = -256")))
        return failed(query.lastError());
    if (version == kSchemaVersion)
        return Opened::ready;
    // Another copy may be migrating the same file: the version counts once the write lock is
    // ours.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failed(query.lastError());
    bool migrated = query.exec(QStringLiteral("PRAGMA user_version")) && query.next();
    if (migrated) {
        version = query.value(0).toInt();
        for (int next = version + 1; migrated && next <= kSchemaVersion; ++next) {
            for (const QString& statement : kMigrations.at(static_cast<std::size_t>(next - 1))) {
                if (!query.exec(statement)) {
                    migrated = false;
                    break;
                }
            }
        }
    }
    if (migrated && version < kSchemaVersion)
        migrated = query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    if (migrated && version > kSchemaVersion) {
        db.rollback();
        close();
        return Opened::newer;
    }
    if (!migrated || !query.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = query.lastError();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return failed(error);
    }
    return Opened::ready;
}

bool SqliteHistoryStore::moveAside() {
    close();
    const QFileInfo info(fileName_);
    const QString stem = info.path() + u'/' + info.completeBaseName() +
                         QStringLiteral(".corrupt-") +
                         options_.clock().toString(QStringLiteral("yyyy-MM-ddTHHmmss"));
    QString target = stem + QStringLiteral(".sqlite");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = stem + u'-' + QString::number(n) + QStringLiteral(".sqlite");
    if (!QFile::rename(fileName_, target)) {
        fail(QStringLiteral("Unable to write to %1: the file is damaged and cannot be moved aside.")
                 .arg(fileName_));
        return false;
    }
    // Its journal belongs to it: left here it would be played into the new file.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (QFileInfo::exists(fileName_ + QLatin1String(suffix)))
            QFile::rename(fileName_ + QLatin1String(suffix), target + QLatin1String(suffix));
    }
    movedAsideTo_ = target;
    if (options_.reportProblem)
        options_.reportProblem(QStringLiteral("%1 was damaged: kept as %2, a new one started.")
                                   .arg(fileName_, target));
    return true;
}

void SqliteHistoryStore::addWorkPeriod(const WorkPeriod& period) {
    add(period);
}

void SqliteHistoryStore::addBreak(const BreakRecord& record) {
    add(record);
}

void SqliteHistoryStore::addPause(const PauseRecord& pause) {
    add(pause);
}

void SqliteHistoryStore::add(Row row) {
    if (unwritten_.size() >= kMostUnwrittenRows)
        unwritten_.removeFirst();
    unwritten_.append(std::move(row));
    flush();
}

bool SqliteHistoryStore::flush() {
    if (unwritten_.isEmpty())
        return true;
    if (refusedNewer_)
        return false;
    // A damaged file is moved aside once per write; a new one that is damaged at once is not
    // chased further.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Opened opened = open();
        if (opened == Opened::damaged) {
            if (!moveAside())
                return false;
            opened = open();
        }
        if (opened == Opened::newer) {
            refusedNewer_ = true;
            fail(QStringLiteral("%1 is from a newer version of the program: it is left as it is "
                                "and nothing is written to it.")
                     .arg(fileName_));
            return false;
        }
        if (opened != Opened::ready) {
            close();
            return false;
        }
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        QSqlQuery query(db);
        bool written = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        QSqlError error = query.lastError();
        for (qsizetype i = 0; written && i < unwritten_.size(); ++i) {
            error = std::visit([&db](const auto& row) { return insert(db, row); }, unwritten_[i]);
            written = !error.isValid();
        }
        if (written) {
            written = query.exec(QStringLiteral("COMMIT"));
            error = query.lastError();
        }
        if (written) {
            unwritten_.clear();
            failing_ = false;
            return true;
        }
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        if (isDamage(error) && attempt == 0) {
            if (!moveAside())
                return false;
            continue;
        }
        fail(QStringLiteral("Unable to write to %1: %2").arg(fileName_, error.text()));
        close();
        return false;
    }
    return false;
}

QStringList SqliteHistoryStore::readStatements() {
    // The ranges asked for end now: what ended after their start is a few days' rows, while what
    // started before their end is the whole file. The unary plus keeps SQLite from the index on
    // the start (which it would take for the order, and read five years to find one month); the
    // few rows found through the end's are sorted in memory.
    return {
        QStringLiteral("SELECT started_utc, started_offset, ended_utc, ended_offset, ending"
                       " FROM work_periods WHERE +started_utc < :to AND ended_utc > :from"
                       " ORDER BY +started_utc, id"),
        QStringLiteral("SELECT due_utc, due_offset, alert_utc, alert_offset, ended_utc,"
                       " ended_offset, ending, seconds_open, postponed_seconds, held_seconds,"
                       " held_by FROM breaks WHERE due_utc >= :from AND due_utc < :to"
                       " ORDER BY due_utc, id"),
        QStringLiteral("SELECT started_utc, started_offset, planned_until_utc,"
                       " planned_until_offset, ended_utc, ended_offset, ending FROM pauses"
                       " WHERE +started_utc < :to AND ended_utc > :from"
                       " ORDER BY +started_utc, id"),
    };
}

std::optional<HistoryRows> SqliteHistoryStore::rowsBetween(const QDateTime& from,
                                                           const QDateTime& to) {
    if (refusedNewer_ || open() != Opened::ready) {
        close();
        return std::nullopt;
    }
    const qint64 fromUtc = from.toSecsSinceEpoch();
    const qint64 toUtc = to.toSecsSinceEpoch();
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    HistoryRows rows;
    // One read transaction: the three tables as of one moment.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN")))
        return std::nullopt;
    // Read once, front to back: without this Qt keeps a copy of every row read so far.
    query.setForwardOnly(true);
    const auto select = [&](const QString& statement) {
        query.prepare(statement);
        query.bindValue(QStringLiteral(":from"), fromUtc);
        query.bindValue(QStringLiteral(":to"), toUtc);
        return query.exec();
    };
    const QStringList statements = readStatements();
    bool read = select(statements[0]);
    while (read && query.next()) {
        const auto ending = endingFromWord<PeriodEnding>(query.value(4).toString());
        if (ending)
            rows.periods.append({moment(query.value(0), query.value(1)),
                                 moment(query.value(2), query.value(3)), *ending});
    }
    read = read && select(statements[1]);
    while (read && query.next()) {
        const auto ending = endingFromWord<BreakEnding>(query.value(6).toString());
        if (!ending)
            continue;
        const QString heldBy = query.value(10).toString();
        rows.breaks.append(
            {moment(query.value(0), query.value(1)), optionalMoment(query.value(2), query.value(3)),
             moment(query.value(4), query.value(5)), *ending, query.value(7).toLongLong(),
             query.value(8).toLongLong(), query.value(9).toLongLong(),
             heldBy.isEmpty() ? QStringList() : heldBy.split(u',')});
    }
    read = read && select(statements[2]);
    while (read && query.next()) {
        const auto ending = endingFromWord<PauseEnding>(query.value(6).toString());
        if (ending)
            rows.pauses.append({moment(query.value(0), query.value(1)),
                                optionalMoment(query.value(2), query.value(3)),
                                moment(query.value(4), query.value(5)), *ending});
    }
    query.finish();
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    if (!read) {
        close();
        return std::nullopt;
    }
    // What waits to be written is history all the same.
    for (const Row& row : unwritten_) {
        if (const auto* period = std::get_if<WorkPeriod>(&row)) {
            if (period->startedAt < to && period->endedAt > from)
                rows.periods.append(*period);
        } else if (const auto* record = std::get_if<BreakRecord>(&row)) {
            if (record->dueAt >= from && record->dueAt < to)
                rows.breaks.append(*record);
        } else if (const auto* pause = std::get_if<PauseRecord>(&row)) {
            if (pause->startedAt < to && pause->endedAt > from)
                rows.pauses.append(*pause);
        }
    }
    // The file's rows come sorted; only rows that wait to be written have to find their place.
    if (!unwritten_.isEmpty()) {
        sortByStart(rows.periods);
        sortByStart(rows.breaks);
        sortByStart(rows.pauses);
    }
    return rows;
}

bool SqliteHistoryStore::change(
    const QList<std::pair<QString, std::optional<qint64>>>& statements) {
    Opened opened = refusedNewer_ ? Opened::newer : open();
    // A damaged file is kept aside, as for a write, and the change made to the new one.
    if (opened == Opened::damaged && moveAside())
        opened = open();
    if (opened != Opened::ready) {
        close();
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlQuery query(db);
    bool changed = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    for (const auto& [statement, moment] : statements) {
        if (!changed)
            break;
        changed = query.prepare(statement);
        if (moment)
            query.bindValue(0, *moment);
        changed = changed && query.exec();
    }
    changed = changed && query.exec(QStringLiteral("COMMIT"));
    if (!changed) {
        const QSqlError error = query.lastError();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        fail(QStringLiteral("Unable to write to %1: %2").arg(fileName_, error.text()));
        close();
    }
    return changed;
}

bool SqliteHistoryStore::removeEndedBefore(const QDateTime& before) {
    const qint64 utc = before.toSecsSinceEpoch();
    const bool removed =
        change({{QStringLiteral("DELETE FROM work_periods WHERE ended_utc < ?"), utc},
                {QStringLiteral("DELETE FROM breaks WHERE ended_utc < ?"), utc},
                {QStringLiteral("DELETE FROM pauses WHERE ended_utc < ?"), utc}});
    if (removed) {
        unwritten_.removeIf([&before](const Row& row) { return rowEnd(row) < before; });
    }
    return removed;
}

bool SqliteHistoryStore::removeAll() {
    if (!change({{QStringLiteral("DELETE FROM work_periods"), std::nullopt},
                 {QStringLiteral("DELETE FROM breaks"), std::nullopt},
                 {QStringLiteral("DELETE FROM pauses"), std::nullopt}}))
        return false;
    unwritten_.clear();
    // Deleted rows stay readable in free pages and in the journal until they are overwritten.
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    query.exec(QStringLiteral("VACUUM"));
    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return true;
}

} // namespace tessaro
