/*
 * Keeps the controller pointers that QML reads and announces each change. The public setters all
 * go through assign(), which compares, stores and then emits the signal belonging to that slot, so
 * the rule for when bindings are refreshed sits in one place. validateControllers() changes
 * nothing and only logs the state of the slots it lists. No setter deletes the controller it
 * replaces, so whoever made a controller stays responsible for it.
 */
#include "frontend/results/TessaroControllerRegistry.h"

#include <QDebug>

#include <utility>

// The static local is initialised once, on the first call, even if several threads arrive
// together. The object belongs to the thread of that first call, as any QObject does to the thread
// that creates it. Since the static is only a pointer, no destructor runs on the registry at
// program exit.
TessaroControllerRegistry* TessaroControllerRegistry::instance() {
    static TessaroControllerRegistry* registry = new TessaroControllerRegistry;
    return registry;
}

// Takes the slot by reference and the signal as a member pointer, so one body serves all the
// setters. For an empty slot, setting A stores it and emits once, setting A again does nothing,
// and setting null clears the slot and emits again.
void TessaroControllerRegistry::assign(QObject*& slot, QObject* controller, void (TessaroControllerRegistry::*changed)()) {
    if (slot == controller) return;
    // Stored before the signal goes out: directly connected handlers run inside the emit and read
    // the property again, and they must find the new pointer.
    slot = controller;
    // emit expands to nothing, so this is a plain call through the member pointer; the parentheses
    // around this->*changed are needed because the call operator binds tighter.
    emit(this->*changed)();
}

// Slot and signal have to name the same property, here and in each setter below. A signal from
// another property would compile as well, but bindings on the changed one would keep the old
// controller.
void TessaroControllerRegistry::setSensorsData(QObject* controller) {
    assign(m_sensorsData, controller, &TessaroControllerRegistry::sensorsDataChanged);
}

void TessaroControllerRegistry::setSensorManager(QObject* controller) {
    assign(m_sensorManager, controller, &TessaroControllerRegistry::sensorManagerChanged);
}

void TessaroControllerRegistry::setFreeMeas(QObject* controller) {
    assign(m_freeMeas, controller, &TessaroControllerRegistry::freeMeasChanged);
}

void TessaroControllerRegistry::setPhCalibrationSettings(QObject* controller) {
    assign(m_phCalibrationSettings, controller, &TessaroControllerRegistry::phCalibrationSettingsChanged);
}

void TessaroControllerRegistry::setPhCalibrationExe(QObject* controller) {
    assign(m_phCalibrationExe, controller, &TessaroControllerRegistry::phCalibrationExeChanged);
}

void TessaroControllerRegistry::setO2CalibrationSettings(QObject* controller) {
    assign(m_o2CalibrationSettings, controller, &TessaroControllerRegistry::o2CalibrationSettingsChanged);
}

void TessaroControllerRegistry::setO2CalibrationExe(QObject* controller) {
    assign(m_o2CalibrationExe, controller, &TessaroControllerRegistry::o2CalibrationExeChanged);
}

void TessaroControllerRegistry::setCondCalibrationSettings(QObject* controller) {
    assign(m_condCalibrationSettings, controller, &TessaroControllerRegistry::condCalibrationSettingsChanged);
}

void TessaroControllerRegistry::setCondCalibrationExe(QObject* controller) {
    assign(m_condCalibrationExe, controller, &TessaroControllerRegistry::condCalibrationExeChanged);
}

void TessaroControllerRegistry::setTurbCalibrationSettings(QObject* controller) {
    assign(m_turbCalibrationSettings, controller, &TessaroControllerRegistry::turbCalibrationSettingsChanged);
}

void TessaroControllerRegistry::setTurbCalibrationExe(QObject* controller) {
    assign(m_turbCalibrationExe, controller, &TessaroControllerRegistry::turbCalibrationExeChanged);
}

void TessaroControllerRegistry::setRidUridMethodSetting(QObject* controller) {
    assign(m_ridUridMethodSetting, controller, &TessaroControllerRegistry::ridUridMethodSettingChanged);
}

