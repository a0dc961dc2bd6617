// Times the report model of a completed run: BuildReport on the worked
// example and on the largest assay (31 samples, 32 replicas, 32 dilutions:
// 32768 responses, 32 response tables of 32 x 34 cells), and the double
// analysis of variance and the figure data of the largest assay alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/AnalysisRun.h"
#include "analysis/support/Assays.h"
#include "assay/Failure.h"
#include "report/AnovaTable.h"
#include "report/FigureData.h"
#include "report/Report.h"
#include "report/Responses.h"

using namespace valorin;

namespace {

// The engine tests' record with deterministic pseudo-random responses (as
// bench_analysis.cpp fills them).
std::unique_ptr<AssayData> Largest()
{
    // Standard at index 0 plus 31 samples, so s runs 0..31, giving 32 x 32 x 32 = 32768 responses.
    auto a = NewAssay(31, 32, 32, 1);
    unsigned x = 12345;
    for (int s = 0; s <= 31; ++s)
        for (int r = 1; r <= 32; ++r)
            for (int j = 1; j <= 32; ++j) {
                // Linear congruential step with a fixed seed: unsigned wrap-around is defined, so
                // every run of the binary gets the same responses.
                x = x * 1103515245u + 12345u;
                // Parallel-ish lines plus noise: the noise term is (x >> 16) % 1000 / 250, in
                // 0..3.996; for s = 2, j = 3 the line part is 30 + 1 + 1.2 = 32.2.
                a->RawDat(s, r, j) = static_cast<float>(10 * j + 0.5 * s + 0.2 * s * j + ((x >> 16) % 1000) / 250.0);
            }
    return a;
}

// Keeps the record, window and details alive together, because the report input holds pointers to
// all three.
struct Ran {
    std::unique_ptr<AssayData> a;
    RecordedWindow window;
    RunDetails details;
    bool ok = true;
};

// A Failure is caught and recorded in ok rather than thrown, so the benchmark can skip with an
// error.
std::unique_ptr<Ran> Run(std::unique_ptr<AssayData> a)
{
    auto r = std::make_unique<Ran>();
    r->a = std::move(a);
    try {
        RunAnalysisSteps(*r->a, r->window, DisplaySymbols{}, &r->details);
    } catch (const Failure&) {
        r->ok = false;
    }
    return r;
}

void BuildBench(benchmark::State& state, const Ran& r)
{
    if (!r.ok) {
        state.SkipWithError("the assay does not complete");
        return;
    }
    report::ReportInput in;
    in.data = r.a.get();
    in.details = &r.details;
    in.window = &r.window;
    // Fixed origin, time and user, so every iteration builds the same report.
    in.origin = {report::FileOrigin::State::Unchanged, "/lab/largest.vld", std::string(64, '0')};
    in.runTime = "2026-12-13T14:05:09+01:00";
    in.user = "bench";
    for (auto _ : state) {
        report::Report rep = report::BuildReport(in);
        benchmark::DoNotOptimize(rep.sections.data());
    }
}

void BM_BuildReport_WorkedExample(benchmark::State& state)
{
    // Built once on first call and reused by every repetition; only BuildReport is timed.
    static auto r = Run(WorkedExample());
    BuildBench(state, *r);
}

void BM_BuildReport_Largest_31x32x32(benchmark::State& state)
{
    static auto r = Run(Largest());
    BuildBench(state, *r);
}

void BM_AnovaTable_Largest(benchmark::State& state)
{
    static auto r = Run(Largest());
    for (auto _ : state) {
        // TransformedResponses runs inside the timed loop here, whereas FigureData's responses are
        // computed once before its loop.
        auto rows = report::AnovaTable(report::TransformedResponses(*r->a));
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_FigureData_Largest(benchmark::State& state)
{
    static auto r = Run(Largest());
    const report::Responses y = report::TransformedResponses(*r->a);
    for (auto _ : state) {
        report::Figure f = report::FigureData(y, 2.0);
        benchmark::DoNotOptimize(f.series.data());
    }
}

} // namespace

BENCHMARK(BM_BuildReport_WorkedExample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildReport_Largest_31x32x32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnovaTable_Largest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FigureData_Largest)->Unit(benchmark::kMillisecond);
// Default main: repetitions and interleaving come only from the command line.
BENCHMARK_MAIN();
