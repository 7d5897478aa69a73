/*
 * Declares the builder through which the start-up hands controllers to the registry: register the
 * QML type, chain the setters, then call initializeControllers(). The setters return a reference
 * while registerModule() returns a pointer, so a chain that begins with registerModule() goes on
 * with an arrow.
 */
#pragma once

#include "frontend/core/registry/ControllerModuleInterface.h"
#include "frontend/core/registry/StagedControllers.h"

// A forward declaration is enough, as this header only passes and holds a pointer to the class.
class CoreControllerModule;
class TessaroControllerRegistry;

// Registers "TessaroControllers" and copies the 23 product controllers into it; a builder the
// start-up keeps, never seen by QML.
class TessaroControllerModule : public ControllerModuleInterface<TessaroControllerModule> {
    Q_OBJECT

public:
    explicit TessaroControllerModule(CoreControllerModule* coreModule, QObject* parent = nullptr);

    TessaroControllerModule* registerModule(const QString& uri, int versionMajor, int versionMinor) override;
    void initializeControllers() override;
    // Runs before staged is applied, when the registry still has its earlier slots.
    void onBeforeInitialize() override {}
    void onAfterInitialize() override {}

    CoreControllerModule* coreModule() const { return core; }

    TessaroControllerModule& setSensorsData(QObject* controller);
    TessaroControllerModule& setSensorManager(QObject* controller);
    TessaroControllerModule& setFreeMeas(QObject* controller);
    TessaroControllerModule& setPhCalibrationSettings(QObject* controller);
    TessaroControllerModule& setPhCalibrationExe(QObject* controller);
    TessaroControllerModule& setO2CalibrationSettings(QObject* controller);
    TessaroControllerModule& setO2CalibrationExe(QObject* controller);
    TessaroControllerModule& setCondCalibrationSettings(QObject* controller);
    TessaroControllerModule& setCondCalibrationExe(QObject* controller);
    TessaroControllerModule& setTurbCalibrationSettings(QObject* controller);
    TessaroControllerModule& setTurbCalibrationExe(QObject* controller);
    TessaroControllerModule& setRidUridMethodSetting(QObject* controller);
    TessaroControllerModule& setRidUridMeasurement(QObject* controller);
    TessaroControllerModule& setMethodList(QObject* controller);
    TessaroControllerModule& setResults(QObject* controller);
    TessaroControllerModule& setSensorSetting(QObject* controller);
    TessaroControllerModule& setMiscSettings(QObject* controller);
    TessaroControllerModule& setTemperature(QObject* controller);
    TessaroControllerModule& setDevFeatures(QObject* controller);
    TessaroControllerModule& setPdfExport(QObject* controller);
    TessaroControllerModule& setWirelessSensorCtrl(QObject* controller);
    TessaroControllerModule& setAppConstants(QObject* controller);
    TessaroControllerModule& setMethodEditor(QObject* controller);

private:
    // The shared instance, not owned: the same object that QML receives.
    TessaroControllerRegistry* registry;
    // Setters and controllers wait here until initializeControllers() applies them to registry.
    StagedControllers<TessaroControllerRegistry> staged;
    // Not owned; the module only keeps it for coreModule(), which returns null if the constructor
    // was given null.
    CoreControllerModule* core;
};
