/*
 * Reads and writes the time-left window's keys in the Settings section of an IniFile held by
 * reference, which must outlive this object. A place or size key that is absent gives an empty
 * optional so the window can choose a default; other reads fall back to defaults. Each move or
 * resize gathers its keys under the three save flags and goes out in one writeStrings call.
 */
#include "windows/TimeLeftSettings.h"

#include "core/BlankText.h"
#include "core/ColorText.h"
#include "core/IniFile.h"
#include "ui/ColorConversion.h"

#include <QGuiApplication>

namespace tessaro {

namespace {

QString section() {
    return QStringLiteral("Settings");
}

// A size key that holds no number gives the design size, unscaled.
constexpr int kDesignWidthIfUnreadable = 265;
constexpr int kDesignHeightIfUnreadable = 85;
// A side of no pixels hides the window for good; beyond this no screen shows it whole.
constexpr int kLargestSide = 16384;

} // namespace

TimeLeftSettings::TimeLeftSettings(IniFile& settings) : settings_(settings) {}

bool TimeLeftSettings::idleRowShown() const {
    const QString text = settings_.readString(section(), QStringLiteral("ShowIdleTime"), QString());
    return !isBlankText(text);
}

bool TimeLeftSettings::balloonWanted() const {
    const QString key = QStringLiteral("TrayNotifications");
    // A missing key means the balloon is wanted, and so does any present value other than exactly
    // OFF, an empty one included.
    if (!settings_.valueExists(section(), key))
        return true;
    return settings_.readString(section(), key, QString()) != QStringLiteral("OFF");
}

QColor TimeLeftSettings::segmentColour(const QString& key, const QString& defaultText) const {
    const QPalette palette = QGuiApplication::palette();
    const auto colourOf = [&palette](const QString& text) {
        const std::optional<StoredColor> value = stringToColor(text);
        return value ? colorToQColor(*value, palette) : QColor();
    };
    const QColor stored = colourOf(settings_.readString(section(), key, defaultText));
    // A stored text that names no colour falls back to parsing the default text; if that fails
    // too, the result is an invalid QColor.
    return stored.isValid() ? stored : colourOf(defaultText);
}

// Existence is checked first because readInteger's fallback cannot tell a missing key from one
// that holds the default.
std::optional<int> TimeLeftSettings::savedInteger(const QString& key, int defaultValue) const {
    if (!settings_.valueExists(section(), key))
        return std::nullopt;
    return settings_.readInteger(section(), key, defaultValue);
}

std::optional<int> TimeLeftSettings::savedSide(const QString& key, int design) const {
    const std::optional<int> side = savedInteger(key, design);
    // Width=0 or Width=20000 gives 265, not an empty optional, so the window is sized rather than
    // left to the caller's default.
    if (side && (*side < 1 || *side > kLargestSide))
        return design;
    return side;
}

std::optional<int> TimeLeftSettings::savedWidth() const {
    return savedSide(QStringLiteral("Width"), kDesignWidthIfUnreadable);
}

std::optional<int> TimeLeftSettings::savedHeight() const {
    return savedSide(QStringLiteral("Height"), kDesignHeightIfUnreadable);
}

std::optional<int> TimeLeftSettings::savedLeft() const {
    return savedInteger(QStringLiteral("Left"), 0);
}

std::optional<int> TimeLeftSettings::savedTop() const {
    return savedInteger(QStringLiteral("Top"), 0);
}

void TimeLeftSettings::recordMove(QPoint position) {
    QList<std::pair<QString, QString>> values;
    // With neither flag set the list stays empty, and write skips it.
    if (saveLeftOnMove)
        values.append({QStringLiteral("Left"), QString::number(position.x())});
    if (saveTopOnMove)
        values.append({QStringLiteral("Top"), QString::number(position.y())});
    write(values);
}

void TimeLeftSettings::recordResize(QSize size) {
    if (!saveSizeOnResize)
        return;
    write({{QStringLiteral("Height"), QString::number(size.height())},
           {QStringLiteral("Width"), QString::number(size.width())}});
}

void TimeLeftSettings::write(const QList<std::pair<QString, QString>>& values) {
    if (values.isEmpty())
        return;
    // Only IniWriteError is swallowed, so a move or resize never throws for an unwritable file;
    // other exceptions pass on.
    try {
        settings_.writeStrings(section(), values);
    } catch (const IniWriteError&) {
    }
}

} // namespace tessaro
