#pragma once
// Paired benchmarks: the program's way and the raw SQLite (or bare Qt) way of
// the same work run alternately in one iteration, so that a loaded machine
// slows both alike; reported as medians and the median of the per-pair ratios.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A run at a small size (ORVO_BENCH_SMALL set, as CI runs every benchmark
// once so that none breaks unseen): `small` instead of `full`.
inline int Size(int full, int small)
{
    return qEnvironmentVariableIsEmpty("ORVO_BENCH_SMALL") ? full : small;
}

// Peak resident memory of this process in kB (-1 when unknown).
inline long PeakKb()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct PairResult {
    double StackMs = 0, RawMs = 0, Ratio = 0;
    std::size_t Pairs = 0;
    bool Failed = false;   // its raw side failed: the ratio measures nothing
};

// What a pair's raw side must pay that the program's side pays too (the
// schema's own constraints and triggers), printed beside its ratio.
inline std::map<std::string, std::string>& RawPays()
{
    static std::map<std::string, std::string> pays;
    return pays;
}

inline void NameRawCheck(const std::string& label, const std::string& what)
{
    RawPays()[label] = what;
}

// The last run of each pair, printed by PrintPairSummary.
inline std::map<std::string, PairResult>& PairResults()
{
    static std::map<std::string, PairResult> results;
    return results;
}

// What went wrong on raw sides; a bench with any exits non-zero. A ratio
// over a raw side that failed, or did other work than the program's side,
// would be printed as a figure while it measures nothing.
inline std::vector<std::string>& Failures()
{
    static std::vector<std::string> failures;
    return failures;
}

inline void Fail(const std::string& why)
{
    if (std::find(Failures().begin(), Failures().end(), why) != Failures().end())
        return;
    Failures().push_back(why);
    std::fprintf(stderr, "raw side failed: %s\n", why.c_str());
    std::fflush(stderr);
}

// A pair that cannot run: its raw side failed before it (a check of what it draws).
inline void FailPair(const std::string& label, const std::string& why)
{
    Fail(label + ": " + why);
    PairResults()[label].Failed = true;
}

// ORVO_BENCH_BREAK_RAW set: the raw sides' statements and drawings are
// spoilt, so that a test can see every bench fail on a broken raw side.
inline bool BreakRaw()
{
    static const bool broken = !qEnvironmentVariableIsEmpty("ORVO_BENCH_BREAK_RAW");
    return broken;
}

// The raw side's rows against the program's side's: none, or another
// number, fails the bench.
inline bool SameRows(const std::string& what, long long programRows, long long rawRows)
{
    const auto marked = [&] {
        if (const auto it = PairResults().find(what); it != PairResults().end())
            it->second.Failed = true;
        return false;
    };
    if (rawRows <= 0) {
        Fail(what + ": the raw side returned no rows (the program's side " + std::to_string(programRows) + ")");
        return marked();
    }
    if (rawRows != programRows) {
        Fail(what + ": the raw side returned " + std::to_string(rawRows) + " rows, the program's side " + std::to_string(programRows));
        return marked();
    }
    return true;
}

// main()'s exit code: 1 when a raw side failed.
inline int ExitCode()
{
    if (Failures().empty())
        return 0;
    std::fprintf(stderr, "%zu raw side failure(s): the figures above do not count\n", Failures().size());
    std::fflush(stderr);
    return 1;
}

// Seconds of one call; `f` may return a time of its own (measured inside a
// child process, say) as a double in seconds.
template <class F>
double TimeOf(F& f)
{
    if constexpr (std::is_same_v<decltype(f()), double>) {
        return f();
    } else {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
}

// Register with ->UseManualTime(): an iteration's time is the pair's.
template <class Stack, class Raw>
void RunPaired(benchmark::State& state, const std::string& label, Stack&& stack, Raw&& raw)
{
    std::vector<double> s, r, ratio;
    const std::size_t failedBefore = Failures().size();
    std::size_t i = 0;
    for (auto _ : state) {
        double ts, tr;
        if (i++ % 2 == 0) {
            ts = TimeOf(stack);
            tr = TimeOf(raw);
        } else {
            tr = TimeOf(raw);
            ts = TimeOf(stack);
        }
        s.push_back(ts);
        r.push_back(tr);
        ratio.push_back(tr > 0 ? ts / tr : 0);
        state.SetIterationTime(ts + tr);
    }
    PairResult p{Median(s) * 1e3, Median(r) * 1e3, Median(ratio), s.size(), Failures().size() != failedBefore};
    if (p.Failed)
        state.SkipWithError("the raw side failed");
    state.counters["stack_ms"] = p.StackMs;
    state.counters["raw_ms"] = p.RawMs;
    state.counters["ratio"] = p.Ratio;
    PairResults()[label] = p;
}

inline void PrintPairSummary()
{
    for (const auto& [label, p] : PairResults())
        if (p.Failed)
            std::printf("%s / raw: FAILED (its raw side failed)\n", label.c_str());
        else
            std::printf("%s / raw: %.2fx  (medians %.3f ms vs %.3f ms over %zu alternating pairs)\n", label.c_str(), p.Ratio,
                    p.StackMs, p.RawMs, p.Pairs);
    for (const auto& [label, what] : RawPays())
        if (PairResults().count(label))
            std::printf("%s: the raw side pays %s\n", label.c_str(), what.c_str());
    std::fflush(stdout);
}

// main() of a benchmark over widgets: an offscreen application unless a
// platform is set; then `child`, which may run the process as a child of the
// benchmark and give its exit code (or -1 to go on); then the benchmarks,
// their pair summary and `after`.
template <class Child = int (*)(), class After = void (*)()>
int RunWidgetBenchmarks(int argc, char** argv, Child child = [] { return -1; }, After after = [] {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const int code = child(); code >= 0)
        return code;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintPairSummary();
    after();
    std::fflush(stdout);
    return ExitCode();
}

} // namespace bench
