#include "frontend/calibration/settings/BufferListModel.h"

#include "frontend/calibration/settings/AdapterRows.h"

#include "korvane_datastructures_calibration.pb.h"

#include <cmath>
#include <iostream>

namespace calibration = proto::korvane::ds::calibration;

BufferListModel::BufferListModel() : QAbstractListModel(nullptr) {}

BufferListModel::BufferListModel(std::vector<std::shared_ptr<BufferAdapter>> buffers)
    : QAbstractListModel(nullptr), rows(std::move(buffers)) {}

int BufferListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant BufferListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(rows.size())) return {};
    const BufferAdapter& adapter = *rows[static_cast<std::size_t>(index.row())];
    switch (role) {
        case BufferRole:
            return QVariant::fromValue(const_cast<BufferAdapter*>(&adapter));
        case UuidRole:
            return adapter.uuid();
        case UuidVersionRole:
            return adapter.uuidVersion();
        case VersionRole:
            return adapter.version();
        case NameRole:
            return adapter.bufferName();
        case IsSysRole:
            return adapter.isSystem();
        case DefaultValueRole:
            return adapter.defaultValue();
        case DefaultTempRole:
            return adapter.defaultTemp();
        case DefaultIndexRole:
            return adapter.defaultValueIndex();
        case IsCalibRunningRole:
            return adapter.calibRunning();
        default:
            return {};
    }
}

QHash<int, QByteArray> BufferListModel::roleNames() const {
    return {{BufferRole, "buffer"},
            {UuidRole, "uuid"},
            {UuidVersionRole, "uuidVersion"},
            {VersionRole, "version"},
            {NameRole, "name"},
            {IsSysRole, "isSys"},
            {DefaultValueRole, "defaultValue"},
            {DefaultTempRole, "defaultTemp"},
            {DefaultIndexRole, "defaultIndex"},
            {IsCalibRunningRole, "isCalibRunning"}};
}

bool BufferListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (row < 0 || count < 1 || row + count > rowCount()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    rows.erase(rows.begin() + row, rows.begin() + row + count);
    endRemoveRows();
    return true;
}

QString BufferListModel::nextCalibBuffer() const {
    if (nextIndex >= rowCount()) return {};
    return buffer_text::fixed(rows[static_cast<std::size_t>(nextIndex)]->defaultPhValue(), 3);
}

bool BufferListModel::checkIfBufferNameExists(const QString& bufferName, const QString& bufferUuid) const {
    return adapter_rows::nameTakenByOther(rows, bufferName, bufferUuid, &BufferAdapter::bufferName);
}

void BufferListModel::setBuffers(const std::vector<proto::korvane::ds::phcal::PhBuffer>& buffers) {
    beginResetModel();
    rows.clear();
    for (const auto& buffer : buffers) {
        auto adapter = std::make_shared<BufferAdapter>();
        adapter->setBuffer(buffer);
        rows.push_back(std::move(adapter));
    }
    nextIndex = 0;
    emit nextCalibBufferChanged();
    endResetModel();
}

int BufferListModel::rowOf(const QString& uuid) const { return adapter_rows::rowOf(rows, uuid); }

void BufferListModel::updateBuffer(const QString& uuid, const proto::korvane::ds::phcal::PhBuffer& buffer) {
    const int row = rowOf(uuid);
    if (row < 0) return;
    auto adapter = std::make_shared<BufferAdapter>();
    adapter->setBuffer(buffer);
    rows[static_cast<std::size_t>(row)] = std::move(adapter);
    emit dataChanged(index(row), index(row));
}

void BufferListModel::removeBuffer(const QString& uuid) {
    const int row = rowOf(uuid);
    if (row >= 0) removeRows(row, 1, QModelIndex());
}

std::shared_ptr<BufferAdapter> BufferListModel::bufferAt(int index) const {
    if (index < 0 || index >= rowCount()) return std::make_shared<BufferAdapter>();
    return rows[static_cast<std::size_t>(index)];
}

void BufferListModel::updateCalibStatus(int status, double assumedValue, double calibValue) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::cout << "Assumed buffer is " << assumedValue << std::endl;
        if (std::fabs(assumedValue - rows[i]->defaultPhValue()) < 0.01) {
            rows[i]->updateCalibStatus(status, calibValue);
            if (status == calibration::kCalib_Completed_ResultReady || status == calibration::kCalib_Step_Completed) {
                nextIndex = static_cast<int>(i) + 1;
            }
            emit nextCalibBufferChanged();
            return;
        }
    }
}

void BufferListModel::resetCalibState() {
    beginResetModel();
    for (const auto& row : rows) row->resetCalibState();
    nextIndex = 0;
    endResetModel();
    emit nextCalibBufferChanged();
}
