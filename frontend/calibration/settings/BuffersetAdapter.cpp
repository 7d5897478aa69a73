/*
 * Turns stored buffer sets into row objects for the pages and fetches the buffers behind them. The
 * list model makes one adapter per set and has it fill itself through the service client, at one
 * call per member. Calibration reports pass through an adapter to its member model, whose state
 * also answers whether a step has been finished. A set's name, version and identifiers are read
 * from the kept message on each access, so there are no copies to keep in step.
 */
#include "frontend/calibration/settings/BuffersetAdapter.h"

#include "frontend/calibration/settings/AdapterRows.h"

#include "clients/PhCalibrationServiceClient.h"

namespace phcal = proto::korvane::ds::phcal;

BuffersetAdapter::BuffersetAdapter(QObject* parent) : QObject(parent) {}

void BuffersetAdapter::setBufferset(const phcal::PhBufferset& stored, korvane::clients::PhCalibrationServiceClient& client) {
    setBufferset(stored, readMembers(stored, client));
}

void BuffersetAdapter::setBufferset(const phcal::PhBufferset& stored, const std::vector<phcal::PhBuffer>& buffers) {
    bufferset = stored;
    members->setBuffers(buffers);
}

std::vector<phcal::PhBuffer> BuffersetAdapter::readMembers(const phcal::PhBufferset& stored,
                                                           korvane::clients::PhCalibrationServiceClient& client) {
    std::vector<phcal::PhBuffer> buffers;
    for (const auto& member : stored.bufferuuids()) {
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(member.itemuuid());
        // A fresh reply for each member keeps one member's data out of the next. The push does not
        // depend on the outcome of the call, so the result stays aligned with the set's list:
        // member 2 is at index 2 even if member 1 could not be read.
        phcal::PhBufferResponse reply;
        client.GetASpecificPhBuffer(id, &reply);
        buffers.push_back(reply.buffer());
    }
    return buffers;
}

void BuffersetAdapter::updateCalibStatus(int status, double assumedValue, double calibValue) {
    members->updateCalibStatus(status, assumedValue, calibValue);
}

void BuffersetAdapter::resetCalibState() { members->resetCalibState(); }

bool BuffersetAdapter::isFirstCalibrationStep() const {
    for (const auto& buffer : members->buffers())
        if (buffer->calibFinished()) return false;
    return true;
}

BuffersetListModel::BuffersetListModel()
    : QAbstractListModel(nullptr), roleNumbers{{"bufferset", BuffersetRole}, {"name", NameRole}, {"isSys", IsSysRole}} {}

int BuffersetListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant BuffersetListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const BuffersetAdapter& adapter = *rows[static_cast<std::size_t>(index.row())];
    switch (role) {
        case BuffersetRole:
            // The meta type is declared for the plain pointer, so the const of the reference above
            // has to go before wrapping. The pointer does not own the adapter; it is valid only
            // while this list or another shared owner holds it.
            return QVariant::fromValue(const_cast<BuffersetAdapter*>(&adapter));
        case UuidRole:
            return adapter.uuid();
        case UuidVersionRole:
            return adapter.uuidVersion();
        case VersionRole:
            return adapter.version();
        case NameRole:
            return adapter.buffersetName();
        case IsSysRole:
            return adapter.isSystem();
        default:
            return {};
    }
}

QHash<int, QByteArray> BuffersetListModel::roleNames() const {
    return {{BuffersetRole, "bufferset"}, {UuidRole, "uuid"}, {UuidVersionRole, "uuidVersion"},
            {VersionRole, "version"},     {NameRole, "name"}, {IsSysRole, "isSys"}};
}

bool BuffersetListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (row < 0 || count < 1 || row + count > rowCount()) return false;
    // Qt takes the last row inclusively, while erase takes an end one past it: row 2 with count 3
    // announces rows 2 to 4 and erases up to, but not including, 5.
    beginRemoveRows(parent, row, row + count - 1);
    rows.erase(rows.begin() + row, rows.begin() + row + count);
    endRemoveRows();
    return true;
}

int BuffersetListModel::modelRoleNameStrToEnum(const QString& modelRoleName) const {
    return roleNumbers.value(modelRoleName, 0);
}

bool BuffersetListModel::checkIfBuffersetNameExists(const QString& buffersetName, const QString& buffersetUuid) const {
    return adapter_rows::nameTakenByOther(rows, buffersetName, buffersetUuid, &BuffersetAdapter::buffersetName);
}

void BuffersetListModel::setBuffersets(const std::vector<phcal::PhBufferset>& buffersets,
                                       korvane::clients::PhCalibrationServiceClient& client) {
    // The backend reads run inside the reset, so its length grows with the number of sets and
    // members. Adapters of the former rows are destroyed by the clear unless someone else still
    // shares them.
    beginResetModel();
    rows.clear();
    for (const auto& bufferset : buffersets) {
        auto adapter = std::make_shared<BuffersetAdapter>();
        adapter->setBufferset(bufferset, client);
        rows.push_back(std::move(adapter));
    }
    endResetModel();
}

std::shared_ptr<BuffersetAdapter> BuffersetListModel::buffersetByName(const QString& name) const {
    for (const auto& row : rows)
        if (row->buffersetName() == name) return row;
    return rows.empty() ? std::make_shared<BuffersetAdapter>() : rows.front();
}

void BuffersetListModel::removeBufferset(const QString& uuid) {
    const int row = adapter_rows::rowOf(rows, uuid);
    // Removal goes through removeRows so that views are told of it; a negative row leaves the list
    // alone.
    if (row >= 0) removeRows(row, 1, QModelIndex());
}
