/*
 * Keeps a registry of AccessiblePart descriptions keyed by widget and installs, on the first
 * registration, an accessibility factory that wraps registered widgets in DescribedWidget. The
 * factory reads the registry only when the toolkit asks for a widget's interface, so a part must
 * be registered before that happens. DescribedWidget calls the part's callbacks on each query, so
 * the name, the state and the press follow their current results.
 */
#include "controls/AccessibleParts.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace tessaro {

namespace {

// A function-local static is built on first use, so it exists before any registration whatever the
// order of static initialization.
QHash<const QObject*, AccessiblePart>& parts() {
    static QHash<const QObject*, AccessiblePart> registered;
    return registered;
}

class DescribedWidget final : public QAccessibleWidget {
public:
    DescribedWidget(QWidget* widget, const AccessiblePart& part)
        : QAccessibleWidget(widget, part.role), part_(part) {}

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !part_.shownText)
            return QAccessibleWidget::text(kind);
        const QString what = widget()->accessibleName();
        const QString shown = part_.shownText();
        if (what.isEmpty())
            return shown;
        // A name "Clock" with shown text "12:05" gives "Clock 12:05"; when either side is empty,
        // only the other is returned.
        return shown.isEmpty() ? what : what + u' ' + shown;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (part_.checked) {
            state.checkable = true;
            state.checked = part_.checked();
        }
        return state;
    }

    // The widget's own actions (focus) come after the press, which a reader offers first.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (part_.press)
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override {
        if (name == pressAction() && part_.press) {
            // A disabled widget ignores the press, but the name is still handled here and never
            // reaches the base class.
            if (widget()->isEnabled())
                part_.press();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    AccessiblePart part_;
};

QAccessibleInterface* describedWidgetFactory(const QString&, QObject* object) {
    const auto found = parts().constFind(object);
    // Unregistered objects get nullptr, so the toolkit uses its own interface for them.
    if (found == parts().constEnd() || !object->isWidgetType())
        return nullptr;
    return new DescribedWidget(static_cast<QWidget*>(object), *found);
}

} // namespace

void describeForScreenReaders(QWidget* widget, AccessiblePart part) {
    static const bool installed = [] {
        QAccessible::installFactory(describedWidgetFactory);
        return true;
    }();
    Q_UNUSED(installed)
    if (!parts().contains(widget)) {
        // This is connected only on the first registration, so describing a widget again adds no
        // second handler.
        QObject::connect(widget, &QObject::destroyed, [widget] { parts().remove(widget); });
    }
    parts().insert(widget, std::move(part));
}

QString spokenName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace tessaro
