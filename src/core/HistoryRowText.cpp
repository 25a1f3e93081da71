/*
 * Converts history rows to and from lines of compact JSON, one object per row tagged by "kind".
 * Writing visits the row variant and maps each struct to an object, with moments as ISO 8601
 * strings at their own UTC offset and endings as words taken by enum index from the tables below.
 * Reading reverses this line by line and gives up on the whole text at the first line that fails
 * to parse or to check. Each table must list its enum's values in declaration order, since index i
 * is taken as enumerator i.
 */
#include "core/HistoryRowText.h"

#include <array>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaro {

namespace {

// Endings are kept as words, so that a reordered enum cannot change the meaning of old rows.
constexpr std::array kPeriodEndings = {"alert", "natural-break", "reset", "pause", "exit", "sleep"};
constexpr std::array kBreakEndings = {
    "start-working", "ignored-then-start-working", "postponed", "rested", "reset", "pause", "exit",
    "sleep"};
constexpr std::array kPauseEndings = {"resumed", "reset", "exit"};

template <typename Enum, std::size_t N>
QString word(const std::array<const char*, N>& words, Enum value) {
    // at() throws std::out_of_range for a value past the table rather than reading beyond it.
    return QString::fromLatin1(words.at(static_cast<std::size_t>(value)));
}

template <typename Enum, std::size_t N>
std::optional<Enum> fromWord(const std::array<const char*, N>& words, const QString& text) {
    // An unknown word gives none, which makes rowOf reject the row.
    for (std::size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(words[i]))
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

QJsonValue momentValue(const std::optional<QDateTime>& when) {
    if (!when)
        return QJsonValue::Null;
    // The moment is fixed at its own current offset, so the string carries that offset instead of
    // depending on a zone.
    return when->toOffsetFromUtc(when->offsetFromUtc()).toString(Qt::ISODate);
}

// A moment that must be there; an invalid one when it is not.
QDateTime momentOf(const QJsonValue& value) {
    // A missing or non-string value turns into an empty string, which parses to an invalid moment.
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

std::optional<QDateTime> optionalMomentOf(const QJsonValue& value) {
    // JSON null and an absent key both mean none; any other value must parse, and when it does
    // not, the caller gets an invalid moment inside the optional.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return momentOf(value);
}

QJsonObject objectOf(const WorkPeriod& period) {
    return {{QStringLiteral("kind"), QStringLiteral("period")},
            {QStringLiteral("started"), momentValue(period.startedAt)},
            {QStringLiteral("ended"), momentValue(period.endedAt)},
            {QStringLiteral("ending"), endingWord(period.ending)}};
}

QJsonObject objectOf(const BreakRecord& record) {
    return {{QStringLiteral("kind"), QStringLiteral("break")},
            {QStringLiteral("due"), momentValue(record.dueAt)},
            {QStringLiteral("alert"), momentValue(record.alertShownAt)},
            {QStringLiteral("ended"), momentValue(record.endedAt)},
            {QStringLiteral("ending"), endingWord(record.ending)},
            {QStringLiteral("open"), record.secondsOpen},
            {QStringLiteral("postponed"), record.postponedSeconds},
            {QStringLiteral("held"), record.heldSeconds},
            {QStringLiteral("held_by"), QJsonArray::fromStringList(record.heldBy)}};
}

QJsonObject objectOf(const PauseRecord& pause) {
    return {{QStringLiteral("kind"), QStringLiteral("pause")},
            {QStringLiteral("started"), momentValue(pause.startedAt)},
            {QStringLiteral("until"), momentValue(pause.plannedUntil)},
            {QStringLiteral("ended"), momentValue(pause.endedAt)},
            {QStringLiteral("ending"), endingWord(pause.ending)}};
}

// "ended" is checked for every kind; missing counters read as 0, non-string held_by entries become
// empty strings, and an unknown kind rejects the row.
std::optional<HistoryRow> rowOf(const QJsonObject& object) {
    const QString kind = object.value(QStringLiteral("kind")).toString();
    const QString ending = object.value(QStringLiteral("ending")).toString();
    const QDateTime ended = momentOf(object.value(QStringLiteral("ended")));
    if (!ended.isValid())
        return std::nullopt;
    if (kind == u"period") {
        const auto how = endingFromWord<PeriodEnding>(ending);
        const QDateTime started = momentOf(object.value(QStringLiteral("started")));
        if (!how || !started.isValid())
            return std::nullopt;
        return WorkPeriod{started, ended, *how};
    }
    if (kind == u"break") {
        const auto how = endingFromWord<BreakEnding>(ending);
        const QDateTime due = momentOf(object.value(QStringLiteral("due")));
        const std::optional<QDateTime> alert =
            optionalMomentOf(object.value(QStringLiteral("alert")));
        // An alert value that is present but does not parse rejects the row; this is not the same
        // as a break without an alert.
        if (!how || !due.isValid() || (alert && !alert->isValid()))
            return std::nullopt;
        QStringList heldBy;
        for (const QJsonValue& reason : object.value(QStringLiteral("held_by")).toArray())
            heldBy.append(reason.toString());
        return BreakRecord{due,
                           alert,
                           ended,
                           *how,
                           object.value(QStringLiteral("open")).toInteger(),
                           object.value(QStringLiteral("postponed")).toInteger(),
                           object.value(QStringLiteral("held")).toInteger(),
                           heldBy};
    }
    if (kind == u"pause") {
        const auto how = endingFromWord<PauseEnding>(ending);
        const QDateTime started = momentOf(object.value(QStringLiteral("started")));
        const std::optional<QDateTime> until =
            optionalMomentOf(object.value(QStringLiteral("until")));
        if (!how || !started.isValid() || (until && !until->isValid()))
            return std::nullopt;
        return PauseRecord{started, until, ended, *how};
    }
    return std::nullopt;
}

} // namespace

QString endingWord(PeriodEnding ending) {
    return word(kPeriodEndings, ending);
}
QString endingWord(BreakEnding ending) {
    return word(kBreakEndings, ending);
}
QString endingWord(PauseEnding ending) {
    return word(kPauseEndings, ending);
}

template <> std::optional<PeriodEnding> endingFromWord<PeriodEnding>(const QString& text) {
    return fromWord<PeriodEnding>(kPeriodEndings, text);
}
template <> std::optional<BreakEnding> endingFromWord<BreakEnding>(const QString& text) {
    return fromWord<BreakEnding>(kBreakEndings, text);
}
template <> std::optional<PauseEnding> endingFromWord<PauseEnding>(const QString& text) {
    return fromWord<PauseEnding>(kPauseEndings, text);
}

QByteArray rowsAsText(const QList<HistoryRow>& rows) {
    QByteArray text;
    for (const HistoryRow& row : rows) {
        // std::visit picks the objectOf overload that matches the row's alternative.
        text += QJsonDocument(std::visit([](const auto& r) { return objectOf(r); }, row))
                    .toJson(QJsonDocument::Compact);
        text += '\n';
    }
    return text;
}

std::optional<QList<HistoryRow>> rowsFromText(const QByteArray& text) {
    QList<HistoryRow> rows;
    for (const QByteArray& line : text.split('\n')) {
        // Blank lines are skipped, so a trailing newline adds no row.
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        // One bad line yields none for the whole text, never a partial list.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        std::optional<HistoryRow> row = rowOf(document.object());
        if (!row)
            return std::nullopt;
        rows.append(std::move(*row));
    }
    return rows;
}

QDateTime rowEnd(const HistoryRow& row) {
    // Each alternative has an endedAt member, so one generic lambda serves all three.
    return std::visit([](const auto& r) { return r.endedAt; }, row);
}

} // namespace tessaro
