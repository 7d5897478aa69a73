#pragma once

// A program against its baseline in alternated rounds (program, baseline, program, ...): the median
// and spread of each side's round figures, their ratio and the aim on it, on one line.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace korvane::bench {

// The aim on the medians: program at most (times) or at least (rates) ratio times the baseline,
// plus an allowance in the figures' unit; or none, where the figure is only reported.
struct Aim {
    double ratio;
    bool atLeast = false;
    double allowance = 0;
    bool none = false;
    bool met(double program, double baseline) const {
        if (none) return true;
        const double bound = ratio * baseline + allowance;
        return atLeast ? program >= bound : program <= bound;
    }
};
inline Aim ratioAtMost(double ratio, double allowance = 0) { return {ratio, false, allowance}; }
inline Aim ratioAtLeast(double ratio) { return {ratio, true, 0}; }
inline Aim noAim() { return {0, false, 0, true}; }

struct Side {
    std::vector<double> rounds;
    double median() const {
        std::vector<double> sorted = rounds;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double min() const { return *std::min_element(rounds.begin(), rounds.end()); }
    double max() const { return *std::max_element(rounds.begin(), rounds.end()); }
};

struct RoundsOutcome {
    Side program;
    Side baseline;
    double ratio = 0;
    bool met = false;
};

// A side's figure for one round: what the callable returns when it returns a number (a time it
// took itself, a rate), else its wall time in milliseconds.
template <class Call>
double roundFigure(Call&& call) {
    if constexpr (std::is_void_v<decltype(call())>) {
        const auto start = std::chrono::steady_clock::now();
        call();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    } else {
        return static_cast<double>(call());
    }
}

// A figure with about four significant digits, without an exponent.
inline std::string figure(double value) {
    char text[32];
    const double magnitude = std::fabs(value);
    std::snprintf(text, sizeof text, magnitude >= 1000 ? "%.0f" : magnitude >= 100 ? "%.1f" : magnitude >= 10 ? "%.2f" : "%.3f",
                  value);
    return text;
}

inline std::string aimText(const Aim& aim, const char* unit) {
    if (aim.none) return "no aim";
    std::string text = std::string("aim ") + (aim.atLeast ? ">= " : "<= ") + figure(aim.ratio);
    if (aim.allowance != 0) text += " x baseline + " + figure(aim.allowance) + " " + unit;
    return text;
}

inline void printOutcome(const std::string& label, const RoundsOutcome& o, const Aim& aim, const char* unit) {
    std::printf("%s: median %s %s (%s-%s) vs baseline median %s %s (%s-%s), %zu rounds, ratio %.3f, %s: %s\n",
                label.c_str(), figure(o.program.median()).c_str(), unit, figure(o.program.min()).c_str(),
                figure(o.program.max()).c_str(), figure(o.baseline.median()).c_str(), unit,
                figure(o.baseline.min()).c_str(), figure(o.baseline.max()).c_str(), o.program.rounds.size(), o.ratio,
                aimText(aim, unit).c_str(), aim.none ? "reported" : o.met ? "met" : "TARGET MISSED");
    std::fflush(stdout);
}

// rounds rounds of program and baseline, after warmup uncounted ones; prints the line and
// returns both sides' figures. unit names the figures (ms unless the callables return their own).
template <class Program, class Baseline>
RoundsOutcome alternatedRounds(const std::string& label, int rounds, Program program, Baseline baseline, Aim aim,
                               const char* unit = "ms", int warmup = 0) {
    for (int i = 0; i < warmup; ++i) {
        roundFigure(program);
        roundFigure(baseline);
    }
    RoundsOutcome outcome;
    // Which side goes first alternates too, so that neither always meets a warmed cache.
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            outcome.program.rounds.push_back(roundFigure(program));
            outcome.baseline.rounds.push_back(roundFigure(baseline));
        } else {
            outcome.baseline.rounds.push_back(roundFigure(baseline));
            outcome.program.rounds.push_back(roundFigure(program));
        }
    }
    outcome.ratio = outcome.program.median() / outcome.baseline.median();
    outcome.met = aim.met(outcome.program.median(), outcome.baseline.median());
    printOutcome(label, outcome, aim, unit);
    return outcome;
}

// A round's figure as the median of several calls: of the numbers they return, else of their wall
// times in microseconds. For calls too short to time one by one against the load of the machine.
template <class Call>
auto medianOfCallsUs(int calls, Call call) {
    return [calls, call]() mutable {
        std::vector<double> figures;
        for (int i = 0; i < calls; ++i) {
            if constexpr (std::is_void_v<decltype(call())>) {
                const auto start = std::chrono::steady_clock::now();
                call();
                figures.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            } else {
                figures.push_back(static_cast<double>(call()));
            }
        }
        std::sort(figures.begin(), figures.end());
        return figures[figures.size() / 2];
    };
}

}  // namespace korvane::bench
