/*
 * Turns calibration commands into replies and a short-lived status bit. reply raises the bit, a
 * new step replacing one still pending, and takeStatus hands it out for the measurement replies.
 * observe tracks the range of the readings, from which rating judges the point.
 */
#include "SimCalibrationSteps.h"

#include "AdapterRequests.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint64_t kStartBit = 0x10, kPointBit = 0x20, kCompleteBit = 0x02, kAckBit = 0x02;

std::string qualityBlock(uint8_t rating) {
    uint8_t bytes[25] = {};
    bytes[0] = rating;
    return EncodeBlock(bytes, sizeof bytes);
}

std::string startBlock() {
    uint8_t bytes[25] = {};
    bytes[0] = 3;  // up to three points
    return EncodeBlock(bytes, sizeof bytes);
}

}  // namespace

void SimCalibrationSteps::raise(uint64_t bit) {
    pending = bit;
    shown = 0;
}

void SimCalibrationSteps::observe(double value) {
    lowest = readings ? std::min(lowest, value) : value;
    highest = readings ? std::max(highest, value) : value;
    ++readings;
}

uint8_t SimCalibrationSteps::rating() const {
    if (readings == 0) return 2;  // nothing measured during the point: neither steady nor unsteady
    // Readings from 9.6 to 10.0 give 0.4 / 10.0 = 0.04 and so a rating of 2. The floor of 0.01
    // prevents a division by zero.
    const double spread = (highest - lowest) / std::max(std::fabs(highest), 0.01);
    if (spread <= 0.02) return 3;
    if (spread <= 0.05) return 2;
    if (spread <= 0.2) return 1;
    return 0;
}

uint64_t SimCalibrationSteps::takeStatus() {
    if (!pending) return 0;
    // The first two calls return the bit; the third clears it and returns 0.
    if (shown++ < kRepliesShown) return pending;
    pending = 0;
    return 0;
}

std::optional<std::string> SimCalibrationSteps::reply(const std::string& code, const std::string& head) {
    if (code == "A.9030") {
        raise(kStartBit);
        return "I.8" + head + "," + startBlock() + "\r\n";
    }
    if (code == "A.9031") return "I.9" + head + "," + qualityBlock(rating()) + "\r\n";
    if (code == "A.9132") {
        raise(kPointBit);
        // With the count at 0 the next observe overwrites both limits, so earlier readings do not
        // affect this point.
        readings = 0;
    }
    else if (code == "A.9133") raise(kCompleteBit);
    else if (code == "A.9135") raise(kStartBit);
    else if (code == "A.9134") pending = 0;
    else if (code == "A.9142" || code == "A.9143" || code == "A.9144" || code == "A.9147") raise(kAckBit);
    else return std::nullopt;
    return std::string("!\r\n");
}
