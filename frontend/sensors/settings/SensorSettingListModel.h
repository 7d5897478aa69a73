/*
 * Declares the list model that keeps the settings adapters alive through shared pointers and
 * exposes their values to views by role.
 */
#pragma once

#include "frontend/sensors/settings/SensorSettingAdapter.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The list model behind the sensor settings pages: one shared settings adapter per row.
class SensorSettingListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Numbered from Qt::UserRole + 1 to stay clear of Qt's built-in roles: SensorSettingRole is
    // 257, UuidRole 258 and so on. Inserting an entry shifts the later numbers, so use the names
    // and never stored numbers.
    enum Roles {
        SensorSettingRole = Qt::UserRole + 1,
        UuidRole,
        TypeRole,
        EtypeRole,
        SensorModelRole,
        SerialNumberRole,
        IsOndefaultRole,
        NameRole,
        MeasurementModeRole,
        SoftwareVersionRole,
        LastCalibrationRole,
        SensorQualityRole,
        UserRole,
        SlopeRole,
        ZeroPointRole,
        CalibrationTemperatureRole,
        DecimalPlacesRole,
        CalibrationIntervalRole,
        CalibrationIntervalActiveStatusRole,
        CalibrationresultmeasurementSizeRole,
        SalinityAdjustRole,
        SalinityAdjustStateRole,
        SalinityManValueRole,
        SalinityAutoSensorRole,
        ResponseTimeRole,
        CalibrationDeviceRole,
        CalibrationDeviceNameRole,
        CalibrationInformationRole,
        HmkRole,
        CapNumberRole,
        CellConstantRole,
        RefTemperatureRole,
        TemperatureCompRole,
        TDSFactorRole,
        CompensationFactorPkRole,
        ManuallySetCellConstantRole,
        MinCellConstantRole,
        MaxCellConstantRole,
        DefaultCellConstantRole,
        CellConstantOnlyManualSettableRole,
        SalinityAutoSensorNameRole,
        CapNameRole,
        CapCoeffsRole,
    };
    // Registers the enum with the meta-object system, which makes the role names available at run
    // time.
    Q_ENUM(Roles)

    using Adapter = std::shared_ptr<SensorSettingAdapter>;

    explicit SensorSettingListModel(QObject* parent = nullptr);

    // Replaces every row within one model reset, then signals the reset.
    void setSensorSettings(const std::vector<Adapter>& adapters);
    // A reference to the live list: the next setSensorSettings changes what it shows, so copy the
    // vector to keep it.
    const std::vector<Adapter>& sensorSettings() const { return rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    // Comes after the model's own reset signals, for listeners that wait for the complete new
    // list.
    void sensorSettingModelReseted();

private:
    // Changed only by setSensorSettings, so that no change escapes the model reset.
    std::vector<Adapter> rows;
};
