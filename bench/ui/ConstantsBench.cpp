// Process start to main of a probe that includes every constants header of the touch interface in
// two source files, against the same probe without them, in alternated rounds.
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>

#include "AlternatedRounds.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Microseconds from just before the launch to the probe's first line in main.
double startToMain(const std::string& probe)
{
    Poco::Pipe output;
    const long long launched = monotonicNanoseconds();
    Poco::ProcessHandle handle = Poco::Process::launch(probe, {}, nullptr, &output, nullptr);
    Poco::PipeInputStream stream(output);
    long long mainBegins = 0;
    stream >> mainBegins;
    handle.wait();
    return static_cast<double>(mainBegins - launched) / 1000.0;
}

}  // namespace

int main()
{
    for (int i = 0; i < 5; ++i) {  // warm the page cache
        startToMain(KORVANE_CONSTANTS_PROBE);
        startToMain(KORVANE_BARE_PROBE);
    }
    // Ten rounds of ten starts each side; a round's figure is the median of its starts.
    using korvane::bench::medianOfCallsUs;
    korvane::bench::alternatedRounds("process start to main with the interface constants", 10,
                                     medianOfCallsUs(10, [] { return startToMain(KORVANE_CONSTANTS_PROBE); }),
                                     medianOfCallsUs(10, [] { return startToMain(KORVANE_BARE_PROBE); }),
                                     korvane::bench::ratioAtMost(1.1), "us");
    return 0;
}
