/*
 * Gives QML a fixed set of named entry points to the controllers without this header knowing their
 * classes. Each entry is made of a property, a getter, a setter, a parameterless signal and a
 * pointer that starts as null. A setter stores through assign() and the signal makes QML bindings
 * call the getter again, so QML may load before the slots are filled. A new controller needs all
 * five pieces here, a setter and a staged entry in the module, and an entry in
 * validateControllers() if it is to be logged.
 */
#pragma once

#include <QObject>

// The product controllers as QML sees them (singleton "TessaroControllers" of "Korvane.Tessaro"):
// one slot per controller, none owned; the start-up fills them through the tessaro module.
class TessaroControllerRegistry : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* sensorsData READ sensorsData WRITE setSensorsData NOTIFY sensorsDataChanged)
    Q_PROPERTY(QObject* sensorManager READ sensorManager WRITE setSensorManager NOTIFY sensorManagerChanged)
    Q_PROPERTY(QObject* freeMeas READ freeMeas WRITE setFreeMeas NOTIFY freeMeasChanged)
    Q_PROPERTY(QObject* phCalibrationSettings READ phCalibrationSettings WRITE setPhCalibrationSettings NOTIFY phCalibrationSettingsChanged)
    Q_PROPERTY(QObject* phCalibrationExe READ phCalibrationExe WRITE setPhCalibrationExe NOTIFY phCalibrationExeChanged)
    Q_PROPERTY(QObject* o2CalibrationSettings READ o2CalibrationSettings WRITE setO2CalibrationSettings NOTIFY o2CalibrationSettingsChanged)
    Q_PROPERTY(QObject* o2CalibrationExe READ o2CalibrationExe WRITE setO2CalibrationExe NOTIFY o2CalibrationExeChanged)
    Q_PROPERTY(QObject* condCalibrationSettings READ condCalibrationSettings WRITE setCondCalibrationSettings NOTIFY condCalibrationSettingsChanged)
    Q_PROPERTY(QObject* condCalibrationExe READ condCalibrationExe WRITE setCondCalibrationExe NOTIFY condCalibrationExeChanged)
    Q_PROPERTY(QObject* turbCalibrationSettings READ turbCalibrationSettings WRITE setTurbCalibrationSettings NOTIFY turbCalibrationSettingsChanged)
    Q_PROPERTY(QObject* turbCalibrationExe READ turbCalibrationExe WRITE setTurbCalibrationExe NOTIFY turbCalibrationExeChanged)
    Q_PROPERTY(QObject* ridUridMethodSetting READ ridUridMethodSetting WRITE setRidUridMethodSetting NOTIFY ridUridMethodSettingChanged)
    Q_PROPERTY(QObject* ridUridMeasurement READ ridUridMeasurement WRITE setRidUridMeasurement NOTIFY ridUridMeasurementChanged)
    Q_PROPERTY(QObject* methodList READ methodList WRITE setMethodList NOTIFY methodListChanged)
    Q_PROPERTY(QObject* results READ results WRITE setResults NOTIFY resultsChanged)
    Q_PROPERTY(QObject* sensorSetting READ sensorSetting WRITE setSensorSetting NOTIFY sensorSettingChanged)
    Q_PROPERTY(QObject* miscSettings READ miscSettings WRITE setMiscSettings NOTIFY miscSettingsChanged)
    Q_PROPERTY(QObject* temperature READ temperature WRITE setTemperature NOTIFY temperatureChanged)
    Q_PROPERTY(QObject* devFeatures READ devFeatures WRITE setDevFeatures NOTIFY devFeaturesChanged)
    Q_PROPERTY(QObject* pdfExport READ pdfExport WRITE setPdfExport NOTIFY pdfExportChanged)
    Q_PROPERTY(QObject* wirelessSensorCtrl READ wirelessSensorCtrl WRITE setWirelessSensorCtrl NOTIFY wirelessSensorCtrlChanged)
    Q_PROPERTY(QObject* appConstants READ appConstants WRITE setAppConstants NOTIFY appConstantsChanged)
    Q_PROPERTY(QObject* methodEditor READ methodEditor WRITE setMethodEditor NOTIFY methodEditorChanged)

