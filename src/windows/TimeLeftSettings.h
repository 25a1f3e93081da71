#pragma once

#include <optional>
#include <QColor>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <utility>

namespace tessaro {

class IniFile;

// The window's keys in the settings file. Reads fall back to their defaults; the writes of
// a move or a resize report nothing when the file cannot be written, since the window must
// go on being dragged and resized regardless.
class TimeLeftSettings {
public:
    explicit TimeLeftSettings(IniFile& settings);

    // Set during start-up once the window has its first size and place, so that the
    // start-up moves write what the next start reads.
    bool saveSizeOnResize = false;
    bool saveLeftOnMove = false;
    bool saveTopOnMove = false;

    // Any text that is not blank shows the idle row.
    bool idleRowShown() const;
    // The "Still Here" balloon is wanted unless the key holds exactly "OFF".
    bool balloonWanted() const;
    // A segment colour; a text that names no colour gives the default.
    QColor segmentColour(const QString& key, const QString& defaultText) const;

    // The stored size, each side only when its key exists; a side no window can have gives
    // the design size, as a value that is no number does.
    std::optional<int> savedWidth() const;
    std::optional<int> savedHeight() const;
    std::optional<int> savedLeft() const;
    std::optional<int> savedTop() const;

    // Left, then Top, each by its flag, in one write of the file.
    void recordMove(QPoint position);
    // Height, then Width, in one write of the file.
    void recordResize(QSize size);

private:
    std::optional<int> savedInteger(const QString& key, int defaultValue) const;
    std::optional<int> savedSide(const QString& key, int design) const;
    void write(const QList<std::pair<QString, QString>>& values);

    IniFile& settings_;
};

} // namespace tessaro
