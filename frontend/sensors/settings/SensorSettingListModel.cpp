/*
 * Serves a list of sensor settings adapters to item views, one adapter per row. setSensorSettings
 * swaps the whole list within one model reset; after that, data turns a row and a role into one
 * adapter getter call, and roleNames gives each role the name a delegate reads it by. Values are
 * not stored here but fetched from the adapter when a view asks. A new value needs three matching
 * entries: the Roles enum, the switch in data and the hash in roleNames.
 */
#include "frontend/sensors/settings/SensorSettingListModel.h"

// Starts without rows, so rowCount gives 0 and data gives invalid variants until the first
// setSensorSettings.
SensorSettingListModel::SensorSettingListModel(QObject* parent) : QAbstractListModel(parent) {}

// Takes shared ownership of the given adapters and drops the previous ones, which are destroyed
// here if nobody else holds them. The pointers must not be null, since data calls their getters
// unchecked. An empty vector empties the model.
void SensorSettingListModel::setSensorSettings(const std::vector<Adapter>& adapters) {
    // The assignment has to stay between begin and end: views drop their indexes and cached rows
    // during the reset, and would otherwise keep indexes into the old list.
    beginResetModel();
    rows = adapters;
    endResetModel();
    // Sent after endResetModel, so a connected slot already sees the new rows and a consistent
    // rowCount.
    emit sensorSettingModelReseted();
}

// Rows have no children: a valid parent holds none.
int SensorSettingListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

// Read access for views and delegates. The row picks the adapter, the role picks the getter; the
// column plays no part.
QVariant SensorSettingListModel::data(const QModelIndex& index, int role) const {
    // An invalid variant answers an index outside the list. With 3 rows, rows 0 to 2 pass and row
    // 3 is refused, which covers an index kept from a longer, earlier list. rowCount() is asked
    // with its default, invalid parent and so gives the full row count.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    SensorSettingAdapter* adapter = rows[static_cast<size_t>(index.row())].get();
    switch (role) {
        // Hands out the adapter itself as a raw pointer. The model keeps the ownership, so the
        // pointer stays valid only while this list or another shared pointer holds the adapter.
        case SensorSettingRole: return QVariant::fromValue(adapter);
        case UuidRole: return adapter->uuid();
        case TypeRole: return adapter->type();
        case EtypeRole: return adapter->etype();
        case SensorModelRole: return adapter->sensorModel();
        case SerialNumberRole: return adapter->serialNumber();
        case IsOndefaultRole: return adapter->isOndefault();
        case NameRole: return adapter->sensorName();
        case MeasurementModeRole: return adapter->measurementMode();
        case SoftwareVersionRole: return adapter->softwareVersion();
        case LastCalibrationRole: return adapter->lastCalibration();
        case SensorQualityRole: return adapter->sensorQuality();
        case UserRole: return adapter->user();
        case SlopeRole: return adapter->slope();
        case ZeroPointRole: return adapter->zeroPoint();
        case CalibrationTemperatureRole: return adapter->calibrationTemperatur();
        case DecimalPlacesRole: return adapter->decimalPlaces();
        case CalibrationIntervalRole: return adapter->calibrationInterval();
        case CalibrationIntervalActiveStatusRole: return adapter->calibrationIntervalActiveStatus();
        case CalibrationresultmeasurementSizeRole: return adapter->calibrationresultmeasurementSize();
        case SalinityAdjustRole: return adapter->salinityAdjust();
        case SalinityAdjustStateRole: return adapter->salinityAdjustState();
        case SalinityManValueRole: return adapter->salinityManValue();
        case SalinityAutoSensorRole: return adapter->salinityAutoSensor();
        case ResponseTimeRole: return adapter->responseTime();
        case CalibrationDeviceRole: return adapter->calibrationDevice();
        case CalibrationDeviceNameRole: return adapter->calibrationDeviceName();
        case CalibrationInformationRole: return adapter->calibrationInformation();
        case HmkRole: return adapter->hMK();
        case CapNumberRole: return adapter->capNumber();
        case CellConstantRole: return adapter->cellConstant();
        case RefTemperatureRole: return adapter->refTemperature();
        case TemperatureCompRole: return adapter->temperaturCompensation();
        case TDSFactorRole: return adapter->tDSFactor();
        case CompensationFactorPkRole: return adapter->compensationFactorPk();
        case ManuallySetCellConstantRole: return adapter->manuallySetCellConstant();
        case MinCellConstantRole: return adapter->minCellConstant();
        case MaxCellConstantRole: return adapter->maxCellConstant();
        case DefaultCellConstantRole: return adapter->defaultCellConstant();
        case CellConstantOnlyManualSettableRole: return adapter->autoCalibSupported();
        case SalinityAutoSensorNameRole: return adapter->salinityAutoSensorName();
        case CapNameRole: return adapter->capName();
        case CapCoeffsRole: return adapter->capCoeffs();
        // Roles outside the enum, among them Qt's own such as Qt::DisplayRole, get an invalid
        // variant, so a plain view without a delegate for these roles shows no text.
        default: return {};
    }
}

