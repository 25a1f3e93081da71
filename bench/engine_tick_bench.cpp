// Cost of one engine tick, including its read of the settings file, with a settings file as a
// user who has changed every option would have it.
#include "core/IniFile.h"
#include "core/WorkIdleEngine.h"
#include "fakes/FakeEngineOutputs.h"
#include "fakes/FakeInputProbe.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace tessaro;

// Written to disk once per fixture; the tick reads this file, so its number of keys and their
// lengths are part of the cost measured.
const char kTypicalSettings[] = "[Settings]\n"
                                "Minutes=25\n"
                                "IdleMinutes=3\n"
                                "ShowIdleTime=ON\n"
                                "ScreenSnap=ON\n"
                                "TrayNotifications=ON\n"
                                "StayOnTop=OFF\n"
                                "Height=85\n"
                                "Width=265\n"
                                "Left=1655\n"
                                "Top=955\n"
                                "7SegmentOn=$00E5E5D5\n"
                                "7SegmentOff=$00050505\n"
                                "Sound=/home/user/Music/Sounds/gentle-chime.wav\n"
                                "Alert=BREAK TIME!\n"
                                "LanguageFile=Deutsch.lang.txt\n";

struct Fixture {
    // Members initialise in declaration order: folder comes before settings, which needs its path,
    // and engine comes last because it holds references to probe, settings, log, timer and
    // outputs.
    Fixture()
        : settings(folder.filePath(QStringLiteral("settings.ini"))),
          engine({probe, settings, log, timer, outputs}, QStringLiteral("Tessaro"),
                 [](const QString& text) { return text; }) {
        QFile file(settings.fileName());
        // A missing or partial file would make the benchmark measure the fallback path instead, so
        // the run aborts.
        if (!file.open(QIODevice::WriteOnly) || file.write(kTypicalSettings) < 0)
            std::abort();
        file.close();
        // A long period keeps most measured ticks ordinary counting ticks; should an alert open
        // anyway, the hook set below closes it at once so the loop never waits.
        engine.setWorkMinutes(1000);
        engine.setRemainingWorkSeconds(60000);
        engine.captureCursor();
        outputs.whileAlertOpen = [this] { engine.onBreakAlertClosed(); };
    }

    QTemporaryDir folder;
    IniFile settings;
    testing::FakeInputProbe probe;
    testing::MemoryLog log;
    testing::FakeTickTimer timer;
    testing::FakeEngineOutputs outputs;
    WorkIdleEngine engine;
};

void BM_EngineTick(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        // A one-pixel move each iteration gives every tick a cursor position different from the
        // last.
        fixture.probe.moveBy(1, 0);
        fixture.engine.tick();
    }
    // Keeps the engine's output text live so the loop's work cannot be optimised away.
    benchmark::DoNotOptimize(fixture.outputs.workText);
}
BENCHMARK(BM_EngineTick);

// Reads one key alone, to tell the file read's share of a tick from the rest.
void BM_SettingsRead(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        QString value = fixture.settings.readString(QStringLiteral("Settings"),
                                                    QStringLiteral("ShowIdleTime"), QString());
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_SettingsRead);

} // namespace

BENCHMARK_MAIN();
