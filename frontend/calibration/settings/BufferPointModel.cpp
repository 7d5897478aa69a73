/*
 * Fills a list model from stored buffer points and hands each row to Qt views as an object
 * pointer. The model shares ownership of its adapters with callers of bufferPointAt, while data
 * gives out a bare pointer that keeps nothing alive.
 */
#include "frontend/calibration/settings/BufferPointModel.h"

BufferPointModel::BufferPointModel(QObject* parent) : QAbstractListModel(parent) {}

void BufferPointModel::setBufferPoints(const std::vector<proto::korvane::ds::phcal::PhBufferPoint>& points) {
    beginResetModel();
    for (const auto& point : points) {
        auto adapter = std::make_shared<BufferPointAdapter>();
        // Both numbers go in through the adapter's text setters, so its rules for unset values
        // apply here too; 25.1234567 arrives as "25.1235".
        adapter->setBufferTemp(buffer_text::general(point.tempincelsius()));
        adapter->setBufferValue(buffer_text::general(point.phvalue()));
        rows.push_back(std::move(adapter));
    }
    endResetModel();
}

std::shared_ptr<BufferPointAdapter> BufferPointModel::bufferPointAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rows.size())) return std::make_shared<BufferPointAdapter>();
    return rows[static_cast<std::size_t>(row)];
}

int BufferPointModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant BufferPointModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size()) || role != BufferPointRole) return {};
    return QVariant::fromValue(rows[static_cast<std::size_t>(index.row())].get());
}

QHash<int, QByteArray> BufferPointModel::roleNames() const { return {{BufferPointRole, "bufferPoint"}}; }
