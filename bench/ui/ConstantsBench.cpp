// Process start to main of a probe that includes every constants header of the touch interface in
// two source files, against the same probe without them: medians over interleaved runs.
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    const int runs = 100;
    for (int i = 0; i < 5; ++i) {  // warm the page cache
        startToMain(KORVANE_CONSTANTS_PROBE);
        startToMain(KORVANE_BARE_PROBE);
    }
    std::vector<double> withConstants;
    std::vector<double> bare;
    for (int i = 0; i < runs; ++i) {
        withConstants.push_back(startToMain(KORVANE_CONSTANTS_PROBE));
        bare.push_back(startToMain(KORVANE_BARE_PROBE));
    }
    const double constantsMedian = median(withConstants);
    const double bareMedian = median(bare);
    std::printf("process start to main with the interface constants: median %.0f us over %d runs\n",
                constantsMedian, runs);
    std::printf("process start to main of the bare probe: median %.0f us over %d runs\n", bareMedian, runs);
    std::printf("ratio %.3f (aim at most 1.1)\n", constantsMedian / bareMedian);
    return 0;
}
