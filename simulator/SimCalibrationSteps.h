#pragma once

// Calibration steps of a simulated turbidity sensor or BOD probe. Each step command raises its
// status bit in the next measurement replies, then clears it, as the sensors confirm a step.

#include <cstdint>
#include <optional>
#include <string>

class SimCalibrationSteps {
public:
    // The reply to a calibration command, or nothing for any other command.
    std::optional<std::string> reply(const std::string& code, const std::string& head);
    // The status bits of one measurement reply.
    uint64_t takeStatus();
    // A reading the sensor measured; a point's rating follows how steady they were.
    void observe(double value);

    static constexpr int kRepliesShown = 2;

private:
    void raise(uint64_t bit);
    // 3 steady, 2 and 1 less so, 0 unusable: from the spread of the readings since the point began.
    uint8_t rating() const;

    uint64_t pending = 0;
    int shown = 0;
    double lowest = 0, highest = 0;
    int readings = 0;
};
