/*
 * Turns a list of per-day figures into three outputs: an indented JSON document with each day, the
 * totals and the first and last dates, a CSV with a header and one line per day, and a text table
 * with translated headings and a total row. figuresObject and cells give the same seven figures in
 * the same order, and totalOf supplies the totals for both JSON and the table. Durations stay
 * whole seconds in JSON and CSV but become hours and minutes in the table.
 */
#include "app/HistoryReport.h"

#include "app/TerminalColumns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaro {

namespace {

QString isoDate(const QDate& day) {
    return day.toString(Qt::ISODate);
}

QJsonObject figuresObject(const DayFigures& figures) {
    return {
        {QStringLiteral("seconds_worked"), figures.secondsWorked},
        {QStringLiteral("breaks_due"), figures.breaksDue},
        {QStringLiteral("breaks_taken"), figures.breaksTaken()},
        {QStringLiteral("natural_breaks"), figures.naturalBreaks},
        {QStringLiteral("breaks_ignored"), figures.breaksIgnored},
        {QStringLiteral("breaks_postponed"), figures.breaksPostponed},
        {QStringLiteral("longest_stretch_seconds"), figures.longestStretchSeconds},
    };
}

QStringList cells(const DayFigures& figures) {
    return {hoursAndMinutes(figures.secondsWorked),        QString::number(figures.breaksDue),
            QString::number(figures.breaksTaken()),        QString::number(figures.naturalBreaks),
            QString::number(figures.breaksIgnored),        QString::number(figures.breaksPostponed),
            hoursAndMinutes(figures.longestStretchSeconds)};
}

} // namespace

QByteArray historyJson(const QList<DayFigures>& days) {
    QJsonArray rows;
    for (const DayFigures& day : days) {
        QJsonObject row = figuresObject(day);
        row.insert(QStringLiteral("date"), isoDate(day.day));
        rows.append(row);
    }
    QJsonObject report{{QStringLiteral("days"), rows},
                       {QStringLiteral("totals"), figuresObject(totalOf(days))}};
    // "from" and "to" are simply the first and last entries as given, not a sorted range; an empty
    // list leaves both keys out while "days" stays an empty array.
    if (!days.isEmpty()) {
        report.insert(QStringLiteral("from"), isoDate(days.first().day));
        report.insert(QStringLiteral("to"), isoDate(days.last().day));
    }
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

QString historyCsv(const QList<DayFigures>& days) {
    QString csv = QStringLiteral("date,seconds_worked,breaks_due,breaks_taken,natural_breaks,"
                                 "breaks_ignored,breaks_postponed,longest_stretch_seconds\n");
    for (const DayFigures& day : days) {
        csv += isoDate(day.day);
        // The values follow the header's column order; the counts are widened to qint64 so one
        // initializer list holds them all.
        for (const qint64 value :
             {day.secondsWorked, qint64(day.breaksDue), qint64(day.breaksTaken()),
              qint64(day.naturalBreaks), qint64(day.breaksIgnored), qint64(day.breaksPostponed),
              day.longestStretchSeconds})
            csv += u',' + QString::number(value);
        csv += u'\n';
    }
    return csv;
}

QString historyTable(const QList<DayFigures>& days,
                     const std::function<QString(const QString&)>& translate) {
    QList<QStringList> rows;
    rows.append({translate(QStringLiteral("Date")), translate(QStringLiteral("Worked")),
                 translate(QStringLiteral("Due")), translate(QStringLiteral("Taken")),
                 translate(QStringLiteral("Natural")), translate(QStringLiteral("Ignored")),
                 translate(QStringLiteral("Postponed")),
                 translate(QStringLiteral("Longest stretch"))});
    // Each day row and the total row carry the same seven cells after the first column, so every
    // row is as long as the heading row that sets the number of widths.
    for (const DayFigures& day : days)
        rows.append(QStringList{isoDate(day.day)} + cells(day));
    rows.append(QStringList{translate(QStringLiteral("Total"))} + cells(totalOf(days)));

    // Widths on the screen, not in characters: a Chinese, Japanese or Korean heading takes
    // two columns a character.
    QList<qsizetype> widths(rows.first().size(), 0);
    for (const QStringList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], terminalColumns(row[column]));
    }
    // Never negative, since each width is the largest over all rows: a column 9 wide and the cell
    // "1:05" (4 columns) gets 5 spaces.
    const auto padding = [&widths](const QString& cell, qsizetype column) {
        return QString(widths[column] - terminalColumns(cell), u' ');
    };
    QString table;
    for (const QStringList& row : rows) {
        // The first column is padded on its right, so dates align left; the others are padded on
        // their left, so figures line up at their right edge, two spaces apart.
        QString line = row[0] + padding(row[0], 0);
        for (qsizetype column = 1; column < row.size(); ++column)
            line += QStringLiteral("  ") + padding(row[column], column) + row[column];
        table += line + u'\n';
    }
    return table;
}

} // namespace tessaro
