#pragma once

// A turbidity calibration object installed as the process-wide one, answering as scripted.

#include <cstdint>
#include <memory>

namespace korvane::testing {

struct FakeTurbidityScript {
    int32_t state = 0, calPoint = 0, error = 0;
    double standard = 0;
    int result = 0;
};

std::shared_ptr<FakeTurbidityScript> installFakeTurbidity();

}  // namespace korvane::testing
