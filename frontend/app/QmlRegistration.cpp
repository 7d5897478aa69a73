/*
 * Tells the QML engine what the frontend's documents may use. The register functions put C++
 * types, enumerations and singletons into QML modules and the meta-type system; the publish
 * functions set objects as context properties, which QML reads without an import; loadExtensions
 * instantiates QML documents and publishes their root objects in turn. Registrations have to run
 * before a document that imports them is loaded, and properties should be set before the documents
 * that read them are created. The context takes no ownership, so published objects must outlive
 * their use from QML.
 */
#include "frontend/measurement/MeasurementExportController.h"
#include "frontend/app/QmlRegistration.h"

#include "frontend/calibration/settings/BuffersetAdapter.h"
#include "frontend/calibration/settings/CondCalibrationSettingController.h"
#include "frontend/calibration/settings/O2CalibrationSettingController.h"
#include "frontend/calibration/settings/PhCalibResult.h"
#include "frontend/calibration/settings/TurbCalibrationSettingController.h"
#include "frontend/core/features/communication/StoragePathListModel.h"
#include "frontend/core/features/data_transfer/DataImportExport.h"
#include "frontend/core/features/data_transfer/PrintHeaderImportController.h"
#include "frontend/core/features/service/LegalLicenseInfoController.h"
#include "frontend/core/features/service/ServiceDeviceInfoController.h"
#include "frontend/core/features/service/ServiceSoftwareUpdateController.h"
#include "frontend/core/features/user_management/UserListModel.h"
#include "frontend/core/models/SortFilterProxyModel.h"
#include "frontend/core/qmlutils/QmlLogger.h"
#include "frontend/core/registry/CoreEnums.h"
#include "frontend/core/registry/CoreQmlTypes.h"
#include "frontend/core/themes/AppStyle.h"
#include "frontend/core/translation/mylang.h"
#include "frontend/core/translation/mytrans.h"
#include "frontend/core/validators/TempPasswordValidator.h"
#include "frontend/measurement/AppConstants.h"
#include "frontend/measurement/BufferSortFilterProxyModel.h"
#include "frontend/measurement/HexValidator.h"
#include "frontend/measurement/MethodExecutionHost.h"
#include "frontend/measurement/RidUridMethodTypes.h"
#include "frontend/sensors/settings/SensorSettingsController.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/SensorTypeColors.h"
#include "frontend/sensors/settings/SensorSettingAdapter.h"
#include "frontend/sensors/settings/SensorCalibrationInfoModel.h"
#include "frontend/sensors/wireless/WirelessSensorController.h"
#include "frontend/sensors/TlEnums.h"
#include "frontend/storage/UsbDriveListModel.h"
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

// Wraps the pointer as a QObject* variant even when it is null, so the name then exists in QML and
// reads as null; reading a name that was never set raises a ReferenceError instead. Publishing a
// name a second time replaces its value.
void setObject(QQmlContext& context, const char* name, QObject* object) {
    context.setContextProperty(QString::fromLatin1(name), QVariant::fromValue(object));
}

}  // namespace

// A caller that hands this URL to wiring::connectStartSteps must load the engine with the same
// one: loadCheck compares the two for equality to recognise a main view that failed.
QUrl mainViewUrl() { return QUrl(QStringLiteral("qrc:/tessaro/qml/main.qml")); }

void registerStyleAndKitTypes() {
    core::registerAppStyle();
    // QmlTimer (row 44) is one of the kit's common types and is registered here, once.
    core::registerCoreQmlTypes();
}

// Two mechanisms meet here. The uncreatable meta-objects make enumeration values readable in QML,
// while the qRegisterMetaType calls make types known by name, so that values and pointers can pass
// through properties, signals and slots.
void registerDataTransferTypes() {
    // The whole CoreEnums meta-object goes into both this module and the next, so either name
    // reaches every enumeration registered in it. registerServiceMenuTypes adds it a third time,
    // as CoreEnums. The last text is the error QML reports when a document tries to create an
    // instance.
    qmlRegisterUncreatableMetaObject(CoreEnums::staticMetaObject, "ChannelConfigType.enum", 1, 0, "ChannelConfigType",
                                     QStringLiteral("ChannelConfigType Enum only"));
    qmlRegisterUncreatableMetaObject(CoreEnums::staticMetaObject, "DataImportExportResult.enum", 1, 0,
                                     "DataImportExportResult", QStringLiteral("DataImportExportResult Enum only"));
    // The string has to match the qualified spelling used in signal and slot signatures, because
    // the lookup by name compares text.
    qRegisterMetaType<CoreEnums::DataImportExportResult>("CoreEnums::DataImportExportResult");
    qRegisterMetaType<DataImportExport*>("DataImportExport*");
    qRegisterMetaType<UsbDriveListModel*>("UsbDriveListModel*");
    qRegisterMetaType<StoragePathListModel*>("StoragePathListModel*");
    qRegisterMetaType<PrintHeaderImportListModel*>("PrintHeaderImportListModel*");
    qRegisterMetaType<PrintHeaderImportAdpater*>("PrintHeaderImportAdpater*");
    qRegisterMetaType<ImageHandler*>("ImageHandler*");
}

