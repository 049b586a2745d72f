#pragma once

// A console reporter that also keeps the time per round of each benchmark run, by its full name
// ("BM_Name" or "BM_Name/arg"), for the figures a benchmark prints against its plain operation.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class RoundTimeReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};
