#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Runs the registered benchmarks and then prints each named ratio of two benchmarks' mean
// time per iteration (or of their medians, named "<benchmark>_median", over repetitions),
// measured side by side in this run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        auto it = m_seconds.find(name);
        return it == m_seconds.end() ? 0 : it->second;
    }

  private:
    std::map<std::string, double> m_seconds;
};

inline int
RunWithRatios(int argc, char** argv,
              const std::vector<std::pair<std::string, std::pair<std::string, std::string>>>& ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [label, pair] : ratios) {
        const double base = reporter.Time(pair.second);
        if (base > 0)
            std::printf("RATIO %s: %.3f  (%s / %s)\n", label.c_str(), reporter.Time(pair.first) / base,
                        pair.first.c_str(), pair.second.c_str());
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
