#include "platform/BreakHoldProbe.h"

namespace tessaro::platform {

QString holdReasonName(HoldReason reason) {
    switch (reason) {
    case HoldReason::doNotDisturb:
        return QStringLiteral("do-not-disturb");
    case HoldReason::fullScreen:
        return QStringLiteral("full-screen");
    case HoldReason::microphone:
        return QStringLiteral("microphone");
    case HoldReason::camera:
        return QStringLiteral("camera");
    case HoldReason::screenShare:
        return QStringLiteral("screen-share");
    }
    return {};
}

} // namespace tessaro::platform
