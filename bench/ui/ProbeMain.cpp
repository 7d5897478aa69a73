// Prints the monotonic clock in nanoseconds as main begins.
#include <QtGlobal>

#include <cstdio>
#include <ctime>

int main()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // Both probes load Qt Core, as the interface does.
    return qVersion() != nullptr ? 0 : 1;
}
