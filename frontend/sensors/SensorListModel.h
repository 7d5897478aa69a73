/*
 * Declares a Qt list model whose rows are shared sensor adapters and which binds to the interface
 * through three properties. Adapters enter and leave through the filling operations, by adapter or
 * by identifier, and views read them through the role-based overrides. The slot classes take an
 * adapter out again when its tile changes hands.
 */
#pragma once

#include "frontend/sensors/SensorAdapter.h"

#include <QAbstractListModel>
#include <QList>

#include <memory>
#include <vector>

// The list model behind every sensor list of the interface: shared adapters as rows, and the
// virtual list that puts each adapter at its tile.
class SensorListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int sensorsCount READ sensorsCount WRITE setSensorsCount NOTIFY sensorsCountChanged)
    Q_PROPERTY(QList<SensorAdapter*> virtualModel READ virtualModel NOTIFY virtualModelChanged)
    Q_PROPERTY(int maxSensorsCount READ maxSensorsCount WRITE setMaxSensorsCount NOTIFY maxSensorsCountChanged)

public:
    // Numbered upwards from Qt::UserRole + 1 (257), clear of Qt's own roles; a role inserted in
    // the middle shifts the ones after it.
    enum SensorListRoles {
        ColorThemeRole = Qt::UserRole + 1,
        SensorSerialRole,
        SensorTypeRole,
        SensorUnitRole,
        CurrentSensorModeRole,
        SensorModesRole,
        SensorValueRole,
        SensorTemperatureRole,
        SensorModelRole,
        ConnectedSensorRole,
        SensorMeasurementModeRole,
        SensorNameRole,
        SensorIsOnDefaultRole,
        SensorIsConnectedRole,
        SensorIsAvailableRole,
        SensorChannelTypeRole,
        SensorUuidRole,
        SensorTypeEnumRole,
    };
    Q_ENUM(SensorListRoles)

    using Adapter = std::shared_ptr<SensorAdapter>;

    explicit SensorListModel(QObject* parent = nullptr);

    Q_INVOKABLE int getIndex(const QString& sensorUuid) const;

    int sensorsCount() const { return count; }
    void setSensorsCount(int value);
    int maxSensorsCount() const { return maxCount; }
    void setMaxSensorsCount(int value);
    // The raw pointers carry no ownership; the shared pointers behind the rows do.
    QList<SensorAdapter*> virtualModel() const;

    // Filling operations.
    const std::vector<Adapter>& sensors() const { return adapters; }
    bool containsSensor(const Adapter& adapter) const;
    Adapter findSensorByUuid(const QString& uuid) const;
    void appendSensor(const Adapter& adapter);
    void addOrUpdateSensor(const Adapter& adapter);
    void removeSensor(const Adapter& adapter);
    void removeSensorByUuid(const QString& uuid);
    void clearSensors();

    // Rows live only under the root.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sensorsCountChanged();
    void virtualModelChanged();
    void maxSensorsCountChanged();

private:
    // Hides QAbstractItemModel::removeRow(int, parent), so a call by that name on this class finds
    // this private one.
    void removeRow(std::size_t row);

    // Each row shares ownership of its adapter, whereas the channel maps hold weak entries.
    std::vector<Adapter> adapters;
    // Stored apart from adapters.size(), since the property is writable.
    int count = 0;
    int maxCount = 0;
};

Q_DECLARE_METATYPE(SensorListModel*)
