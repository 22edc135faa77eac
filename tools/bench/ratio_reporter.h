// The console report of Google Benchmark, followed by a table that sets pairs of benchmarks side
// by side: the median time of each over its repetitions, the ratio of the first to the second, and
// the ratio of their fastest repetitions (the runs least disturbed by the rest of the machine).
// Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true so that the
// repetitions of the pair alternate and a drift of the machine's speed falls on both.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string label;    // what the row says
        std::string first;    // benchmark names as Google Benchmark prints them, without "/repeats:N"
        std::string second;
    };
    RatioReporter(std::string first_column, std::string second_column, std::vector<Pair> pairs);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::string mFirstColumn, mSecondColumn;
    std::vector<Pair> mPairs;
    struct Summary {
        double median = 0, min = 0;   // microseconds; min 0 when unknown
        int runs = 0;
    };
    Summary Summarise(const std::string& name) const;

    std::map<std::string, std::vector<double>> mTimes;           // microseconds per repetition, by benchmark
    std::map<std::string, std::pair<double, int>> mMedians;      // as reported with aggregates only
};

} // namespace bench
