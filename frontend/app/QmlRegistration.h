#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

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

// The sensor side's QML types, the enumeration modules and the method host's type.
void registerSensorTypes();

// The sort and filter proxy, the temporary password validator and the user list's role enum.
void registerUserManagementTypes();

// Objects of the sensor interface's context table; null where not built.
struct SensorContextObjects {
    QObject* sensorManager = nullptr;
    QObject* vexAutoReadStateHandler = nullptr;
    QObject* wirelessSensorCtrl = nullptr;
    QObject* sensorSettingCtrl = nullptr;
    QObject* sensorSettingParameter = nullptr;
    QObject* userManagement = nullptr;
    QObject* sessionManager = nullptr;
};

// The sensor interface's context table, its objects in table order (null where not built).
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
};

// Properties 1 to 14 (14 is a text).
void publishRootContextProperties(QQmlContext& context, const RootContextObjects& objects);

// Properties 15 to 17: the three extension documents; the components stay with the caller.
void loadExtensions(QQmlEngine& engine, std::vector<std::unique_ptr<QQmlComponent>>& components);

// Rows 44 and 45.
void registerTimerAndLanguage();

// Property 18.
void publishTranslation(QQmlContext& context, mytrans& translation);

}  // namespace korvane::frontend::app::registration
