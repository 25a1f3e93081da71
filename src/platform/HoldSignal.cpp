#include "platform/HoldSignal.h"

#include <QTimer>

namespace tessaro::platform {

void answerFromEventLoop(QObject* owner, std::function<void(std::vector<HoldReason>)> done,
                         std::vector<HoldReason> reasons) {
    QTimer::singleShot(0, owner,
                       [done = std::move(done), reasons = std::move(reasons)] { done(reasons); });
}

} // namespace tessaro::platform
