#pragma once

// A console reporter that also keeps the time per round of every benchmark run, so that main()
// can print each beside its plain comparable operation and the ratio. A benchmark run in
// repetitions is kept by its median.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Registers a benchmark of one argument whose figure is the median of 5 runs of one round each.
template <typename Function> void registerMedianOf5(const char* name, Function function, int64_t argument)
{
    benchmark::RegisterBenchmark(name, function)
        ->Arg(argument)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
                mediansByArgs[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
                continue;
            }
            if (r.run_type != Run::RT_Iteration)
                continue;
            times[r.run_name.function_name] = r.GetAdjustedRealTime();
            byName[r.benchmark_name()] = r.GetAdjustedRealTime();
            std::string name = r.benchmark_name();
            if (!r.report_label.empty())
                name += " " + r.report_label;
            runsInOrder.emplace_back(name, r.GetAdjustedRealTime());
        }
    }

    // The median of a benchmark run in repetitions, else its last run; negative when it did not run.
    double figure(const std::string& functionName) const
    {
        const auto median = medians.find(functionName);
        if (median != medians.end())
            return median->second;
        const auto last = times.find(functionName);
        return last != times.end() ? last->second : -1;
    }

    // The median of a benchmark run in repetitions with one argument ("BM_Name", 500); negative when
    // it did not run.
    double median(const std::string& functionName, long long arg) const
    {
        const auto found = mediansByArgs.find(functionName + "/" + std::to_string(arg));
        return found != mediansByArgs.end() ? found->second : -1;
    }

    std::map<std::string, double> times; // by function name: the last run of each
    std::map<std::string, double> medians; // by function name: the median of its repetitions
    std::map<std::string, double> mediansByArgs; // by function name and arguments ("BM_Name/500")
    std::map<std::string, double> byName; // by full name with arguments ("BM_Name/2")
    std::vector<std::pair<std::string, double>> runsInOrder; // full names with their labels
};
