#pragma once

#include "korvane_datastructures_phcalibration.pb.h"

#include <QAbstractListModel>

#include <vector>

// The measured points of one pH calibration as a read-only list model.
class CalibrationResultPoints : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles {
        AssumedPhValueRole = Qt::UserRole + 1,
        AssumedTempValueRole,
        MeasuredValueMvRole,
        MeasuredTempValueRole,
    };

    using CalibPoint = proto::korvane::ds::phcal::CalibPoint;

    explicit CalibrationResultPoints(QObject* parent = nullptr);

    // Replaces every row by the given points, in order, within one model reset.
    void append(const std::vector<CalibPoint>& points);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        double assumedPhValue;
        double assumedTempValue;
        double measuredValueMv;
        double measuredTempValue;
    };
    std::vector<Row> rows;
};
