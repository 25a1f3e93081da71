#pragma once

#include <functional>
#include <QAccessible>
#include <QString>

class QWidget;

namespace tessaro {

// What a screen reader is told about a widget the toolkit cannot describe by itself: a custom
// widget's role, a text it shows that is read when asked but never announced as it changes (a
// clock that ticks every second would talk over everything), and what pressing it does. Set it
// up before the widget is given a name or shown: either makes the toolkit's own description of
// it, which stays.
struct AccessiblePart {
    QAccessible::Role role = QAccessible::Client;
    // The text the widget shows now; the reader hears the widget's accessible name (what it is)
    // followed by it.
    std::function<QString()> shownText = {};
    // What the reader's "press" does; a part without one offers no action.
    std::function<void()> press = {};
    // Whether the part is ticked, for one that can be; a part without this cannot be.
    std::function<bool()> checked = {};
};

void describeForScreenReaders(QWidget* widget, AccessiblePart part);

// The name a screen reader reads for the widget now.
QString spokenName(QWidget* widget);

} // namespace tessaro
