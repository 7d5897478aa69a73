/*
 * Declares the object through which QML reaches the sensor list. It owns the two handlers and with
 * them their models, while the service and the auto-read handler are borrowed. Views read the
 * models and the calibration copy as properties, and choose filters and the sensor to calibrate
 * through setters. Two of its signals also act as inputs: emitting them changes the auto-read list
 * that the connected handler consults.
 */
#pragma once

#include "frontend/sensors/SensorListHandlers.h"
#include "frontend/sensors/SensorListService.h"
#include "frontend/sensors/TlEnums.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korvane::frontend::sensors {

class VexAutoReadStateHandler;

// The sensor list's face to QML: the connected and calibration models, the calibration copy that
// follows its live sensor, quality mapping and the routing of sensors' auto-read requests.
class SensorListController : public QObject {
    Q_OBJECT
    Q_PROPERTY(SensorListModel* connectedSensorModel READ connectedSensorModel NOTIFY connectedSensorModelChanged FINAL)
    Q_PROPERTY(SensorListModel* calibrationSensorModel READ calibrationSensorModel NOTIFY
                   calibrationSensorModelChanged FINAL)
    Q_PROPERTY(SensorAdapter* selectedCalibSensor READ selectedCalibSensor WRITE setSelectedCalibSensor NOTIFY
                   selectedCalibSensorChanged)
    Q_PROPERTY(int maxConnectedSensorCount READ maxConnectedSensorCount CONSTANT)
    Q_PROPERTY(bool listConnected READ listConnected NOTIFY listConnectedChanged)

public:
    using AutoReadList = std::shared_ptr<std::vector<QString>>;
    using HandlerFactory = std::function<std::unique_ptr<ActiveSensorListHandler>(int, AutoReadList)>;

    // The built-in handler: the count, the auto-read list and no callbacks.
    static std::unique_ptr<ActiveSensorListHandler> defaultHandler(int count, AutoReadList autoReadSensors);

    // The service is required and must outlive the controller, whose destructor still unsubscribes
    // from it. The factory may be empty and the auto-read handler null.
    SensorListController(SensorListService* service, int maxConnectedSensorCount, HandlerFactory handlerFactory,
                         VexAutoReadStateHandler* autoReadHandler, QObject* parent = nullptr);
    ~SensorListController() override;

    Q_INVOKABLE TlEnums::SensorStandardQualityType getStdQuality(TlEnums::SensorDeviceType sensorType,
                                                                 int quality) const;
    // The same mapping without a controller.
    static TlEnums::SensorStandardQualityType standardQuality(TlEnums::SensorDeviceType sensorType, int quality);
    // The single type and the list of types replace each other; the last call decides the filter.
    Q_INVOKABLE void setSensorTypeFilterForCalibration(const QString& type);
    Q_INVOKABLE void setSensorTypesFilterForCalibration(const QStringList& types);
    Q_INVOKABLE unsigned int getWirelessAdapterCount() const { return service->getWirelessAdapterCount(); }

    // The model belongs to its handler, so the pointer is good only as long as this controller
    // exists.
    SensorListModel* connectedSensorModel() const { return connectedHandler->model(); }
    SensorListModel* calibrationSensorModel() const { return calibrationHandler->model(); }
    // Null while nothing is selected. The pointer changes with each selection, even when the same
    // sensor is chosen again.
    SensorAdapter* selectedCalibSensor() const { return calibCopy.get(); }
    void setSelectedCalibSensor(SensorAdapter* sensor);
    int maxConnectedSensorCount() const { return maxCount; }
    bool listConnected() const { return service->connected(); }

    void setManualTemperature(double value);
    // Connected sensors by channel type, equal channels in identifier order.
    std::vector<SharedSensor> connectedSensors() const;

signals:
    void sensorsModelChanged();
    void connectedSensorModelChanged();
    void calibrationSensorModelChanged();
    void selectedCalibSensorChanged();
    void listConnectedChanged();
    // Emitting this replaces the contents of the shared auto-read list; autoReadStateCleared
    // empties it.
    void autoReadSensorsChanged(std::vector<QString> activeAutoReadSensors);
    void autoReadAllFinished();
    void autoReadStateCleared();
    void calibrationDataUpdated(const QString& sensorUniqueId);

private:
    void onSensorsUpdated();
    void applyCalibrationFilter();

    SensorListService* service;
    int maxCount;
    VexAutoReadStateHandler* autoReadHandler;
    double manualTemperature = 0;
    // Shared with the connected handler, so the vector is changed in place and the pointer stays
    // the same after construction.
    AutoReadList activeAutoReadSensors;
    // Has to outlive calibrationHandler, which keeps a reference to it.
    std::unique_ptr<ActiveSensorListHandler> connectedHandler;
    std::unique_ptr<CalibrationSensorListHandler> calibrationHandler;
    // Used only while calibrationTypes is empty.
    int calibrationType = 0;
    std::vector<int> calibrationTypes;
    // An adapter of its own, never one from the list, so writing to it leaves the live sensor
    // alone.
    SharedSensor calibCopy;
};

}  // namespace korvane::frontend::sensors
