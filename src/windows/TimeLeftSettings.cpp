#include "windows/TimeLeftSettings.h"

#include "app/ColorText.h"
#include "app/IniFile.h"

#include <algorithm>
#include <QGuiApplication>

namespace tessaro {

namespace {

QString section() {
    return QStringLiteral("Settings");
}

bool isBlank(QChar c) {
    return c.unicode() <= u' ';
}

// A size key that holds no number gives the design size, unscaled.
constexpr int kDesignWidthIfUnreadable = 265;
constexpr int kDesignHeightIfUnreadable = 85;

} // namespace

TimeLeftSettings::TimeLeftSettings(IniFile& settings) : settings_(settings) {}

bool TimeLeftSettings::idleRowShown() const {
    const QString text = settings_.ReadString(section(), QStringLiteral("ShowIdleTime"), QString());
    return !std::all_of(text.cbegin(), text.cend(), isBlank);
}

bool TimeLeftSettings::balloonWanted() const {
    const QString key = QStringLiteral("TrayNotifications");
    if (!settings_.ValueExists(section(), key))
        return true;
    return settings_.ReadString(section(), key, QString()) != QStringLiteral("OFF");
}

QColor TimeLeftSettings::segmentColour(const QString& key, const QString& defaultText) const {
    const QPalette palette = QGuiApplication::palette();
    const auto colourOf = [&palette](const QString& text) {
        const std::optional<TColor> value = StringToColor(text);
        return value ? ColorToQColor(*value, palette) : QColor();
    };
    const QColor stored = colourOf(settings_.ReadString(section(), key, defaultText));
    return stored.isValid() ? stored : colourOf(defaultText);
}

std::optional<int> TimeLeftSettings::savedInteger(const QString& key, int defaultValue) const {
    if (!settings_.ValueExists(section(), key))
        return std::nullopt;
    return settings_.ReadInteger(section(), key, defaultValue);
}

std::optional<int> TimeLeftSettings::savedWidth() const {
    return savedInteger(QStringLiteral("Width"), kDesignWidthIfUnreadable);
}

std::optional<int> TimeLeftSettings::savedHeight() const {
    return savedInteger(QStringLiteral("Height"), kDesignHeightIfUnreadable);
}

std::optional<int> TimeLeftSettings::savedLeft() const {
    return savedInteger(QStringLiteral("Left"), 0);
}

std::optional<int> TimeLeftSettings::savedTop() const {
    return savedInteger(QStringLiteral("Top"), 0);
}

void TimeLeftSettings::recordMove(QPoint position) {
    try {
        if (SaveLeftOnMove)
            settings_.WriteInteger(section(), QStringLiteral("Left"), position.x());
        if (SaveTopOnMove)
            settings_.WriteInteger(section(), QStringLiteral("Top"), position.y());
    } catch (const IniWriteError&) {
    }
}

void TimeLeftSettings::recordResize(QSize size) {
    if (!SaveSizeOnResize)
        return;
    try {
        settings_.WriteInteger(section(), QStringLiteral("Height"), size.height());
        settings_.WriteInteger(section(), QStringLiteral("Width"), size.width());
    } catch (const IniWriteError&) {
    }
}

} // namespace tessaro
