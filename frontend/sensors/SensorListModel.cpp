/*
 * Presents sensor adapters to Qt views in two forms: as rows with named roles, and as a list of
 * tiles ordered by virtual channel. Handlers add, refresh and remove adapters, and the model
 * announces each of these steps as row changes and as a change of the tile list. Adapters are
 * shared with the sensor list, so their values change outside the model and views learn of it only
 * when a handler reports an update.
 */
#include "frontend/sensors/SensorListModel.h"

#include "frontend/sensors/SensorTypeColors.h"

#include <algorithm>

SensorListModel::SensorListModel(QObject* parent) : QAbstractListModel(parent) {
    // The static local makes the registration run once per process, however many models are
    // created.
    static const int listType = qRegisterMetaType<QList<SensorAdapter*>>("QList<SensorAdapter*>");
    Q_UNUSED(listType)
}

// Returns the row of the first adapter with this identifier, or -1 if there is none; callers must
// test for that before indexing.
int SensorListModel::getIndex(const QString& sensorUuid) const {
    const auto found = std::find_if(adapters.begin(), adapters.end(),
                                    [&](const Adapter& adapter) { return adapter->sensorUuid() == sensorUuid; });
    return found == adapters.end() ? -1 : static_cast<int>(found - adapters.begin());
}

void SensorListModel::setSensorsCount(int value) {
    // Unchanged values emit nothing, so bindings are not evaluated again without need.
    if (value == count) return;
    count = value;
    emit sensorsCountChanged();
}

void SensorListModel::setMaxSensorsCount(int value) {
    if (value == maxCount) return;
    maxCount = value;
    emit maxSensorsCountChanged();
}

// Builds the tile list anew on each call. It holds raw pointers that stay valid only while the
// adapters are owned elsewhere, and null entries stand for free tiles.
QList<SensorAdapter*> SensorListModel::virtualModel() const {
    // A lone sensor is returned by itself whatever its channel, so the list has one entry and no
    // gaps.
    if (adapters.size() == 1) return {adapters.front().get()};
    QList<SensorAdapter*> tiles;
    if (adapters.empty()) return tiles;
    // With two or more sensors the list has exactly maxCount entries. For a maximum of 4 and
    // sensors on channels 1 and 3 it is: first sensor, null, second sensor, null. A sensor on
    // channel 0 or above the maximum does not appear.
    for (int channel = 1; channel <= maxCount; ++channel) {
        const auto found = std::find_if(adapters.begin(), adapters.end(), [&](const Adapter& adapter) {
            return static_cast<int>(adapter->virtualChannelType()) == channel;
        });
        tiles.append(found == adapters.end() ? nullptr : found->get());
    }
    return tiles;
}

// Compares pointers, not identifiers: another adapter for the same sensor is not considered
// contained.
bool SensorListModel::containsSensor(const Adapter& adapter) const {
    return std::find(adapters.begin(), adapters.end(), adapter) != adapters.end();
}

SensorListModel::Adapter SensorListModel::findSensorByUuid(const QString& uuid) const {
    const int row = getIndex(uuid);
    return row < 0 ? nullptr : adapters[static_cast<std::size_t>(row)];
}

void SensorListModel::appendSensor(const Adapter& adapter) {
    const int end = static_cast<int>(adapters.size());
    // The new row's index equals the old size: with 2 rows present, row 2 is inserted. Qt requires
    // the change to the data to lie between the begin and end calls.
    beginInsertRows({}, end, end);
    adapters.push_back(adapter);
    setSensorsCount(static_cast<int>(adapters.size()));
    endInsertRows();
    emit virtualModelChanged();
}

// Rows are matched by identifier, so a sensor never gets a second one. An existing row keeps the
// adapter it already holds and is only announced as changed.
void SensorListModel::addOrUpdateSensor(const Adapter& adapter) {
    const int row = getIndex(adapter->sensorUuid());
    if (row < 0) {
        appendSensor(adapter);
        return;
    }
    // No roles are named, which tells views to read all of them again.
    emit dataChanged(index(row), index(row));
    emit virtualModelChanged();
}

// Looks for this very adapter and does nothing if it is absent; removeSensorByUuid finds a row
// even through a different adapter object.
void SensorListModel::removeSensor(const Adapter& adapter) {
    const auto found = std::find(adapters.begin(), adapters.end(), adapter);
    if (found != adapters.end()) removeRow(static_cast<std::size_t>(found - adapters.begin()));
}