void TessaroControllerRegistry::setRidUridMeasurement(QObject* controller) {
    assign(m_ridUridMeasurement, controller, &TessaroControllerRegistry::ridUridMeasurementChanged);
}

void TessaroControllerRegistry::setMethodList(QObject* controller) {
    assign(m_methodList, controller, &TessaroControllerRegistry::methodListChanged);
}

void TessaroControllerRegistry::setResults(QObject* controller) {
    assign(m_results, controller, &TessaroControllerRegistry::resultsChanged);
}

void TessaroControllerRegistry::setSensorSetting(QObject* controller) {
    assign(m_sensorSetting, controller, &TessaroControllerRegistry::sensorSettingChanged);
}

void TessaroControllerRegistry::setMiscSettings(QObject* controller) {
    assign(m_miscSettings, controller, &TessaroControllerRegistry::miscSettingsChanged);
}

void TessaroControllerRegistry::setTemperature(QObject* controller) {
    assign(m_temperature, controller, &TessaroControllerRegistry::temperatureChanged);
}

void TessaroControllerRegistry::setDevFeatures(QObject* controller) {
    assign(m_devFeatures, controller, &TessaroControllerRegistry::devFeaturesChanged);
}

void TessaroControllerRegistry::setPdfExport(QObject* controller) {
    assign(m_pdfExport, controller, &TessaroControllerRegistry::pdfExportChanged);
}

void TessaroControllerRegistry::setWirelessSensorCtrl(QObject* controller) {
    assign(m_wirelessSensorCtrl, controller, &TessaroControllerRegistry::wirelessSensorCtrlChanged);
}

void TessaroControllerRegistry::setAppConstants(QObject* controller) {
    assign(m_appConstants, controller, &TessaroControllerRegistry::appConstantsChanged);
}

void TessaroControllerRegistry::setMethodEditor(QObject* controller) {
    assign(m_methodEditor, controller, &TessaroControllerRegistry::methodEditorChanged);
}

void TessaroControllerRegistry::validateControllers() const {
    // The pointers are copied when the method is entered, each next to the property name under
    // which QML knows the slot.
    const std::pair<const char*, QObject*> checked[] = {
        {"sensorsData", m_sensorsData},
        {"sensorManager", m_sensorManager},
        {"freeMeas", m_freeMeas},
        {"phCalibrationSettings", m_phCalibrationSettings},
        {"phCalibrationExe", m_phCalibrationExe},
        {"o2CalibrationSettings", m_o2CalibrationSettings},
        {"o2CalibrationExe", m_o2CalibrationExe},
        {"condCalibrationSettings", m_condCalibrationSettings},
        {"condCalibrationExe", m_condCalibrationExe},
        {"turbCalibrationSettings", m_turbCalibrationSettings},
        {"turbCalibrationExe", m_turbCalibrationExe},
        {"ridUridMethodSetting", m_ridUridMethodSetting},
        {"ridUridMeasurement", m_ridUridMeasurement},
        {"methodList", m_methodList},
        {"results", m_results},
        {"sensorSetting", m_sensorSetting},
        {"miscSettings", m_miscSettings},
        {"temperature", m_temperature},
        {"devFeatures", m_devFeatures},
        {"pdfExport", m_pdfExport},
        {"wirelessSensorCtrl", m_wirelessSensorCtrl},
        {"appConstants", m_appConstants},
    };
    qDebug() << "Validating tessaro controllers...";
    for (const auto& [name, controller] : checked) {
        if (controller) {
            // Streaming a QObject pointer prints its class name and address, and its object name
            // if it has one. That reads the object, so a controller in a slot must still be alive
            // when this runs.
            qDebug().noquote() << "  [OK]" << name << controller;
        } else {
            // Logged as a warning, so empty slots can still be seen where debug messages are
            // filtered out. The loop goes on, and one run reports every empty slot in the list.
            qWarning().noquote() << "  [MISSING]" << name;
        }
    }
    qDebug() << "Tessaro controller validation complete";
}
