#pragma once

// The turbidity calibration sessions as the endpoints reach them (the process-wide holder of
// the calibration objects), behind a header of their own.

#include <cstdint>
#include <string>

struct TurbiditySessionStatus {
    int32_t state = 0;
    int32_t calPoint = 0;
    double standardInNTU = 0;
    int32_t error = 0;
};

TurbiditySessionStatus GetTurbiditySessionStatus(const std::string& id);
int TurbiditySessionDoCalPoint(const std::string& id, int32_t calPoint, double standardInNTU);
int TurbiditySessionCancel(const std::string& id);
int TurbiditySessionAccept(const std::string& id, const std::string& completedAt, const std::string& userName,
                           bool bDefault);