// The engine calls this when QML first uses the singleton, not at registration. With the engine as
// parent the object is destroyed with it, and a second engine would get its own instance.
QObject* createSensorTypeColors(QQmlEngine* engine, QJSEngine*) { return new korvane::sensor::SensorTypeColors(engine); }

// Several names here share the module QtCustom 1.0, which registerUserManagementTypes and
// registerAppConstants also fill. A document that imports it can therefore depend on all three
// functions having run.
void registerSensorQmlTypes() {
    const QString enumOnly = QStringLiteral("Enum only");
    // Rows 1 to 4: one meta-object under four names, each reaching every value.
    for (const char* name : {"QmlPageTypeInUi", "SensorQualityModeType", "SensorStandardQualityType", "SensorViewMode"}) {
        // Derives the module from the type name: QmlPageTypeInUi gives the module
        // QmlPageTypeInUi.enum, version 1.0. The named QByteArray keeps the buffer behind
        // constData alive through the call below.
        const QByteArray module = QByteArray(name) + ".enum";
        qmlRegisterUncreatableType<TlEnums>(module.constData(), 1, 0, name, enumOnly);
    }
    // The model class is registered twice: here as SensorListRoles, for its enumeration values
    // alone, and further down as the creatable SensorListModel in QtCustom. A document that uses
    // one name is not served by the other.
    qmlRegisterUncreatableType<SensorListModel>("SensorListModel.enum", 1, 0, "SensorListRoles", enumOnly);
    qmlRegisterUncreatableType<korvane::frontend::sensors::SensorSettingsController>(
        "sensorSettingController.enum", 1, 0, "SensorSettingController", enumOnly);
    qmlRegisterUncreatableType<korvane::sensor::MeasurementExportController>("ExportReportType.enum", 1, 0,
                                                                             "ExportReportType", enumOnly);
    // The calibration setting controllers' enumerations.
    qmlRegisterUncreatableType<korvane::frontend::O2CalibrationSettingController>("Korvane.O2calib.Types", 1, 0,
                                                                                   "O2CalibTypes", enumOnly);
    qmlRegisterUncreatableType<korvane::frontend::CondCalibrationSettingController>("Korvane.CondCalib.Types", 1, 0,
                                                                                     "CondCalibTypes", enumOnly);
    qmlRegisterUncreatableType<korvane::frontend::TurbCalibrationSettingController>("Korvane.TurbCalib.Types", 1, 0,
                                                                                     "TurbCalibTypes", enumOnly);
    // Registered through its static meta-object, as CoreEnums is, so only the enumeration data is
    // exposed and no class has to be named as a template argument.
    qmlRegisterUncreatableMetaObject(korvane::sensor::RidUridMethodTypes::staticMetaObject, "Korvane.RidUridMethod.Types",
                                     1, 0, "RidUridMethod", enumOnly);
    qmlRegisterType<SensorAdapter>("QtCustom", 1, 0, "SensorAdapter");
    qmlRegisterType<SensorListModel>("QtCustom", 1, 0, "SensorListModel");
    qmlRegisterType<korvane::sensor::HexValidator>("QtCustom", 1, 0, "HexValidator");
    // This proxy has a module of its own and does not come with QtCustom. SortFilterProxyModel,
    // registered in registerUserManagementTypes, is a different class, so the two names are not
    // interchangeable.
    qmlRegisterType<korvane::sensor::BufferSortFilterProxyModel>("TessaroSortFilterProxyModel", 1, 0,
                                                                 "TessaroSortFilterProxyModel");
    qmlRegisterSingletonType<korvane::sensor::SensorTypeColors>("QtCustom", 1, 0, "SensorTypeColors",
                                                                createSensorTypeColors);

    qRegisterMetaType<SensorAdapter*>("SensorAdapter*");
    qRegisterMetaType<SensorListModel*>("SensorListModel*");
    qRegisterMetaType<SensorSettingAdapter*>("SensorSettingAdapter*");
    qRegisterMetaType<SensorCalibrationInfoModel*>("SensorCalibrationInfoModel*");
    // The calibration information loads take the page kind from QML.
    qRegisterMetaType<TlEnums::QmlPageTypeInUi>("TlEnums::QmlPageTypeInUi");
    // Creation is refused because the instance to use is the context property set by
    // publishSensorContextProperties. The registration still gives QML the type's name and
    // enumerations.
    qmlRegisterUncreatableType<korvane::frontend::sensors::WirelessSensorController>(
        "QtCustom", 1, 0, "WirelessSensorController", QStringLiteral("Use _wirelessSensorCtrl"));
    // The sensor views also read the enumerations as "TlEnums".
    for (const char* name : {"QmlPageTypeInUi", "SensorQualityModeType", "SensorStandardQualityType", "SensorViewMode"}) {
        // These are the same four modules as in the first loop, so each now offers two names for
        // one class: QmlPageTypeInUi.enum, for instance, holds both QmlPageTypeInUi and TlEnums.
        // The two lists must stay alike, or a module loses one of its spellings.
        const QByteArray module = QByteArray(name) + ".enum";
        qmlRegisterUncreatableType<TlEnums>(module.constData(), 1, 0, "TlEnums", enumOnly);
    }
    // Row 20.
    qmlRegisterUncreatableType<TlEnums>("SensorChannelType.enum", 1, 0, "SensorChannelType",
                                        QStringLiteral("SensorChannelType Enum only"));
    qRegisterMetaType<BufferAdapter*>("BufferAdapter*");
    qRegisterMetaType<BufferPointAdapter*>("BufferPointAdapter*");
    qRegisterMetaType<BuffersetAdapter*>("BuffersetAdapter*");
    // Registered by value, unlike the pointer types above, so the class must stay default
    // constructible and copyable: Qt copies such values into variants and queued calls.
    qRegisterMetaType<PhCalibResult>("PhCalibResult");
    // Gives QML the type's name and enumerations; the instance named in the message is published
    // by publishRootContextProperties.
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

// The four names share one module, so a page needs a single import of Korvane.Service 1.0. None of
// them can be created, and the common reason text tells the page's author where the live
// controllers are found.
void registerServiceMenuTypes() {
    const QString reason = QStringLiteral("Reached through CoreControllers.service");
    qmlRegisterUncreatableType<ServiceDeviceInfoController>("Korvane.Service", 1, 0, "ServiceDeviceInfoController", reason);
    qmlRegisterUncreatableType<ServiceSoftwareUpdateController>("Korvane.Service", 1, 0,
                                                                "ServiceSoftwareUpdateController", reason);
    qmlRegisterUncreatableType<LegalLicenseInfoController>("Korvane.Service", 1, 0, "LegalLicenseInfoController", reason);
    qmlRegisterUncreatableMetaObject(CoreEnums::staticMetaObject, "Korvane.Service", 1, 0, "CoreEnums", reason);
}

void registerAppConstants() {
    // The lambda captures nothing, so it can serve as the plain factory function Qt expects. It
    // runs on first use in an engine and makes that engine the parent.
    qmlRegisterSingletonType<AppConstants>("QtCustom", 1, 0, "AppConstants",
                                           [](QQmlEngine* engine, QJSEngine*) -> QObject* { return new AppConstants(engine); });
}

// Publishes 29 names from 27 fields: sensorManager is used twice and _qmlLog comes from
// QmlLogger::instance(). With the default argument, the other 28 names are all published as null.
// The function can be run again once more objects exist, but it writes the whole table each time,
// so a field left null in a later call replaces an earlier object with null.
void publishSensorContextProperties(QQmlContext& context, const SensorContextObjects& objects) {
    // QML looks these strings up at run time, so a changed spelling still compiles and shows only
    // when a binding reads the old name. A new object needs both a field in SensorContextObjects
    // and a row here; a field without a row does not reach QML.
    const std::pair<const char*, QObject*> table[] = {
        {"_freeMeas", objects.freeMeas},
        {"_exportCtrl", objects.exportCtrl},
        {"_resultHistory", objects.resultHistory},
        {"_sensorManager", objects.sensorManager},
        {"sensorSettingCtrl", objects.sensorSettingCtrl},
        {"sensorSettingParameter", objects.sensorSettingParameter},
        {"_setDateTime", objects.setDateTime},
        {"_temperatureUtil", objects.temperatureUtil},
        {"_bufferImportExport", objects.bufferImportExport},
        {"_dataImportExport", objects.dataImportExport},
        {"_userManagement", objects.userManagement},
        {"_sessionManager", objects.sessionManager},
        {"_sensorsData", objects.sensorManager},
        {"sensorCalibrationInfoController", objects.sensorCalibrationInfoController},
        {"_airPressureUtil", objects.airPressureUtil},
        {"_wirelessSensorCtrl", objects.wirelessSensorCtrl},
        {"_RidUridMeasurementController", objects.ridUridMeasurementController},
        {"_RidUridMethodSettingController", objects.ridUridMethodSettingController},
        {"_PHCalibrationSettingsController", objects.phCalibrationSettingsController},
        {"_PHCalibrationExeController", objects.phCalibrationExeController},
        {"_O2CalibrationSesttingController", objects.o2CalibrationSettingController},
        {"_O2CalibrationExeController", objects.o2CalibrationExeController},
        {"_CondCalibrationSesttingController", objects.condCalibrationSettingController},
        {"_CondCalibrationExeController", objects.condCalibrationExeController},
        {"_TurbCalibrationSettingController", objects.turbCalibrationSettingController},
        {"_TurbCalibrationExeController", objects.turbCalibrationExeController},
        {"_vexAutoReadStateHandler", objects.vexAutoReadStateHandler},
        {"_qmlLog", QmlLogger::instance()},
        {"_methodImportExport", objects.methodImportExport},
    };
    for (const auto& [name, object] : table) setObject(context, name, object);
}

// The 16 fields become 13 table rows and three single calls; with the one text property this makes
// 17 names.
void publishRootContextProperties(QQmlContext& context, const RootContextObjects& objects) {
    // _TurbCalibrationSettingsController here and _TurbCalibrationSettingController in the sensor
    // table differ by one letter and are fed from separate fields, so setting one leaves the other
    // as it was.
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
    // The value is a text, not an object, so it bypasses setObject. Nothing is loaded or checked
    // here: a missing document would show only when QML uses the address.
    context.setContextProperty(QStringLiteral("_devFeaturesExtensionSource"),
                               QStringLiteral("qrc:/tessaro/qml/Service/DevelopmentFeaturesExtension.qml"));
    setObject(context, "_firstFrameReads", objects.firstFrameReads);
    // The calibrations a start found left open and ended, for the window's notice.
    setObject(context, "_calibrationCutNotice", objects.calibrationCutNotice);
    // The oxygen sensors whose settings a cut calibration left unrestored.
    setObject(context, "_o2UnrestoredSettingsNotice", objects.o2UnrestoredSettingsNotice);
}

// Creates each extension in the root context, where its bindings can read the properties published
// so far, so this belongs after the publish functions. One failing extension does not stop the
// others. The vector grows by three entries per call, failed components included.
void loadExtensions(QQmlEngine& engine, std::vector<std::unique_ptr<QQmlComponent>>& components) {
    const struct {
        const char* url;
        const char* property;
        const char* failure;
    } extensions[] = {
        {"qrc:/tessaro/qml/Extensions/DataTransferExtensions.qml", "_productDataTransferExtensions",
         "Failed to load DataTransferExtensions: "},
        {"qrc:/tessaro/qml/Extensions/SettingsExtensions.qml", "_productSettingsExtensions",
         "Failed to load SettingsExtensions: "},
        {"qrc:/tessaro/qml/Extensions/AuditTrailExportHandler.qml", "_auditTrailExportHandler",
         "Failed to load AuditTrailExportHandler: "},
    };
    QQmlContext* root = engine.rootContext();
    for (const auto& extension : extensions) {
        // The reference points into the vector and may dangle after the next insertion, so it must
        // not be kept beyond this pass. Documents under qrc load synchronously, which lets create
        // be called at once.
        auto& component = components.emplace_back(
            std::make_unique<QQmlComponent>(&engine, QUrl(QString::fromLatin1(extension.url))));
        // create returns null when the document cannot be compiled or instantiated. The property
        // is then not set at all, unlike the null entries of the tables, so the name stays unknown
        // to QML.
        if (QObject* object = component->create(root)) {
            // The component's object belongs to the engine, which is deleted first.
            object->setParent(&engine);
            setObject(*root, extension.property, object);
        } else {
            // The temporary byte array lives until the end of the statement, which keeps the
            // pointer valid while the stream operators run.
            logWarning() << extension.failure << component->errorString().toUtf8().constData();
        }
    }
}

void registerTimerAndLanguage() { qmlRegisterType<mylang>("Mylang", 1, 0, "Mylang"); }

// Takes a reference, so unlike the table entries this name cannot be published as null. The object
// stays with the caller; wiring::connectLanguageSwitch emits its emptystringChanged on a language
// change.
void publishTranslation(QQmlContext& context, mytrans& translation) {
    setObject(context, "mytrans", &translation);
}

}  // namespace korvane::frontend::app::registration