void SensorListModel::removeSensorByUuid(const QString& uuid) {
    const int row = getIndex(uuid);
    if (row >= 0) removeRow(static_cast<std::size_t>(row));
}

// The row must exist, as both callers make sure. Views are told before the erase, while the row
// can still be read. Erasing gives up the model's share of the adapter, which lives on if others
// hold it.
void SensorListModel::removeRow(std::size_t row) {
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
    adapters.erase(adapters.begin() + static_cast<std::ptrdiff_t>(row));
    endRemoveRows();
    setSensorsCount(static_cast<int>(adapters.size()));
    emit virtualModelChanged();
}

void SensorListModel::clearSensors() {
    beginResetModel();
    adapters.clear();
    endResetModel();
}

int SensorListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is one of the rows, and rows have no children in a flat list.
    return parent.isValid() ? 0 : static_cast<int>(adapters.size());
}

QVariant SensorListModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes of other models, such as a proxy's, and rows beyond the current end, so the
    // access below stays within the vector.
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0 ||
        index.row() >= rowCount())
        return {};
    // Not const, because ConnectedSensorRole hands out a pointer through which the adapter can be
    // modified.
    SensorAdapter& adapter = *adapters[static_cast<std::size_t>(index.row())];
    const auto& sensorInfo = adapter.measureInfo().sensor_info();
    switch (role) {
        case ColorThemeRole: return korvane::sensor::SensorTypeColors::fillColor(adapter.sensorType());
        case SensorSerialRole: return QString::fromStdString(sensorInfo.serial_no());
        case SensorTypeRole: return QString::fromStdString(sensorInfo.type());
        case SensorUnitRole: return adapter.sensorUnit();
        case CurrentSensorModeRole: return adapter.currentSensorMode();
        case SensorModesRole: return adapter.sensorModes();
        case SensorValueRole: return adapter.sensorValue();
        case SensorTemperatureRole: return adapter.sensorTemperature();
        case SensorModelRole: return QString::fromStdString(sensorInfo.model());
        // A raw pointer that does not keep the adapter alive; a delegate must not use it after the
        // sensor is gone.
        case ConnectedSensorRole: return QVariant::fromValue(&adapter);
        case SensorMeasurementModeRole: return adapter.measurementMode();
        case SensorNameRole: return adapter.sensorName();
        case SensorIsOnDefaultRole: return adapter.isOnDefault();
        // Reads the flag that SensorList also clears on removal, not the one written by
        // setIsConnected.
        case SensorIsConnectedRole: return adapter.sensorConnected();
        case SensorIsAvailableRole: return adapter.isAvailable();
        case SensorChannelTypeRole: return QVariant::fromValue(adapter.channelType());
        case SensorUuidRole: return QString::fromStdString(sensorInfo.unique_id());
        // The enum value, while SensorTypeRole gives the type as text.
        case SensorTypeEnumRole: return QVariant::fromValue(adapter.sensorTypeEnum());
        default: return {};
    }
}

// QML delegates bind to these names, so renaming one breaks the delegates using it. A role added
// to data needs an entry here as well to be reachable by name.
QHash<int, QByteArray> SensorListModel::roleNames() const {
    return {{ColorThemeRole, "colorTheme"},
            {SensorSerialRole, "sensorSerial"},
            {SensorTypeRole, "sensorType"},
            {SensorUnitRole, "sensorUnit"},
            {CurrentSensorModeRole, "currentSensorMode"},
            {SensorModesRole, "sensorModes"},
            {SensorValueRole, "sensorValue"},
            {SensorTemperatureRole, "sensorTemperature"},
            {SensorModelRole, "sensorModel"},
            {ConnectedSensorRole, "connectedSensor"},
            {SensorMeasurementModeRole, "sensorMeasurementMode"},
            {SensorNameRole, "sensorName"},
            {SensorIsOnDefaultRole, "sensorIsOnDefault"},
            {SensorIsConnectedRole, "sensorIsConnected"},
            {SensorIsAvailableRole, "sensorIsAvailable"},
            {SensorChannelTypeRole, "sensorChannelType"},
            {SensorUuidRole, "sensorUuid"},
            {SensorTypeEnumRole, "sensorTypeEnum"}};
}
