/*
 * Connects the sensor list service to the models and the calibration copy shown by the user
 * interface. The service feeds two handlers: one places connected sensors, the other narrows that
 * result to the types a calibration accepts. Type names are turned into a filter that rebuilds the
 * calibration model. After each service update the controller attaches auto-read requests to the
 * connected sensors and refreshes the calibration copy from its live sensor.
 */
#include "frontend/sensors/SensorListController.h"

#include "frontend/sensors/VexAutoReadStateHandler.h"
#include "helpers/CalibrationRatings.h"

#include <QDebug>
#include <QHash>

#include <algorithm>

namespace korvane::frontend::sensors {

namespace {

using Device = TlEnums::SensorDeviceType;
using Quality = TlEnums::SensorStandardQualityType;

// Sensor type names of the calibration filter, exact.
int calibrationTypeFromName(const QString& name) {
    static const QHash<QString, Device> names{{QStringLiteral("pH"), Device::Ph},
                                              {QStringLiteral("pH_HMK"), Device::Ph},
                                              {QStringLiteral("LYR_Oxygen"), Device::Lyr},
                                              {QStringLiteral("Cond"), Device::Conductivity},
                                              {QStringLiteral("Turbidity"), Device::Turbidity},
                                              {QStringLiteral("Ralvix_Oxygen"), Device::Ralvix}};
    // A name missing from the table, such as "ph" in lower case, yields Device::Unknown rather
    // than an error. Both pH names yield the same type.
    return static_cast<int>(names.value(name, Device::Unknown));
}

}  // namespace

std::unique_ptr<ActiveSensorListHandler> SensorListController::defaultHandler(int count, AutoReadList autoReadSensors) {
    return std::make_unique<ActiveSensorListHandler>(count, std::move(autoReadSensors));
}

// The service must not be null, and a given factory must return a handler, since both are
// dereferenced here. An empty factory selects the built-in handler, and a null auto-read handler
// switches off the routing of requests.
SensorListController::SensorListController(SensorListService* service, int maxConnectedSensorCount,
                                           HandlerFactory handlerFactory, VexAutoReadStateHandler* autoReadHandler,
                                           QObject* parent)
    : QObject(parent),
      service(service),
      maxCount(maxConnectedSensorCount),
      autoReadHandler(autoReadHandler),
      activeAutoReadSensors(std::make_shared<std::vector<QString>>()) {
    connect(service, &SensorListService::sensorsUpdated, this, &SensorListController::onSensorsUpdated);
    connect(service, &SensorListService::connectedChanged, this, &SensorListController::listConnectedChanged);
    // The connected handler shares this vector, so its contents are replaced in place. Assigning a
    // new pointer would leave the handler reading the old list.
    connect(this, &SensorListController::autoReadSensorsChanged, this,
            [this](std::vector<QString> sensors) { *activeAutoReadSensors = std::move(sensors); });
    connect(this, &SensorListController::autoReadStateCleared, this, [this] { activeAutoReadSensors->clear(); });
    connectedHandler = handlerFactory ? handlerFactory(maxCount, activeAutoReadSensors)
                                      : defaultHandler(maxCount, activeAutoReadSensors);
    calibrationHandler = std::make_unique<CalibrationSensorListHandler>(*connectedHandler);
    // The calibration handler looks each sensor up in the connected model, so the connected
    // handler has to be subscribed, and thereby told, first.
    service->subscribe(connectedHandler.get());
    service->subscribe(calibrationHandler.get());
    // Replaces the filter the calibration handler took over from the connected one. Until a type
    // is chosen it asks for connected sensors of type value 0.
    applyCalibrationFilter();
}

// Both handlers are unsubscribed before they are destroyed because subscribers are held as raw
// pointers. The calibration handler goes first since it refers to the connected one. The service
// must still be alive here.
SensorListController::~SensorListController() {
    service->unsubscribe(calibrationHandler.get());
    service->unsubscribe(connectedHandler.get());
    calibCopy.reset();
    calibrationHandler.reset();
    connectedHandler.reset();
}

TlEnums::SensorStandardQualityType SensorListController::getStdQuality(TlEnums::SensorDeviceType sensorType,
                                                                       int quality) const {
    return standardQuality(sensorType, quality);
}

// The same quality number means different things for different sensor types, so the type picks the
// conversion. The results are cast straight to the enum, so the helpers' numbering has to agree
// with it. Types without a conversion give UnknownQuality.
TlEnums::SensorStandardQualityType SensorListController::standardQuality(TlEnums::SensorDeviceType sensorType,
                                                                         int quality) {
    switch (sensorType) {
        case Device::Ph: return static_cast<Quality>(korvane::vex::phStandardQuality(quality));
        case Device::Lyr: return static_cast<Quality>(korvane::vex::o2QualityToStandardQuality(quality));
        case Device::Conductivity:
        case Device::Ralvix: return static_cast<Quality>(korvane::vex::validityCodeStandardQuality(quality));
        case Device::Turbidity: return static_cast<Quality>(korvane::vex::turbidityStandardQuality(quality));
        default: return Quality::UnknownQuality;
    }
}

void SensorListController::setSensorTypeFilterForCalibration(const QString& type) {
    qDebug() << "SensorListController: calibration sensor filter type" << type;
    calibrationType = calibrationTypeFromName(type);
    // A non-empty type list takes precedence in applyCalibrationFilter, so it has to be emptied
    // for the single type to count.
    calibrationTypes.clear();
    applyCalibrationFilter();
}

void SensorListController::setSensorTypesFilterForCalibration(const QStringList& types) {
    qDebug() << "SensorListController: calibration sensor filter types" << types.join(QStringLiteral(", "));
    calibrationTypes.clear();
    // Unknown names are kept as Device::Unknown, and duplicates do no harm: "pH" and "pH_HMK"
    // enter the same type twice, and the filter only searches for a match.
    for (const QString& type : types) calibrationTypes.push_back(calibrationTypeFromName(type));
    // With an empty list of names the filter falls back to this value, the same state as after
    // construction.
    calibrationType = 0;
    applyCalibrationFilter();
}

// Only one of the two type criteria is set, because a filter requires both when both are present.
// Setting the filter also rebuilds the calibration model from the connected one.
void SensorListController::applyCalibrationFilter() {
    SensorListFilter filter;
    filter.sensorConnected = true;
    if (!calibrationTypes.empty())
        filter.sensorTypes = calibrationTypes;
    else
        filter.sensorType = calibrationType;
    calibrationHandler->setFilter(filter);
}

// Keeps a private copy, so the passed adapter is only needed during the call. Each selection
// creates a new adapter, and pointers obtained from the getter earlier must not be kept beyond the
// change signal. Releasing when nothing is selected emits nothing.
void SensorListController::setSelectedCalibSensor(SensorAdapter* sensor) {
    if (!sensor) {
        // A released copy is announced, so views stop showing it.
        if (!calibCopy) return;
        calibCopy.reset();
        emit selectedCalibSensorChanged();
        return;
    }
    // Filled before the previous copy goes: a view may write that very copy back.
    auto copy = std::make_shared<SensorAdapter>();
    copy->setManualTemperature(manualTemperature);
    copy->copyFrom(*sensor);
    calibCopy = std::move(copy);
    emit selectedCalibSensorChanged();
}

// The service gets the value for the live sensors. An existing calibration copy takes it at the
// next service update, not here.
void SensorListController::setManualTemperature(double value) {
    manualTemperature = value;
    service->setManualTemperature(value);
}

std::vector<SharedSensor> SensorListController::connectedSensors() const {
    std::vector<SharedSensor> sensors;
    for (const SharedSensor& sensor : service->sensorList().sensors())
        if (sensor->sensorConnected()) sensors.push_back(sensor);
    // The list delivers ascending identifiers, and the stable sort preserves that within a
    // channel: "a" and "b" on the same channel stay in that order.
    std::stable_sort(sensors.begin(), sensors.end(), [](const SharedSensor& a, const SharedSensor& b) {
        return a->channelType() < b->channelType();
    });
    return sensors;
}

void SensorListController::onSensorsUpdated() {
    if (autoReadHandler) {
        // This runs on every update over the same sensors. Qt::UniqueConnection turns repeated
        // connects into no-ops; without it one request would reach the handler once per past
        // update.
        for (const SharedSensor& sensor : connectedSensorModel()->sensors())
            connect(sensor.get(), &SensorAdapter::autoReadRequestRaised, autoReadHandler,
                    &VexAutoReadStateHandler::autoReadRequested, Qt::UniqueConnection);
    }
    if (!calibCopy) return;
    // Looked up in the whole list: the calibration model may take a sensor reported again only
    // after this update.
    const std::string& uuid = calibCopy->measureInfo().sensor_info().unique_id();
    // Stays null if no listed sensor has the copy's identifier. That identifier is a reference
    // into the copy, so it must not be read once copyFrom has run.
    SharedSensor live;
    for (const SharedSensor& sensor : service->sensorList().sensors())
        if (sensor->measureInfo().sensor_info().unique_id() == uuid) live = sensor;
    if (!live) {
        // The copy stays selected with its last values and is only marked as not connected. If the
        // identifier is listed again, a later update resumes copying.
        calibCopy->setSensorConnected(false);
        return;
    }
    calibCopy->setManualTemperature(manualTemperature);
    calibCopy->copyFrom(*live);
}

}  // namespace korvane::frontend::sensors
