#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

class QJSEngine;
class QObject;
class QQmlComponent;
class QQmlContext;
class QQmlEngine;
class mytrans;

// Every QML type registration and root-context property of the start-up, in the order the body
// makes them. A name whose object has not been built yet is published as null.
namespace korvane::frontend::app::registration {

// The main view's URL.
QUrl mainViewUrl();

// Rows 21 to 39: the style singleton, then the kit's common types.
void registerStyleAndKitTypes();
// The transfer result codes as the uncreatable DataImportExportResult, and the handler and
// list-model pointer types the data-transfer pages read.
void registerDataTransferTypes();

// The sensor library's QML types: its enumeration holders, creatable types and colour singleton
// in table order, then the sensor side's other types and the method host's type.
void registerSensorQmlTypes();

// The sort and filter proxy, the temporary password validator and the user list's role enum.
void registerUserManagementTypes();

// The service menu's controller types, reached through CoreControllers.service.
void registerServiceMenuTypes();

// The factory of the SensorTypeColors singleton: one object owned by the engine.
QObject* createSensorTypeColors(QQmlEngine* engine, QJSEngine* scriptEngine);

// The constants singleton AppConstants of QtCustom 1.0, one per engine.
void registerAppConstants();

// The sensor library's controller set, in the order of its context table; null where not built.
// The auto-read request handler is the one the start-up owns.
struct SensorContextObjects {
    QObject* freeMeas = nullptr;
    QObject* exportCtrl = nullptr;
    QObject* resultHistory = nullptr;
    QObject* sensorManager = nullptr;
    QObject* sensorSettingCtrl = nullptr;
    QObject* sensorSettingParameter = nullptr;
    QObject* setDateTime = nullptr;
    QObject* temperatureUtil = nullptr;
    QObject* bufferImportExport = nullptr;
    QObject* dataImportExport = nullptr;
    QObject* userManagement = nullptr;
    QObject* sessionManager = nullptr;
    QObject* sensorCalibrationInfoController = nullptr;
    QObject* airPressureUtil = nullptr;
    QObject* wirelessSensorCtrl = nullptr;
    QObject* ridUridMeasurementController = nullptr;
    QObject* ridUridMethodSettingController = nullptr;
    QObject* phCalibrationSettingsController = nullptr;
    QObject* phCalibrationExeController = nullptr;
    QObject* o2CalibrationSettingController = nullptr;
    QObject* o2CalibrationExeController = nullptr;
    QObject* condCalibrationSettingController = nullptr;
    QObject* condCalibrationExeController = nullptr;
    QObject* turbCalibrationSettingController = nullptr;
    QObject* turbCalibrationExeController = nullptr;
    QObject* vexAutoReadStateHandler = nullptr;
    QObject* methodImportExport = nullptr;
};

// The sensor library's 29 context properties in table order ("_sensorsData" is "_sensorManager"
// again, "_qmlLog" the process-wide logger).
void publishSensorContextProperties(QQmlContext& context, const SensorContextObjects& objects = {});

// Objects of the body's own root-context table, properties 1 to 13; null where not built.
struct RootContextObjects {
    QObject* methodHost = nullptr;
    QObject* turbCalibrationSettings = nullptr;
    QObject* measurementLogger = nullptr;
    QObject* methodSettingModel = nullptr;
    QObject* results = nullptr;
    QObject* miscSettings = nullptr;
    QObject* devFeatures = nullptr;
    QObject* usbDrive = nullptr;
    QObject* storagePath = nullptr;
    QObject* auditTrail = nullptr;
    QObject* displaySettings = nullptr;
    QObject* pdfExport = nullptr;
    QObject* apiAccess = nullptr;
    QObject* firstFrameReads = nullptr;
    QObject* calibrationCutNotice = nullptr;
    QObject* o2UnrestoredSettingsNotice = nullptr;
};

// Properties 1 to 14 (14 is a text), then "_firstFrameReads", the queue of the reads that wait
// for the main window's first frame.
void publishRootContextProperties(QQmlContext& context, const RootContextObjects& objects);

// Properties 15 to 17: the three extension documents; the components stay with the caller.
void loadExtensions(QQmlEngine& engine, std::vector<std::unique_ptr<QQmlComponent>>& components);

// Rows 44 and 45.
void registerTimerAndLanguage();

// Property 18.
void publishTranslation(QQmlContext& context, mytrans& translation);

}  // namespace korvane::frontend::app::registration
