/*
 * Collects the product controllers and publishes them to QML through the one
 * TessaroControllerRegistry. registerModule() makes that registry known to QML as a singleton, the
 * chainable setters hand staged a controller together with the registry setter meant for it, and
 * initializeControllers() applies staged to the registry and has it log what is filled. The
 * registry is passed to staged only in that last step, so the setters belong before it.
 * Constructor and registration both go through instance(), so QML reads the very slots that are
 * filled here.
 */
#include "frontend/results/TessaroControllerModule.h"

#include "frontend/results/TessaroControllerRegistry.h"

#include <QDebug>
#include <QtQml>

// The braces name the same 23 registry setters, in the same order, as the module's own setters
// below; a controller added to one list belongs in the other too. Members are initialised in the
// order of their declaration (registry, staged, core), which this list follows. If nothing has
// asked for the registry yet, instance() creates it here.
TessaroControllerModule::TessaroControllerModule(CoreControllerModule* coreModule, QObject* parent)
    : ControllerModuleInterface(parent), registry(TessaroControllerRegistry::instance()),
      staged{
              &TessaroControllerRegistry::setSensorsData,
              &TessaroControllerRegistry::setSensorManager,
              &TessaroControllerRegistry::setFreeMeas,
              &TessaroControllerRegistry::setPhCalibrationSettings,
              &TessaroControllerRegistry::setPhCalibrationExe,
              &TessaroControllerRegistry::setO2CalibrationSettings,
              &TessaroControllerRegistry::setO2CalibrationExe,
              &TessaroControllerRegistry::setCondCalibrationSettings,
              &TessaroControllerRegistry::setCondCalibrationExe,
              &TessaroControllerRegistry::setTurbCalibrationSettings,
              &TessaroControllerRegistry::setTurbCalibrationExe,
              &TessaroControllerRegistry::setRidUridMethodSetting,
              &TessaroControllerRegistry::setRidUridMeasurement,
              &TessaroControllerRegistry::setMethodList,
              &TessaroControllerRegistry::setResults,
              &TessaroControllerRegistry::setSensorSetting,
              &TessaroControllerRegistry::setMiscSettings,
              &TessaroControllerRegistry::setTemperature,
              &TessaroControllerRegistry::setDevFeatures,
              &TessaroControllerRegistry::setPdfExport,
              &TessaroControllerRegistry::setWirelessSensorCtrl,
              &TessaroControllerRegistry::setAppConstants,
              &TessaroControllerRegistry::setMethodEditor}, core(coreModule) {}

// A QML import has to name this uri and a matching version to see TessaroControllers. The module
// returns itself so that the start-up can go on calling it.
TessaroControllerModule* TessaroControllerModule::registerModule(const QString& uri, int versionMajor, int versionMinor) {
    qDebug() << "Registering" << uri << "QML module version" << versionMajor << "." << versionMinor;
    // constData() points into this array, so it has to stay alive until the registration call has
    // returned.
    const QByteArray name = uri.toUtf8();
    // The callback does not run during registration but when an engine first needs the singleton,
    // so controllers can still be applied in between. It ignores both engine arguments and hands
    // out the shared registry.
    qmlRegisterSingletonType<TessaroControllerRegistry>(name.constData(), versionMajor, versionMinor, "TessaroControllers",
                                                        [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                            QObject* instance = TessaroControllerRegistry::instance();
                                                            // Without this flag the engine would own the object
                                                            // returned by the callback and delete it on its own
                                                            // destruction, leaving the static pointer in
                                                            // instance() and the module's registry member
                                                            // dangling.
                                                            QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
                                                            return instance;
                                                        });
    qDebug().noquote() << uri << "module registered successfully";
    return this;
}

// The order counts: staged is applied before validation so that the log reports the filled slots,
// and onAfterInitialize() runs when both are done. Validation only writes to the log, so a missing
// controller does not stop the start-up. Slots that are given the pointer they already hold emit
// no change signal if this runs again.
void TessaroControllerModule::initializeControllers() {
    qDebug() << "Initializing tessaro controllers in registry...";
    onBeforeInitialize();
    staged.applyTo(*registry);
    registry->validateControllers();
    onAfterInitialize();
    qDebug() << "Tessaro controllers initialized successfully";
}

// In this and the following setters the member pointer says which registry slot the controller is
// meant for. Every controller is a plain QObject*, so the compiler cannot notice a setter paired
// with the wrong slot. The returned reference allows chains such as
// setSensorsData(a).setSensorManager(b).
TessaroControllerModule& TessaroControllerModule::setSensorsData(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setSensorsData, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setSensorManager(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setSensorManager, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setFreeMeas(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setFreeMeas, controller);
    return *this;
}

// A calibration has two slots, one for its settings and one for its exe controller; the same split
// follows for O2, cond and turb. Passing the two in the wrong order still compiles.
TessaroControllerModule& TessaroControllerModule::setPhCalibrationSettings(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setPhCalibrationSettings, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setPhCalibrationExe(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setPhCalibrationExe, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setO2CalibrationSettings(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setO2CalibrationSettings, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setO2CalibrationExe(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setO2CalibrationExe, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setCondCalibrationSettings(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setCondCalibrationSettings, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setCondCalibrationExe(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setCondCalibrationExe, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setTurbCalibrationSettings(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setTurbCalibrationSettings, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setTurbCalibrationExe(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setTurbCalibrationExe, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setRidUridMethodSetting(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setRidUridMethodSetting, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setRidUridMeasurement(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setRidUridMeasurement, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setMethodList(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setMethodList, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setResults(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setResults, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setSensorSetting(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setSensorSetting, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setMiscSettings(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setMiscSettings, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setTemperature(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setTemperature, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setDevFeatures(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setDevFeatures, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setPdfExport(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setPdfExport, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setWirelessSensorCtrl(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setWirelessSensorCtrl, controller);
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setAppConstants(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setAppConstants, controller);
    return *this;
}

// Like the setters above, this call does not itself write to the registry, so QML bindings on
// methodEditor can react only once staged is applied.
TessaroControllerModule& TessaroControllerModule::setMethodEditor(QObject* controller) {
    staged.stage(&TessaroControllerRegistry::setMethodEditor, controller);
    return *this;
}