public:
    // The one registry of the process, made on first use and never deleted by QML.
    static TessaroControllerRegistry* instance();

    // These getters return null until the slot is filled, so QML code that can run earlier has to
    // allow for null. The return type is QObject*, yet QML still finds the properties and methods
    // of the real class, since it looks them up through the object's own meta-object. C++ callers
    // need a qobject_cast for that.
    QObject* sensorsData() const { return m_sensorsData; }
    QObject* sensorManager() const { return m_sensorManager; }
    QObject* freeMeas() const { return m_freeMeas; }
    // The settings and the exe object of a calibration are filled and announced separately, so a
    // binding that uses both can run while one is still null.
    QObject* phCalibrationSettings() const { return m_phCalibrationSettings; }
    QObject* phCalibrationExe() const { return m_phCalibrationExe; }
    QObject* o2CalibrationSettings() const { return m_o2CalibrationSettings; }
    QObject* o2CalibrationExe() const { return m_o2CalibrationExe; }
    QObject* condCalibrationSettings() const { return m_condCalibrationSettings; }
    QObject* condCalibrationExe() const { return m_condCalibrationExe; }
    QObject* turbCalibrationSettings() const { return m_turbCalibrationSettings; }
    QObject* turbCalibrationExe() const { return m_turbCalibrationExe; }
    QObject* ridUridMethodSetting() const { return m_ridUridMethodSetting; }
    QObject* ridUridMeasurement() const { return m_ridUridMeasurement; }
    QObject* methodList() const { return m_methodList; }
    QObject* results() const { return m_results; }
    QObject* sensorSetting() const { return m_sensorSetting; }
    QObject* miscSettings() const { return m_miscSettings; }
    QObject* temperature() const { return m_temperature; }
    QObject* devFeatures() const { return m_devFeatures; }
    QObject* pdfExport() const { return m_pdfExport; }
    QObject* wirelessSensorCtrl() const { return m_wirelessSensorCtrl; }
    QObject* appConstants() const { return m_appConstants; }
    QObject* methodEditor() const { return m_methodEditor; }

    // Also the WRITE functions of the properties, so an assignment from QML takes the same path as
    // one from the module. Null is accepted and empties the slot. The registry does not take
    // ownership and does not watch for destruction, so a controller must outlive its time in the
    // slot or be replaced by null first.
    void setSensorsData(QObject* controller);
    void setSensorManager(QObject* controller);
    void setFreeMeas(QObject* controller);
    // The parameter type is the same for every slot, so nothing checks that the object really is
    // the controller the name promises; a mix-up shows only when QML looks for a member that is
    // not there.
    void setPhCalibrationSettings(QObject* controller);
    void setPhCalibrationExe(QObject* controller);
    void setO2CalibrationSettings(QObject* controller);
    void setO2CalibrationExe(QObject* controller);
    void setCondCalibrationSettings(QObject* controller);
    void setCondCalibrationExe(QObject* controller);
    void setTurbCalibrationSettings(QObject* controller);
    void setTurbCalibrationExe(QObject* controller);
    void setRidUridMethodSetting(QObject* controller);
    void setRidUridMeasurement(QObject* controller);
    void setMethodList(QObject* controller);
    void setResults(QObject* controller);
    void setSensorSetting(QObject* controller);
    void setMiscSettings(QObject* controller);
    void setTemperature(QObject* controller);
    void setDevFeatures(QObject* controller);
    void setPdfExport(QObject* controller);
    void setWirelessSensorCtrl(QObject* controller);
    void setAppConstants(QObject* controller);
    void setMethodEditor(QObject* controller);

    // Logs which of the first 22 slots are filled; the method editor slot is not checked.
    void validateControllers() const;

signals:
    // None of these signals carries the new pointer; a handler gets it from the getter. They also
    // have to stay without parameters because assign() takes them as void member functions with an
    // empty parameter list. Each fires only when the pointer in its slot changes, not when
    // something inside the controller does.
    void sensorsDataChanged();
    void sensorManagerChanged();
    void freeMeasChanged();
    void phCalibrationSettingsChanged();
    void phCalibrationExeChanged();
    void o2CalibrationSettingsChanged();
    void o2CalibrationExeChanged();
    void condCalibrationSettingsChanged();
    void condCalibrationExeChanged();
    void turbCalibrationSettingsChanged();
    void turbCalibrationExeChanged();
    void ridUridMethodSettingChanged();
    void ridUridMeasurementChanged();
    void methodListChanged();
    void resultsChanged();
    void sensorSettingChanged();
    void miscSettingsChanged();
    void temperatureChanged();
    void devFeaturesChanged();
    void pdfExportChanged();
    void wirelessSensorCtrlChanged();
    void appConstantsChanged();
    // As the NOTIFY signal of methodEditor this is what refreshes QML bindings to it; without the
    // emit they would keep the value read first, such as null from before the start-up filled the
    // slot.
    void methodEditorChanged();

private:
    // Private, so that instance() is the only way to get a registry and the module and QML cannot
    // end up with two different ones. It passes no parent to QObject, so no parent object will
    // delete the registry.
    TessaroControllerRegistry() = default;
    // The one place that writes the slots after construction. A setter that wrote its slot
    // directly would have to repeat the comparison and the emit.
    void assign(QObject*& slot, QObject* controller, void (TessaroControllerRegistry::*changed)());

    // Plain pointers that are not owned. The null initialisers matter: the constructor is
    // defaulted, so without them the slots would hold indeterminate values, and both the
    // comparison in assign() and the null test in validateControllers() would read them.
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
    // Independent of the other slots: assign() touches one slot at a time, so setting or clearing
    // this one leaves the rest as they are.
    QObject* m_methodEditor = nullptr;
};
