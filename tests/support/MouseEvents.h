#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace tessaro::testing {

// Delivers a mouse event to a widget as the window system would: at a screen point, with the
// button changed by this event and the buttons held after it.
inline void sendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint global) {
    const QPointF local = target->mapFromGlobal(QPointF(global));
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, local, QPointF(global), changed, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace tessaro::testing
