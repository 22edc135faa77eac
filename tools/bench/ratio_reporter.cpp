/*
 * Collects benchmark times as they are reported and, after the usual console output, prints a
 * table comparing them in pairs. ReportRuns files each usable time in microseconds under its
 * benchmark's name; Finalize, which the library calls once at the end, looks up both names of a
 * pair through Summarise and prints medians and ratios. A pair's names must match the recorded
 * ones exactly, or its row is left out.
 */
#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

namespace bench {

namespace {

// Takes a copy, so sorting leaves the recorded order alone. `v` must not be empty; 1, 2, 3, 4
// gives 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Seconds to microseconds for each of Google Benchmark's units.
double to_microseconds(double t, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond: return t / 1e3;
    case benchmark::kMicrosecond: return t;
    case benchmark::kMillisecond: return t * 1e3;
    case benchmark::kSecond: return t * 1e6;
    }
    return t;
}

} // namespace

RatioReporter::RatioReporter(std::string first_column, std::string second_column, std::vector<Pair> pairs)
    : ConsoleReporter(OO_None), mFirstColumn(std::move(first_column)), mSecondColumn(std::move(second_column)),
      mPairs(std::move(pairs)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median))
            continue;
        // Without its repetitions part the name stays the same however often the benchmark is
        // repeated, so pairs can be given plain names.
        benchmark::BenchmarkName name = run.run_name;
        name.repetitions.clear();
        const double time = to_microseconds(run.GetAdjustedRealTime(), run.time_unit);
        if (median)
            mMedians[name.str()] = {time, int(run.repetitions)};
        else
            mTimes[name.str()].push_back(time);
    }
}

// The repetitions seen, or only the reported median when aggregates alone were reported.
RatioReporter::Summary RatioReporter::Summarise(const std::string& name) const {
    if (auto t = mTimes.find(name); t != mTimes.end())
        return {median(t->second), *std::min_element(t->second.begin(), t->second.end()), int(t->second.size())};
    // A minimum of 0 marks it as unknown, and zero runs below marks a name with no result.
    if (auto m = mMedians.find(name); m != mMedians.end())
        return {m->second.first, 0, m->second.second};
    return {};
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::string rows;
    char line[256];
    for (const Pair& p : mPairs) {
        const Summary a = Summarise(p.first), b = Summarise(p.second);
        if (a.runs == 0 || b.runs == 0)
            continue;
        // The dash stays when either side has only a reported median. Times of 300 and 200 give
        // 1.50: above 1, the first is slower.
        char minima[16] = "-";
        if (a.min > 0 && b.min > 0)
            std::snprintf(minima, sizeof minima, "%.2f", a.min / b.min);
        std::snprintf(line, sizeof line, "%-36s %10.1f %10.1f %8.2f %8s %6d\n", p.label.c_str(), a.median, b.median,
                      a.median / b.median, minima, std::min(a.runs, b.runs));
        rows += line;
    }
    if (rows.empty())
        return;
    std::snprintf(line, sizeof line, "\n%-36s %10s %10s %8s %8s %6s\n", "median time (us)", mFirstColumn.c_str(),
                  mSecondColumn.c_str(), "ratio", "of mins", "runs");
    GetOutputStream() << line << rows;
}

} // namespace bench
