#pragma once

#include "frontend/core/registry/ControllerModuleInterface.h"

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
    void beforeInitializeControllers() override {}
    void afterInitializeControllers() override {}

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
    TessaroControllerRegistry* registry;
    CoreControllerModule* core;
    QObject* m_sensorsData = nullptr;
    QObject* m_sensorManager = nullptr;
    QObject* m_freeMeas = nullptr;
    QObject* m_phCalibrationSettings = nullptr;
    QObject* m_phCalibrationExe = nullptr;
    QObject* m_o2CalibrationSettings = nullptr;
    QObject* m_o2CalibrationExe = nullptr;
    QObject* m_condCalibrationSettings = nullptr;
    QObject* m_condCalibrationExe = nullptr;
    QObject* m_turbCalibrationSettings = nullptr;
    QObject* m_turbCalibrationExe = nullptr;
    QObject* m_ridUridMethodSetting = nullptr;
    QObject* m_ridUridMeasurement = nullptr;
    QObject* m_methodList = nullptr;
    QObject* m_results = nullptr;
    QObject* m_sensorSetting = nullptr;
    QObject* m_miscSettings = nullptr;
    QObject* m_temperature = nullptr;
    QObject* m_devFeatures = nullptr;
    QObject* m_pdfExport = nullptr;
    QObject* m_wirelessSensorCtrl = nullptr;
    QObject* m_appConstants = nullptr;
    QObject* m_methodEditor = nullptr;
};