// The names are what QML delegates bind to, so renaming one breaks them without a compile error.
// They do not always equal the getter's name: CalibrationTemperatureRole is
// "calibrationTemperature" but reads calibrationTemperatur(), and NameRole is "name" but reads
// sensorName().
QHash<int, QByteArray> SensorSettingListModel::roleNames() const {
    // Built once on the first call and shared by every instance of the model.
    static const QHash<int, QByteArray> names{
        {SensorSettingRole, "sensorSetting"},
        {UuidRole, "uuid"},
        {TypeRole, "type"},
        {EtypeRole, "etype"},
        {SensorModelRole, "sensorModel"},
        {SerialNumberRole, "serialNumber"},
        {IsOndefaultRole, "isOndefault"},
        {NameRole, "name"},
        {MeasurementModeRole, "measurementMode"},
        {SoftwareVersionRole, "softwareVersion"},
        {LastCalibrationRole, "lastCalibration"},
        {SensorQualityRole, "sensorQuality"},
        {UserRole, "user"},
        {SlopeRole, "slope"},
        {ZeroPointRole, "zeroPoint"},
        {CalibrationTemperatureRole, "calibrationTemperature"},
        {DecimalPlacesRole, "decimalPlaces"},
        {CalibrationIntervalRole, "calibrationInterval"},
        {CalibrationIntervalActiveStatusRole, "calibrationIntervalActiveStatus"},
        {CalibrationresultmeasurementSizeRole, "calibrationresultmeasurementSize"},
        {SalinityAdjustRole, "salinityAdjust"},
        {SalinityAdjustStateRole, "salinityAdjustState"},
        {SalinityManValueRole, "salinityManValue"},
        {SalinityAutoSensorRole, "salinityAutoSensor"},
        {ResponseTimeRole, "responseTime"},
        {CalibrationDeviceRole, "calibrationDevice"},
        {CalibrationDeviceNameRole, "calibrationDeviceName"},
        {CalibrationInformationRole, "calibrationInformation"},
        {HmkRole, "hmk"},
        {CapNumberRole, "capNumber"},
        {CellConstantRole, "cellConstant"},
        {RefTemperatureRole, "refTemperature"},
        {TemperatureCompRole, "temperatureComp"},
        {TDSFactorRole, "tDSFactor"},
        {CompensationFactorPkRole, "compensationFactorPk"},
        {ManuallySetCellConstantRole, "manuallySetCellConstant"},
        {MinCellConstantRole, "minCellConstant"},
        {MaxCellConstantRole, "maxCellConstant"},
        {DefaultCellConstantRole, "defaultCellConstant"},
        {CellConstantOnlyManualSettableRole, "cellConstantOnlyManualSettable"},
        {SalinityAutoSensorNameRole, "salinityAutoSensorName"},
        {CapNameRole, "capName"},
        {CapCoeffsRole, "capCoeffs"}};
    // The copy is cheap, as QHash shares its data until one side is changed.
    return names;
}
