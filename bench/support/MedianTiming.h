#pragma once

// Timing of one call in microseconds and the median of a run, for the benchmarks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace korvane::bench {

inline double medianUs(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Call>
double timedUs(Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The median and the smallest and largest of a set of rounds, in milliseconds.
struct RoundsFigure {
    double median = 0;
    double min = 0;
    double max = 0;
};

inline RoundsFigure roundsFigureOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

// A program and its baseline timed in alternating rounds, so that a change of the machine's
// load meets both sides alike; which side goes first alternates too.
struct AlternatedFigures {
    RoundsFigure program;
    RoundsFigure baseline;
    double ratio() const { return baseline.median > 0 ? program.median / baseline.median : 0; }
};

inline AlternatedFigures alternatedRounds(int rounds, const std::function<void()>& program,
                                          const std::function<void()>& baseline) {
    std::vector<double> programMs, baselineMs;
    for (int round = 0; round < rounds; ++round) {
        const auto runProgram = [&] { programMs.push_back(timedUs(program) / 1000.0); };
        const auto runBaseline = [&] { baselineMs.push_back(timedUs(baseline) / 1000.0); };
        if (round % 2 == 0) {
            runProgram();
            runBaseline();
        } else {
            runBaseline();
            runProgram();
        }
    }
    return {roundsFigureOf(programMs), roundsFigureOf(baselineMs)};
}

// "name  median (min-max) against baseline median (min-max)  ratio r (aim <= a)", marked
// "TARGET MISSED" above the aim.
inline void printAgainstAim(const char* name, const AlternatedFigures& f, double aim) {
    std::printf("  %-44s %9.1f ms (%.1f-%.1f)  baseline %9.1f ms (%.1f-%.1f)  ratio %.2f (aim <= %.1f)%s\n", name,
                f.program.median, f.program.min, f.program.max, f.baseline.median, f.baseline.min, f.baseline.max,
                f.ratio(), aim, f.ratio() <= aim ? "" : "  TARGET MISSED");
}

}  // namespace korvane::bench
