#pragma once

#include "platform/InputProbe.h"

#include <bitset>
#include <memory>
#include <QObject>

class QSocketNotifier;
struct _XDisplay;

namespace tessaro::platform {

// Keyboard and pointer state from the X server, on a connection of its own.
// Held keys come from XInput2 raw key events on the root window, which arrive whichever
// window has the focus; they fill a table that anyKeyDown() reads without a round trip.
// The pointer is read with one XQueryPointer per call.
class X11InputProbe final : public QObject, public InputProbe {
    Q_OBJECT
public:
    // Opens the display named by $DISPLAY; without one every cursor read fails and no key
    // is ever down.
    X11InputProbe();
    ~X11InputProbe() override;

    bool isConnected() const { return display_ != nullptr; }
    bool hasRawKeyEvents() const { return xinputOpcode_ >= 0; }

    std::optional<CursorPosition> cursorPosition() override;
    bool anyKeyDown() const override;
    void reconcileKeys() override;
    void setKeyPressedHandler(std::function<void()> handler) override;

private:
    void selectRawKeyEvents();
    void drainEvents();
    void drainQueuedEvents();
    void discardQueuedEvents();

    _XDisplay* display_ = nullptr;
    unsigned long rootWindow_ = 0;
    int xinputOpcode_ = -1;
    std::bitset<256> heldKeys_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> keyPressed_;
};

} // namespace tessaro::platform
