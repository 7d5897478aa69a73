/*
 * Makes each UUID from a millisecond count and a 12-bit counter taken together under the lock,
 * then fills the rest with random bits outside it.
 */
#include "measurementlog/TimeOrderedUuid.h"

#include <QRandomGenerator>

#include <chrono>

namespace korvane::measurementlog {

namespace {
constexpr uint16_t kCounterMax = 0x0fff;
}

QUuid TimeOrderedUuid::next() {
    const uint64_t now = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    uint64_t millis;
    uint16_t sequence;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A clock set back, or a thread that read it before another took the lock, ends in the
        // counting branch.
        if (now > lastMillis) {
            lastMillis = now;
            counter = 0;
        } else if (++counter > kCounterMax) {
            // After counter 4095 the next millisecond is borrowed, so lastMillis can run ahead of
            // the clock.
            ++lastMillis;
            counter = 0;
        }
        millis = lastMillis;
        sequence = counter;
    }
    const uint64_t random = QRandomGenerator::global()->generate64();
    const uint32_t data1 = static_cast<uint32_t>(millis >> 16);
    const uint16_t data2 = static_cast<uint16_t>(millis & 0xffff);
    const uint16_t data3 = static_cast<uint16_t>(0x7000 | sequence);
    uchar data4[8];
    // The top two bits are the variant, so this byte lies between 0x80 and 0xbf.
    data4[0] = static_cast<uchar>(0x80 | ((random >> 56) & 0x3f));
    for (int i = 1; i < 8; ++i) data4[i] = static_cast<uchar>(random >> (8 * (7 - i)));
    return QUuid(data1, data2, data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
}

}  // namespace korvane::measurementlog
