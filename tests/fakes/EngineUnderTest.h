#pragma once

#include "core/IniFile.h"
#include "core/WorkIdleEngine.h"
#include "fakes/FakeEngineOutputs.h"
#include "fakes/FakeInputProbe.h"

#include <QTemporaryDir>

namespace tessaro::testing {

// The engine among fakes, as start-up leaves it: the period lengths, the full period, the
// cursor captured; its settings in a folder of its own. Texts go untranslated.
class EngineUnderTest {
public:
    EngineUnderTest(qint64 minutes, qint64 idleMinutes)
        : settings(folder.filePath(QStringLiteral("settings.ini"))),
          engine({probe, settings, log, timer, outputs}, QStringLiteral("Tessaro"),
                 [](const QString& text) { return text; }) {
        engine.setWorkMinutes(minutes);
        engine.setIdleMinutes(idleMinutes);
        engine.setRemainingWorkSeconds(minutes * 60);
        engine.captureCursor();
    }

    QTemporaryDir folder;
    IniFile settings;
    FakeInputProbe probe;
    MemoryLog log;
    FakeTickTimer timer;
    FakeEngineOutputs outputs;
    WorkIdleEngine engine;
};

} // namespace tessaro::testing
