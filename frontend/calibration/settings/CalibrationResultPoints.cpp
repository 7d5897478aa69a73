/*
 * Copies the measured points of a calibration into plain rows and serves them to views by role.
 * The rows hold their own numbers, so the messages passed to append need not outlive the call.
 */
#include "frontend/calibration/settings/CalibrationResultPoints.h"

CalibrationResultPoints::CalibrationResultPoints(QObject* parent) : QAbstractListModel(parent) {}

void CalibrationResultPoints::append(const std::vector<CalibPoint>& points) {
    beginResetModel();
    rows.clear();
    // The values must follow the field order of Row: all four are doubles, so a swapped pair would
    // still compile and show up under the wrong role. The voltage is taken over unconverted and
    // served as "measuredValue_mV".
    for (const CalibPoint& point : points)
        rows.push_back(
            {point.assumed_ph_value(), point.assumed_temp(), point.measured_ph_voltage(), point.measured_temp()});
    endResetModel();
}

int CalibrationResultPoints::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant CalibrationResultPoints::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Row& row = rows[static_cast<size_t>(index.row())];
    switch (role) {
        case AssumedPhValueRole: return row.assumedPhValue;
        case AssumedTempValueRole: return row.assumedTempValue;
        case MeasuredValueMvRole: return row.measuredValueMv;
        case MeasuredTempValueRole: return row.measuredTempValue;
        default: return {};
    }
}

QHash<int, QByteArray> CalibrationResultPoints::roleNames() const {
    return {{AssumedPhValueRole, "assumedPhValue"},
            {AssumedTempValueRole, "assumedTempValue"},
            {MeasuredValueMvRole, "measuredValue_mV"},
            {MeasuredTempValueRole, "measuredTempValue"}};
}
