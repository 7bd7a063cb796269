#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Runs the registered benchmarks and then prints each named ratio of two benchmarks' mean
// time per iteration (or of their medians, named "<benchmark>_median", over repetitions),
// measured side by side in this run: by wall-clock time and by the process's CPU time (the
// steadier of the two on a machine shared with other work; the work measured runs on one thread).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
                m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / unit;
                m_cpuSeconds[run.benchmark_name()] = run.GetAdjustedCPUTime() / unit;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const { return Find(m_seconds, name); }
    double CpuTime(const std::string& name) const { return Find(m_cpuSeconds, name); }

  private:
    static double Find(const std::map<std::string, double>& times, const std::string& name) {
        auto it = times.find(name);
        return it == times.end() ? 0 : it->second;
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
};

// A time the slowest of some benchmarks (their medians over repetitions) may take at most.
struct TimeLimit {
    std::string label;
    std::vector<std::string> names;
    double milliseconds;
};

inline int
RunWithRatios(int argc, char** argv,
              const std::vector<std::pair<std::string, std::pair<std::string, std::string>>>& ratios,
              const std::vector<TimeLimit>& limits = {}) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [label, pair] : ratios) {
        const double base = reporter.Time(pair.second);
        const double cpuBase = reporter.CpuTime(pair.second);
        if (base > 0 && cpuBase > 0)
            std::printf("RATIO %s: %.3f, cpu %.3f  (%s / %s)\n", label.c_str(),
                        reporter.Time(pair.first) / base, reporter.CpuTime(pair.first) / cpuBase,
                        pair.first.c_str(), pair.second.c_str());
    }
    for (const TimeLimit& limit : limits) {
        std::string slowest;
        for (const std::string& name : limit.names)
            if (reporter.Time(name) > 0 && (slowest.empty() || reporter.Time(name) > reporter.Time(slowest)))
                slowest = name;
        if (slowest.empty())
            continue;
        const auto verdict = [&](double seconds) { return seconds * 1e3 <= limit.milliseconds ? "met" : "missed"; };
        std::printf("LIMIT %s: %.1f ms, cpu %.1f ms (limit %.0f ms: wall %s, cpu %s; slowest %s)\n",
                    limit.label.c_str(), reporter.Time(slowest) * 1e3, reporter.CpuTime(slowest) * 1e3,
                    limit.milliseconds, verdict(reporter.Time(slowest)), verdict(reporter.CpuTime(slowest)),
                    slowest.c_str());
    }
    benchmark::Shutdown();
    return 0;
}

// The command line with five repetitions in random order asked for first, so both sides of a
// ratio meet the same load; flags given on the command line come later and win.
inline std::vector<char*> WithInterleavedRepetitions(int argc, char** argv) {
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, {repetitions, interleaving});
    return args;
}
