#pragma once

#include <QObject>
#include <QString>

namespace korvane::sensor {

// The comments of the calibration history entry on screen, as the results controller holds them.
// The oxygen and conductivity execution controllers hand it on; the calibration information
// adapters read the comments through it.
class ICalibrationHistoryComments {
public:
    virtual ~ICalibrationHistoryComments() = default;

    virtual QString o2CalibrationComment() const = 0;
    virtual QString condCalibrationComment() const = 0;
};

}  // namespace korvane::sensor

Q_DECLARE_INTERFACE(korvane::sensor::ICalibrationHistoryComments, "korvane::sensor::ICalibrationHistoryComments")
