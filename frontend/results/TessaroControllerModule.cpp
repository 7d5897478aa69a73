#include "frontend/results/TessaroControllerModule.h"

#include "frontend/results/TessaroControllerRegistry.h"

#include <QDebug>
#include <QtQml>

TessaroControllerModule::TessaroControllerModule(CoreControllerModule* coreModule, QObject* parent)
    : ControllerModuleInterface(parent), registry(TessaroControllerRegistry::instance()), core(coreModule) {}

TessaroControllerModule* TessaroControllerModule::registerModule(const QString& uri, int versionMajor, int versionMinor) {
    qDebug() << "Registering" << uri << "QML module version" << versionMajor << "." << versionMinor;
    const QByteArray name = uri.toUtf8();
    qmlRegisterSingletonType<TessaroControllerRegistry>(name.constData(), versionMajor, versionMinor, "TessaroControllers",
                                                        [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                            QObject* instance = TessaroControllerRegistry::instance();
                                                            QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
                                                            return instance;
                                                        });
    qDebug().noquote() << uri << "module registered successfully";
    return this;
}

void TessaroControllerModule::initializeControllers() {
    qDebug() << "Initializing tessaro controllers in registry...";
    beforeInitializeControllers();
    registry->setSensorsData(m_sensorsData);
    registry->setSensorManager(m_sensorManager);
    registry->setFreeMeas(m_freeMeas);
    registry->setPhCalibrationSettings(m_phCalibrationSettings);
    registry->setPhCalibrationExe(m_phCalibrationExe);
    registry->setO2CalibrationSettings(m_o2CalibrationSettings);
    registry->setO2CalibrationExe(m_o2CalibrationExe);
    registry->setCondCalibrationSettings(m_condCalibrationSettings);
    registry->setCondCalibrationExe(m_condCalibrationExe);
    registry->setTurbCalibrationSettings(m_turbCalibrationSettings);
    registry->setTurbCalibrationExe(m_turbCalibrationExe);
    registry->setRidUridMethodSetting(m_ridUridMethodSetting);
    registry->setRidUridMeasurement(m_ridUridMeasurement);
    registry->setMethodList(m_methodList);
    registry->setResults(m_results);
    registry->setSensorSetting(m_sensorSetting);
    registry->setMiscSettings(m_miscSettings);
    registry->setTemperature(m_temperature);
    registry->setDevFeatures(m_devFeatures);
    registry->setPdfExport(m_pdfExport);
    registry->setWirelessSensorCtrl(m_wirelessSensorCtrl);
    registry->setAppConstants(m_appConstants);
    registry->setMethodEditor(m_methodEditor);
    registry->validateControllers();
    afterInitializeControllers();
    qDebug() << "Tessaro controllers initialized successfully";
}

TessaroControllerModule& TessaroControllerModule::setSensorsData(QObject* controller) {
    m_sensorsData = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setSensorManager(QObject* controller) {
    m_sensorManager = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setFreeMeas(QObject* controller) {
    m_freeMeas = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setPhCalibrationSettings(QObject* controller) {
    m_phCalibrationSettings = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setPhCalibrationExe(QObject* controller) {
    m_phCalibrationExe = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setO2CalibrationSettings(QObject* controller) {
    m_o2CalibrationSettings = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setO2CalibrationExe(QObject* controller) {
    m_o2CalibrationExe = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setCondCalibrationSettings(QObject* controller) {
    m_condCalibrationSettings = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setCondCalibrationExe(QObject* controller) {
    m_condCalibrationExe = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setTurbCalibrationSettings(QObject* controller) {
    m_turbCalibrationSettings = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setTurbCalibrationExe(QObject* controller) {
    m_turbCalibrationExe = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setRidUridMethodSetting(QObject* controller) {
    m_ridUridMethodSetting = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setRidUridMeasurement(QObject* controller) {
    m_ridUridMeasurement = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setMethodList(QObject* controller) {
    m_methodList = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setResults(QObject* controller) {
    m_results = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setSensorSetting(QObject* controller) {
    m_sensorSetting = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setMiscSettings(QObject* controller) {
    m_miscSettings = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setTemperature(QObject* controller) {
    m_temperature = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setDevFeatures(QObject* controller) {
    m_devFeatures = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setPdfExport(QObject* controller) {
    m_pdfExport = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setWirelessSensorCtrl(QObject* controller) {
    m_wirelessSensorCtrl = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setAppConstants(QObject* controller) {
    m_appConstants = controller;
    return *this;
}

TessaroControllerModule& TessaroControllerModule::setMethodEditor(QObject* controller) {
    m_methodEditor = controller;
    return *this;
}
