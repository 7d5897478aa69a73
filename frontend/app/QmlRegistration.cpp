#include "frontend/app/QmlRegistration.h"

#include "frontend/core/features/user_management/UserListModel.h"
#include "frontend/core/models/SortFilterProxyModel.h"
#include "frontend/core/qmlutils/QmlLogger.h"
#include "frontend/core/registry/CoreQmlTypes.h"
#include "frontend/core/themes/AppStyle.h"
#include "frontend/core/translation/mylang.h"
#include "frontend/core/translation/mytrans.h"
#include "frontend/core/validators/TempPasswordValidator.h"
#include "frontend/measurement/MethodExecutionHost.h"
#include "frontend/measurement/SensorAppConstants.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/SensorTypeColors.h"
#include "frontend/sensors/settings/SensorSettingAdapter.h"
#include "frontend/sensors/wireless/WirelessSensorController.h"
#include "frontend/sensors/TlEnums.h"
#include "logging/Logger.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml>

#include <initializer_list>
#include <utility>

using korvane::logging::logWarning;

namespace korvane::frontend::app::registration {

namespace {

void setObject(QQmlContext& context, const char* name, QObject* object) {
    context.setContextProperty(QString::fromLatin1(name), QVariant::fromValue(object));
}

}  // namespace

QUrl mainViewUrl() { return QUrl(QStringLiteral("qrc:/tessaro/qml/main.qml")); }

void registerStyleAndKitTypes() {
    core::registerAppStyle();
    // QmlTimer (row 44) is one of the kit's common types and is registered here, once.
    core::registerCoreQmlTypes();
}

void registerSensorTypes() {
    const QString enumOnly = QStringLiteral("Enum only");
    qmlRegisterType<SensorAdapter>("QtCustom", 1, 0, "SensorAdapter");
    qRegisterMetaType<SensorAdapter*>("SensorAdapter*");
    qmlRegisterType<SensorListModel>("QtCustom", 1, 0, "SensorListModel");
    qmlRegisterUncreatableType<SensorListModel>("SensorListModel.enum", 1, 0, "SensorListRoles", enumOnly);
    qRegisterMetaType<SensorListModel*>("SensorListModel*");
    qmlRegisterUncreatableType<korvane::frontend::sensors::WirelessSensorController>(
        "QtCustom", 1, 0, "WirelessSensorController", QStringLiteral("Use _wirelessSensorCtrl"));
    qRegisterMetaType<SensorSettingAdapter*>("SensorSettingAdapter*");
    qmlRegisterSingletonType<korvane::sensor::SensorAppConstants>(
        "QtCustom", 1, 0, "AppConstants",
        [](QQmlEngine* engine, QJSEngine*) -> QObject* { return new korvane::sensor::SensorAppConstants(engine); });
    qmlRegisterSingletonType<korvane::sensor::SensorTypeColors>(
        "QtCustom", 1, 0, "SensorTypeColors",
        [](QQmlEngine* engine, QJSEngine*) -> QObject* { return new korvane::sensor::SensorTypeColors(engine); });
    // Rows 1 to 4 under their own names; the sensor views also read them as "TlEnums".
    for (const char* name : {"QmlPageTypeInUi", "SensorQualityModeType", "SensorStandardQualityType", "SensorViewMode"}) {
        const QByteArray module = QByteArray(name) + ".enum";
        qmlRegisterUncreatableType<TlEnums>(module.constData(), 1, 0, name, enumOnly);
        qmlRegisterUncreatableType<TlEnums>(module.constData(), 1, 0, "TlEnums", enumOnly);
    }
    // Row 20.
    qmlRegisterUncreatableType<TlEnums>("SensorChannelType.enum", 1, 0, "SensorChannelType",
                                        QStringLiteral("SensorChannelType Enum only"));
    qmlRegisterUncreatableType<korvane::sensor::MethodExecutionHost>(
        "Korvane.Tessaro.MethodExecution", 1, 0, "MethodExecutionHost",
        QStringLiteral("MethodExecutionHost cannot be created in QML - use _methodHost"));
}

void registerUserManagementTypes() {
    qmlRegisterType<SortFilterProxyModel>("SortFilterProxyModel", 1, 0, "SortFilterProxyModel");
    qmlRegisterType<TempPasswordValidator>("QtCustom", 1, 0, "TempPasswordValidator");
    qmlRegisterUncreatableType<UserListModel>("UserListModel.enum", 1, 0, "UserListModel",
                                              QStringLiteral("Enum cannot be created in QML"));
}

void publishSensorContextProperties(QQmlContext& context, const SensorContextObjects& objects) {
    for (const char* name :
         {"_freeMeas", "_exportCtrl", "_resultHistory", "_sensorManager", "sensorSettingCtrl",
          "sensorSettingParameter", "_setDateTime", "_temperatureUtil", "_bufferImportExport", "_dataImportExport",
          "_userManagement", "_sessionManager", "_sensorsData", "sensorCalibrationInfoController", "_airPressureUtil",
          "_wirelessSensorCtrl", "_RidUridMeasurementController", "_RidUridMethodSettingController",
          "_PHCalibrationSettingsController", "_PHCalibrationExeController", "_O2CalibrationSesttingController",
          "_O2CalibrationExeController", "_CondCalibrationSesttingController", "_CondCalibrationExeController",
          "_TurbCalibrationSettingController", "_TurbCalibrationExeController", "_vexAutoReadStateHandler"}) {
        setObject(context, name, nullptr);
    }
    // The sensor objects built so far replace their nulls.
    setObject(context, "_sensorManager", objects.sensorManager);
    setObject(context, "sensorSettingCtrl", objects.sensorSettingCtrl);
    setObject(context, "sensorSettingParameter", objects.sensorSettingParameter);
    setObject(context, "_wirelessSensorCtrl", objects.wirelessSensorCtrl);
    setObject(context, "_vexAutoReadStateHandler", objects.vexAutoReadStateHandler);
    setObject(context, "_userManagement", objects.userManagement);
    setObject(context, "_sessionManager", objects.sessionManager);
    setObject(context, "_qmlLog", QmlLogger::instance());
    setObject(context, "_methodImportExport", nullptr);
}

void publishRootContextProperties(QQmlContext& context, const RootContextObjects& objects) {
    const std::pair<const char*, QObject*> table[] = {
        {"_methodHost", objects.methodHost},
        {"_TurbCalibrationSettingsController", objects.turbCalibrationSettings},
        {"_measurementLoggerController", objects.measurementLogger},
        {"_methodSettingModel", objects.methodSettingModel},
        {"_results", objects.results},
        {"_miscSettings", objects.miscSettings},
        {"_devFeatures", objects.devFeatures},
        {"_usbDriveCtrl", objects.usbDrive},
        {"_storagePathCtrl", objects.storagePath},
        {"_auditTrailController", objects.auditTrail},
        {"displaySettingsController", objects.displaySettings},
        {"_pdfExport", objects.pdfExport},
        {"_apiAccessController", objects.apiAccess},
    };
    for (const auto& [name, object] : table) {
        setObject(context, name, object);
    }
    context.setContextProperty(QStringLiteral("_devFeaturesExtensionSource"),
                               QStringLiteral("qrc:/tessaro/qml/Service/DevelopmentFeaturesExtension.qml"));
}

void loadExtensions(QQmlEngine& engine, std::vector<std::unique_ptr<QQmlComponent>>& components) {
    const struct {
        const char* url;
        const char* property;
        const char* name;
    } extensions[] = {
        {"qrc:/tessaro/qml/Extensions/DataTransferExtensions.qml", "_productDataTransferExtensions",
         "DataTransferExtensions"},
        {"qrc:/tessaro/qml/Extensions/SettingsExtensions.qml", "_productSettingsExtensions", "SettingsExtensions"},
        {"qrc:/tessaro/qml/Extensions/AuditTrailExportHandler.qml", "_auditTrailExportHandler",
         "AuditTrailExportHandler"},
    };
    QQmlContext* root = engine.rootContext();
    for (const auto& extension : extensions) {
        auto& component = components.emplace_back(
            std::make_unique<QQmlComponent>(&engine, QUrl(QString::fromLatin1(extension.url))));
        if (QObject* object = component->create(root)) {
            // The component's object belongs to the engine, which is deleted first.
            object->setParent(&engine);
            setObject(*root, extension.property, object);
        } else {
            logWarning() << "Failed to load " << extension.name << ": " << component->errorString().toUtf8().constData();
        }
    }
}

void registerTimerAndLanguage() { qmlRegisterType<mylang>("Mylang", 1, 0, "Mylang"); }

void publishTranslation(QQmlContext& context, mytrans& translation) {
    setObject(context, "mytrans", &translation);
}

}  // namespace korvane::frontend::app::registration
