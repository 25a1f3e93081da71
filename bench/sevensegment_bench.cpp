// The read-out of the time-left window changes its text once a second; these measure what one
// change costs at that size (6 cells, 200 x 35 pixels).
#include "controls/SegmentGeometry.h"
#include "controls/SevenSegmentLabel.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>

namespace {

using tessaro::SegmentGeometry;
using tessaro::SegmentShape;
using tessaro::SevenSegmentLabel;

constexpr QSize kReadOut{200, 35};

void BM_Geometry(benchmark::State& state) {
    SegmentGeometry geometry;
    for (auto _ : state) {
        geometry.calcOutlines(kReadOut, 6, 4, 3, SegmentShape::Edge);
        benchmark::DoNotOptimize(geometry.point(5, 9, 0));
    }
}
BENCHMARK(BM_Geometry);

// Geometry, buffer rebuild and the copy out of the buffer, as one tick of the countdown.
void BM_TextChange(benchmark::State& state) {
    QWidget window;
    SevenSegmentLabel label(&window);
    label.resize(kReadOut);
    label.setDigitCount(6);
    window.show();
    QImage target(kReadOut, QImage::Format_RGB32);
    const QString texts[] = {QStringLiteral("019:59"), QStringLiteral("019:58")};
    int next = 0;
    for (auto _ : state) {
        label.setText(texts[next]);
        next ^= 1;
        label.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.constBits());
    }
    if (label.bufferRebuilds() < state.iterations()) {
        state.SkipWithError("the buffer was not rebuilt on every change");
    }
}
BENCHMARK(BM_TextChange);

// A paint with nothing changed: only the copy.
void BM_CopyOnly(benchmark::State& state) {
    QWidget window;
    SevenSegmentLabel label(&window);
    label.resize(kReadOut);
    label.setDigitCount(6);
    label.setText(QStringLiteral("019:59"));
    window.show();
    QImage target(kReadOut, QImage::Format_RGB32);
    label.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
    const int rebuilds = label.bufferRebuilds();
    for (auto _ : state) {
        label.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.constBits());
    }
    if (label.bufferRebuilds() != rebuilds) {
        state.SkipWithError("an unchanged read-out rebuilt its buffer");
    }
}
BENCHMARK(BM_CopyOnly);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
