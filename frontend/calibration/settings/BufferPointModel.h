#pragma once

#include "frontend/calibration/settings/BufferPointAdapter.h"

#include "korvane_datastructures_phcalibration.pb.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The points of one pH buffer as a list of point adapters (role 257, "bufferPoint").
class BufferPointModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int BufferPointRole = Qt::UserRole + 1;

    explicit BufferPointModel(QObject* parent = nullptr);

    // Appends one adapter per point, in order, within one model reset; the numbers pass through
    // their 6-significant-digit text, so a negative temperature comes back unset.
    void setBufferPoints(const std::vector<proto::korvane::ds::phcal::PhBufferPoint>& points);
    // The row's adapter, or a new unset one (not added) for a row outside the list.
    std::shared_ptr<BufferPointAdapter> bufferPointAt(int row) const;
    const std::vector<std::shared_ptr<BufferPointAdapter>>& points() const { return rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<std::shared_ptr<BufferPointAdapter>> rows;
};
