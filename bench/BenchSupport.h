#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Runs the registered benchmarks and then prints each named ratio of two benchmarks' time per
// iteration, measured side by side in this run: the median of the repetitions when a benchmark
// repeats, otherwise its mean. Benchmarks are named without their options ("Fill", not
// "Fill/repeats:5").
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                m_means[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        if (auto it = m_medians.find(name); it != m_medians.end())
            return it->second;
        auto it = m_means.find(name);
        return it == m_means.end() ? 0 : it->second;
    }

  private:
    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_means;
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
