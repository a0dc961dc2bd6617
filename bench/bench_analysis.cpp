// Times one whole analysis run (transformation to show) on three assays: the
// worked example; the largest completely randomised assay (31 samples, 32
// replicas, 32 dilutions: 32768 responses); the largest Latin square that
// fits the record (3 samples, 4 dilutions: k = 16, 32 replica slots). The
// counter "allocs" is the number of heap allocations per run, counted by the
// replaced global operator new.
//
// Figures for what bounds the largest run: one 32-bit running sum over its
// 32768 responses in order (a chain of dependent float additions; the run's G
// is such a sum) and the double sum of their squares in the same order; and
// the texts of its
// 155 figures (31 samples x 5, FmtValue) on the values that run writes.
//
// Every benchmark runs 10 times, interleaved at random (unless the command
// line sets other repetitions), and the end line gives the largest run's CPU time over the running sum's,
// each the minimum of its repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <memory>
#include <new>
#include <vector>

#include <unistd.h>

#include "analysis/AnalysisRun.h"
#include "analysis/support/Assays.h"
#include "assay/Failure.h"
#include "assay/NumberText.h"

namespace {
std::atomic<long> g_allocs{0};
}

// Replaced global allocation functions (malloc/free underneath), counting.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n)
{
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace valorin;

namespace {

// A sink that keeps nothing.
struct NullSink : ResultsSink {
    void LayoutGrid(int) override {}
    void ShowNonLinearity(bool) override {}
    void WriteTest(ValidityTest, float, bool, const std::string& t) override { benchmark::DoNotOptimize(t.data()); }
    void WriteCell(int, int, double, const std::string& t) override { benchmark::DoNotOptimize(t.data()); }
    void Show() override {}
};

// The engine tests' record (NewAssay) with deterministic pseudo-random
// responses in every slot the run reads.
std::unique_ptr<AssayData> Assay(int smpN, int repN, int dilN, int design)
{
    auto a = NewAssay(smpN, repN, dilN, design);
    const int slots = design == 3 ? 2 * (smpN + 1) * dilN : repN;
    unsigned x = 12345;
    for (int s = 0; s <= smpN; ++s)
        for (int r = 1; r <= slots; ++r)
            for (int j = 1; j <= dilN; ++j) {
                x = x * 1103515245u + 12345u;
                a->RawDat(s, r, j) = static_cast<float>(10 * j + 0.5 * s + 0.2 * s * j + ((x >> 16) % 1000) / 250.0);
            }
    return a;
}

void RunBench(benchmark::State& state, AssayData& a)
{
    NullSink sink;
    const DisplaySymbols sym;
    try {
        RunAnalysisSteps(a, sink, sym);
    } catch (const Failure&) {
        state.SkipWithError("the assay does not complete");
        return;
    }
    const long before = g_allocs.load();
    for (auto _ : state) {
        RunAnalysisSteps(a, sink, sym);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations()));
}

void BM_WorkedExample(benchmark::State& state)
{
    static auto a = WorkedExample();
    RunBench(state, *a);
}
void BM_Largest_31x32x32(benchmark::State& state)
{
    static auto a = Assay(31, 32, 32, 1);
    RunBench(state, *a);
}
void BM_LatinSquare_k16(benchmark::State& state)
{
    static auto a = Assay(3, 0, 4, 3);
    RunBench(state, *a);
}

void BM_OrderedSum_32768(benchmark::State& state)
{
    static auto a = Assay(31, 32, 32, 1);
    const auto& y = a->RawDat.raw();
    for (auto _ : state) {
        float g = 0.0f;
        for (const float v : y)
            g = g + v;
        benchmark::DoNotOptimize(g);
    }
}

void BM_OrderedSquares_32768(benchmark::State& state)
{
    static auto a = Assay(31, 32, 32, 1);
    const auto& y = a->RawDat.raw();
    for (auto _ : state) {
        double q = 0.0;
        for (const float v : y)
            q += static_cast<double>(v) * v;
        benchmark::DoNotOptimize(q);
    }
}

// Keeps the figures a run writes.
struct FigureSink : NullSink {
    std::vector<double> figures;
    void WriteCell(int, int row, double v, const std::string&) override
    {
        if (row > 0)
            figures.push_back(v);
    }
};

void BM_FmtValue_Largest(benchmark::State& state)
{
    static auto a = Assay(31, 32, 32, 1);
    FigureSink sink;
    const DisplaySymbols sym;
    RunAnalysisSteps(*a, sink, sym);
    for (auto _ : state)
        for (const double v : sink.figures)
            benchmark::DoNotOptimize(FmtValue(v, sym).data());
    state.counters["figures"] = static_cast<double>(sink.figures.size());
}

// The console report, keeping each benchmark's least CPU time per iteration.
struct MinimumReporter : benchmark::ConsoleReporter {
    // Colours only on a terminal.
    MinimumReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> least;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0) {
                const double t = r.cpu_accumulated_time / static_cast<double>(r.iterations);
                auto [it, fresh] = least.emplace(r.benchmark_name(), t);
                if (!fresh)
                    it->second = std::min(it->second, t);
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_WorkedExample);
BENCHMARK(BM_Largest_31x32x32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LatinSquare_k16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderedSum_32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderedSquares_32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FmtValue_Largest)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // 10 repetitions interleaved at random unless the command line says
    // otherwise (its flags come later and win).
    char reps[] = "--benchmark_repetitions=10";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0], reps, interleave};
    args.insert(args.end(), argv + 1, argv + argc);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    MinimumReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto run = reporter.least.find("BM_Largest_31x32x32");
    const auto chain = reporter.least.find("BM_OrderedSum_32768");
    if (run != reporter.least.end() && chain != reporter.least.end())
        std::printf("largest run / ordered float sum over its 32768 responses (least CPU times): %.1f us / %.1f us = %.2f\n",
                    run->second * 1e6, chain->second * 1e6, run->second / chain->second);
    return 0;
}
