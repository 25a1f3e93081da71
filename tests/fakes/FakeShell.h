#pragma once

#include "platform/Shell.h"

#include <QList>

namespace tessaro::testing {

class FakeShell final : public platform::Shell {
public:
    QList<QUrl> opened;
    void openUrl(const QUrl& url) override { opened.append(url); }
};

} // namespace tessaro::testing
