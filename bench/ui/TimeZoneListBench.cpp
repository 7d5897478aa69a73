// The grouped time-zone list of the date and time settings against a bare loop over every zone's
// 2023 transitions, in alternated rounds, and the first list's time, which asks the locale for the zones' names.
#include "frontend/core/features/settings/DateTimeController.h"

#include "AlternatedRounds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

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
    std::size_t transitions = 0;
    // The first list asks the locale for every zone's name; later ones reuse the names.
    QElapsedTimer firstClock;
    firstClock.start();
    controller.buildTimeZoneList();
    const double first = firstClock.nsecsElapsed() / 1e6;
    std::printf("first buildTimeZoneList (zone names asked): %.1f ms\n", first);
    korvane::bench::alternatedRounds(
        "buildTimeZoneList against a bare loop over every zone's 2023 transitions", 15,
        [&] { controller.buildTimeZoneList(); }, [&] { transitions = bareTransitionLoop(); },
        korvane::bench::noAim());
    std::printf("%lld labels, %zu transitions\n", static_cast<long long>(controller.timeZoneList().size()), transitions);
    return 0;
}
