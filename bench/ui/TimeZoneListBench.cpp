// The grouped time-zone list of the date and time settings against a bare loop over every zone's
// 2023 transitions, in the same run: medians over interleaved rounds and their ratio, and the first
// list's time, which asks the locale for the zones' names.
#include "frontend/core/features/settings/DateTimeController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every zone made and asked for its transitions of the reference year, nothing kept.
std::size_t bareTransitionLoop() {
    const QDateTime from(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    std::size_t transitions = 0;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) transitions += QTimeZone(id).transitions(from, to).size();
    return transitions;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DateTimeController controller(nullptr, nullptr, nullptr, nullptr, nullptr);
    const int rounds = 15;
    std::vector<double> list;
    std::vector<double> bare;
    std::size_t transitions = 0;
    // The first list asks the locale for every zone's name; later ones reuse the names.
    QElapsedTimer firstClock;
    firstClock.start();
    controller.buildTimeZoneList();
    const double first = firstClock.nsecsElapsed() / 1e6;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        controller.buildTimeZoneList();
        list.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        transitions = bareTransitionLoop();
        bare.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double listMedian = median(list);
    const double bareMedian = median(bare);
    std::printf("buildTimeZoneList: median %.1f ms over %d rounds (%lld labels)\n", listMedian, rounds,
                static_cast<long long>(controller.timeZoneList().size()));
    std::printf("first buildTimeZoneList (zone names asked): %.1f ms\n", first);
    std::printf("bare loop over every zone's 2023 transitions: median %.1f ms (%zu transitions)\n", bareMedian,
                transitions);
    std::printf("ratio: %.2f\n", listMedian / bareMedian);
    return 0;
}
