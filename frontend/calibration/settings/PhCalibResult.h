/*
 * Value type whose numbers, flags and text belong to each copy, so a setter on one copy leaves the
 * others alone, while the points model lives until the last holder of its shared pointer is gone.
 */
#pragma once

#include "frontend/calibration/settings/CalibrationResultPoints.h"

#include <QMetaType>
#include <QString>

#include <memory>

// The outcome of one pH calibration as a value: success, the quality-feature flag, slope, offset,
// quality and comment, with the calibration's points. Copies share the points model.
class PhCalibResult {
    Q_GADGET
    Q_PROPERTY(bool successful READ successful WRITE setSuccessful)
    Q_PROPERTY(bool hmk_calibration READ hmkCalibration WRITE setHmkCalibration)
    Q_PROPERTY(double slope READ slope WRITE setSlope)
    Q_PROPERTY(double offset READ offset WRITE setOffset)
    Q_PROPERTY(double quality READ quality WRITE setQuality)
    Q_PROPERTY(QString comment READ comment WRITE setComment)
    Q_PROPERTY(CalibrationResultPoints* calibPointsModel READ calibPointsModel CONSTANT)

public:
    // Leaves the points null, so calibPointsModel then gives a null pointer.
    PhCalibResult() = default;
    explicit PhCalibResult(std::shared_ptr<CalibrationResultPoints> points) : points(std::move(points)) {}

    bool successful() const { return m_successful; }
    void setSuccessful(bool value) { m_successful = value; }
    bool hmkCalibration() const { return m_hmkCalibration; }
    void setHmkCalibration(bool value) { m_hmkCalibration = value; }
    double slope() const { return m_slope; }
    void setSlope(double value) { m_slope = value; }
    double offset() const { return m_offset; }
    void setOffset(double value) { m_offset = value; }
    // Kept as a whole number, cut toward zero.
    double quality() const { return m_quality; }
    // 87.9 is stored as 87 and read back as 87.0. The value must fit an int, as converting NaN or
    // a number out of range is undefined.
    void setQuality(double value) { m_quality = static_cast<int>(value); }
    QString comment() const { return m_comment; }
    void setComment(const QString& value) { m_comment = value; }
    // The bare pointer does not keep the model alive; a holder needs a copy of the result for
    // that.
    CalibrationResultPoints* calibPointsModel() const { return points.get(); }

private:
    bool m_successful = false;
    bool m_hmkCalibration = false;
    int m_quality = 0;
    double m_slope = 0.0;
    double m_offset = 0.0;
    QString m_comment;
    std::shared_ptr<CalibrationResultPoints> points;
};

// Lets a result travel in a QVariant, which needs the public default constructor and copying to
// stay.
Q_DECLARE_METATYPE(PhCalibResult)
