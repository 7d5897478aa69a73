#pragma once

// Timing of one call in microseconds and the median of a run, for the benchmarks.
#include <algorithm>
#include <chrono>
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

// The median of alternated rounds with the lowest and the highest of them.
struct RoundSpread {
    double median = 0;
    double low = 0;
    double high = 0;
};

inline RoundSpread roundSpread(const std::vector<double>& rounds) {
    const auto [low, high] = std::minmax_element(rounds.begin(), rounds.end());
    return {medianUs(rounds), *low, *high};
}

}  // namespace korvane::bench
