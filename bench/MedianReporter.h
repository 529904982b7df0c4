#pragma once
// For benchmark programs that print figures drawn from several benchmarks of one run (a ratio,
// a cost per player): runs the benchmarks with interleaved repetitions, keeps each one's median
// time and hands them to a summary printed after Google Benchmark's table.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Called once every benchmark has run.
    using Summary = std::function<void(const MedianReporter& medians)>;

    explicit MedianReporter(Summary summary)
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular),
          summary_(std::move(summary)) {}

    // The median time of a benchmark ("PlayerFrame/16") in microseconds, or nullptr when it did
    // not run: the CPU time of the thread that ran it, which other programs on a busy machine
    // disturb far less than the real time.
    const double* Microseconds(const std::string& name) const { return Find(cpu_, name); }
    const double* RealMicroseconds(const std::string& name) const { return Find(real_, name); }
    // The median of one of its counters.
    const double* Counter(const std::string& name, const std::string& counter) const {
        return Find(counters_, name + "/" + counter);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) {
                const std::string name = run.run_name.str();
                cpu_[name] = run.GetAdjustedCPUTime() * ToMicroseconds(run.time_unit);
                real_[name] = run.GetAdjustedRealTime() * ToMicroseconds(run.time_unit);
                for (const auto& [counter, value] : run.counters) {
                    counters_[name + "/" + counter] = value.value;
                }
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        summary_(*this);
    }

private:
    static double ToMicroseconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e-3;
            case benchmark::kMicrosecond:
                return 1.0;
            case benchmark::kMillisecond:
                return 1e3;
            default:
                return 1e6;
        }
    }

    static const double* Find(const std::map<std::string, double>& values,
                              const std::string& name) {
        auto found = values.find(name);
        return found != values.end() ? &found->second : nullptr;
    }

    Summary summary_;
    std::map<std::string, double> cpu_;
    std::map<std::string, double> real_;
    std::map<std::string, double> counters_;
};

// main() of such a program: `repetitions` interleaved repetitions unless the command line says
// otherwise (its flags come later and win), aggregates only, then the summary.
inline int RunWithMedians(int argc, char** argv, int repetitions, MedianReporter::Summary summary) {
    std::vector<std::string> defaults = {"--benchmark_repetitions=" + std::to_string(repetitions),
                                         "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_report_aggregates_only=true"};
    std::vector<char*> arguments{argv[0]};
    for (std::string& flag : defaults) {
        arguments.push_back(flag.data());
    }
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    MedianReporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
