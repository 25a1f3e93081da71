#include "controls/ScrollText.h"

namespace tessaro {

namespace {

// Substring from a 1-based position, empty for a non-positive count or a start past the end.
// QString::mid and left treat negative counts as "everything", which is not wanted here.
QString substring(const QString& text, qsizetype start, qsizetype count) {
    if (count <= 0 || start < 1 || start > text.size()) {
        return {};
    }
    return text.mid(start - 1, count);
}

} // namespace

QString textMovedLeft(const QString& text, bool loop) {
    const qsizetype len = text.size();
    QString moved = substring(text, 2, len - 1);
    if (loop) {
        moved += substring(text, 1, 1);
    }
    return moved;
}

QString textMovedRight(const QString& text, bool loop) {
    const qsizetype len = text.size();
    const QString head = loop ? substring(text, len, 1) : QStringLiteral(" ");
    return head + substring(text, 1, len - 1);
}

QString textPaddedToCells(const QString& text, int cells) {
    return text.size() < cells ? text + QString(cells - text.size(), u' ') : text;
}

} // namespace tessaro
