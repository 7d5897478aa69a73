/*
 * Declares the object through which the settings pages reach one sensor's settings, their
 * selection lists and the text conversions. QML reads models and edit state as properties and
 * calls the invokable methods; results come back as return values, as changed properties or, for
 * work on the call thread, as signals. The controller owns its models, mappers and client, while
 * the other controllers are borrowed. Getters hand out plain pointers that are valid as long as
 * the controller lives.
 */
#pragma once

#include "frontend/clients/SensorSettingsSerivceClient.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/settings/CalibrationHistoryAdapter.h"
#include "frontend/sensors/settings/SensorSettingAdapter.h"
#include "frontend/sensors/settings/SensorSettingListModel.h"
#include "frontend/sensors/settings/SensorSettingsMapper.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>

#include <functional>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Declared at global scope on purpose: inside the namespace below, the same names would declare
// different classes. A forward declaration is enough, as the header uses just pointers.
class TemperatureController;
class UserMangementController;

namespace korvane::frontend::sensors {

// This one belongs to the namespace, unlike the two controllers above.
class SensorListController;

// The sensor settings popup's controller: reads, writes and resets one sensor's persisted
// settings through the sensor-settings service, loads its calibration history, converts between
// the screen's and the sensor's texts, checks and stores cap coefficients, and offers the pages'
// selection lists. Runs on the GUI thread; the backend calls block, except the pH decimal places
// read and the calibration link, which run on the controller's call thread.
//
// Threads: the GUI thread, and the owned one-thread callThread pool. The other controllers are
// only pointed to. No lock: work on the call thread hands its answer back to the GUI thread.
class SensorSettingsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(SensorSettingListModel* sensorSettings READ sensorSettings NOTIFY sensorSettingsChanged)
    Q_PROPERTY(GenericListModel* modeModelpH READ modeModelpH CONSTANT)
    Q_PROPERTY(GenericListModel* modeModelLyr READ modeModelLyr CONSTANT)
    Q_PROPERTY(GenericListModel* modeModelBod READ modeModelBod CONSTANT)
    Q_PROPERTY(GenericListModel* modeModelCond READ modeModelCond CONSTANT)
    Q_PROPERTY(GenericListModel* modeModelOrp READ modeModelOrp CONSTANT)
    Q_PROPERTY(GenericListModel* modeModelTurbidity READ modeModelTurbidity CONSTANT)
    Q_PROPERTY(GenericListModel* responseTimeModelLyr READ responseTimeModelLyr CONSTANT)
    Q_PROPERTY(GenericListModel* salinityAdjustStateModelLyr READ salinityAdjustStateModelLyr CONSTANT)
    Q_PROPERTY(GenericListModel* refernceTemperatureCond READ refernceTemperatureCond CONSTANT FINAL)
    Q_PROPERTY(GenericListModel* temperatureCompensationCond READ temperatureCompensationCond CONSTANT FINAL)
    Q_PROPERTY(GenericListModel* manuallySetCellConstantCond READ manuallySetCellConstantCond CONSTANT FINAL)
    Q_PROPERTY(GenericListModel* condSensorModelLyr READ condSensorModelLyr CONSTANT)
    Q_PROPERTY(GenericListModel* decimalplacesModel READ decimalplacesModel CONSTANT)
    Q_PROPERTY(QString currentCalibratedSensorUuid READ currentCalibratedSensorUuid WRITE
                   setCurrentCalibratedSensorUuid NOTIFY currentCalibratedSensorUuidChanged)
    Q_PROPERTY(QString currentCalibratedSensorCaliVerId READ currentCalibratedSensorCaliVerId WRITE
                   setCurrentCalibratedSensorCaliVerId NOTIFY currentCalibratedSensorCaliVerIdChanged)
    Q_PROPERTY(QString sensorType READ sensorType WRITE setSensorType NOTIFY sensorTypeChanged)
    Q_PROPERTY(SensorListModel* salinityLinkedConductivitySensors READ salinityLinkedConductivitySensors NOTIFY
                   salinityLinkedConductivitySensorsChanged FINAL)
    Q_PROPERTY(QString currentSensorId READ currentSensorId WRITE setCurrentSensorId NOTIFY currentSensorIdChanged)
    Q_PROPERTY(QString measurementMode READ measurementMode WRITE setMeasurementMode NOTIFY measurementModeChanged)
    Q_PROPERTY(bool callUpdateSensorModeFunction READ callUpdateSensorModeFunction WRITE
                   setCallUpdateSensorModeFunction NOTIFY callUpdateSensorModeFunctionChanged)
    Q_PROPERTY(CalibrationHistoryAdapter* calibrationHistory READ calibrationHistory WRITE setCalibrationHistory
                   NOTIFY calibrationHistoryChanged)
    Q_PROPERTY(int calibrationRecord READ calibrationRecord WRITE setCalibrationRecord NOTIFY calibrationRecordChanged)

public:
    // A null client gives the default client of the sensor-settings service.
    SensorSettingsController(SensorListController* sensorListController, TemperatureController* temperatureController,
                             UserMangementController* userManagementController,
                             std::unique_ptr<SensorSettingsSerivceClient> client = nullptr,
                             QObject* parent = nullptr);
    // May block, since it waits for the jobs on the call thread; see callThread.
    ~SensorSettingsController() override;

    // Borrowed pointer, the one given to the constructor.
    TemperatureController* temperatureController() const { return temperature; }

    // The model stays owned by the controller, so callers must not delete it or keep it beyond the
    // controller's life.
    SensorSettingListModel* sensorSettings() const { return sensorSettingsModel.get(); }
    // This getter and those for the other selection lists serve CONSTANT properties: QML need not
    // read them again, so the list contents may change, but the model objects must not be replaced
    // while the controller lives.
    GenericListModel* modeModelpH() const { return modeModelpHList.get(); }
    GenericListModel* modeModelLyr() const { return modeModelLyrList.get(); }
    GenericListModel* modeModelBod() const { return modeModelBodList.get(); }
    GenericListModel* modeModelCond() const { return modeModelCondList.get(); }
    GenericListModel* modeModelOrp() const { return modeModelOrpList.get(); }
    GenericListModel* modeModelTurbidity() const { return modeModelTurbidityList.get(); }
    GenericListModel* responseTimeModelLyr() const { return responseTimeModelLyrList.get(); }
    // Shows translated texts in the order off, man, auto; the ids behind them are in
    // salinityAdjustStates at the same positions.
    GenericListModel* salinityAdjustStateModelLyr() const { return salinityAdjustStateModelLyrList.get(); }
    GenericListModel* refernceTemperatureCond() const { return refernceTemperatureCondList.get(); }
    GenericListModel* temperatureCompensationCond() const { return temperatureCompensationCondList.get(); }
    GenericListModel* manuallySetCellConstantCond() const { return manuallySetCellConstantCondList.get(); }
    GenericListModel* condSensorModelLyr() const { return nullptr; }
    GenericListModel* decimalplacesModel() const { return decimalplacesModelList.get(); }
    // Filled by refreshSalinityLinkedConductivitySensors and empty before its first call. It does
    // not follow the connected sensors by itself.
    SensorListModel* salinityLinkedConductivitySensors() const { return salinityLinkedSensorsModel.get(); }

    QString currentCalibratedSensorUuid() const { return calibratedSensorUuid; }
    // The setters in this group emit their changed signal after storing the value, so a slot that
    // calls the getter sees the new one.
    void setCurrentCalibratedSensorUuid(const QString& value);
    QString currentCalibratedSensorCaliVerId() const { return calibratedSensorCaliVerId; }
    void setCurrentCalibratedSensorCaliVerId(const QString& value);
    QString sensorType() const { return editedSensorType; }
    void setSensorType(const QString& value);
    QString currentSensorId() const { return editedSensorId; }
    void setCurrentSensorId(const QString& value);
    QString measurementMode() const { return lastMeasurementMode; }
    void setMeasurementMode(const QString& value);
    bool callUpdateSensorModeFunction() const { return updateSensorModeFlag; }
    void setCallUpdateSensorModeFunction(bool value);
    // Null until an entry has been selected, so callers have to check it.
    CalibrationHistoryAdapter* calibrationHistory() const { return selectedHistory; }
    void setCalibrationHistory(CalibrationHistoryAdapter* value);
    int calibrationRecord() const { return historyRecordCount; }
    void setCalibrationRecord(int value);

    // Reading, writing and resetting through the backend.
    Q_INVOKABLE void getSensorCurrentPersistedSetting(SensorSettingAdapter* sensorParam);
    Q_INVOKABLE void addAndUpdateSensorSetting(SensorSettingAdapter* sensorParam);
    Q_INVOKABLE void resetSensorSetting(SensorSettingAdapter* sensorParam);
    // Reads the mode from the adapter passed in, not from the measurementMode property, so the two
    // can differ.
    Q_INVOKABLE QString getCurrentSensorModeName(SensorSettingAdapter* sensorParam);
    Q_INVOKABLE QString getSensorName(const QString& sensorUuid, const QString& sensorType);
    // Cap coefficients of an optical BOD probe.
    Q_INVOKABLE bool validateCapCoeffChecksum(const QString& k1, const QString& k2, const QString& k3,
                                              const QString& k4, const QString& k5, const QString& kc);
    Q_INVOKABLE void saveCapCoefficients(const QString& sensorUuid, const QString& k1, const QString& k2,
                                         const QString& k3, const QString& k4, const QString& k5, const QString& kc);
    Q_INVOKABLE void fetchRuntimeSettings(const QString& sensorUuid, const QString& sensorType);
    // Answers from memory; an empty list means that nothing is cached for the sensor, not that the
    // backend has no coefficients.
    Q_INVOKABLE QStringList loadCapCoefficients(const QString& sensorUuid);
    // Conversions, free of side effects.
    Q_INVOKABLE QString convertDecimalPointToFloatString(int decimalPpoint);
    // Undoes convertDecimalPointToFloatString for the entries of decimalplacesModel.
    Q_INVOKABLE int convertFloatStringToDecimalPoint(const QString& floatString);
    Q_INVOKABLE QString convertSlopToPercent(const QString& slope_in_mV_per_pH);
    // Needs the slope as well, because a voltage offset turns into a pH distance only through the
    // millivolts per pH. Both values are passed as texts.
    Q_INVOKABLE QString convertZeroPointTopH(const QString& zeropoint_in_mV, const QString& slope_in_mV_per_pH);
    Q_INVOKABLE QString setprecisionToDouble(double value, int precision);
    Q_INVOKABLE int getCurrentSensorPhDecimalPlaces(const QString& sensorUuid) const;
    // Reads the places on the call thread; the answer comes with phDecimalPlacesRead, the default
    // once for a read the backend refuses. A read the backend does not answer is asked again
    // every kPhPlacesRetryMs until it answers.
    Q_INVOKABLE void fetchCurrentSensorPhDecimalPlaces(const QString& sensorUuid);
    // In milliseconds, so an unanswered read is repeated after two seconds.
    static constexpr int kPhPlacesRetryMs = 2000;
    // Calibration bookkeeping. The link runs on the call thread, and only for a stored result's ids.
    Q_INVOKABLE void beforeCalibrationAddEntryInKnownDevice(const QString& sensorUuid, const QString& sensorType);
    Q_INVOKABLE void updateCalibrationVersionUuidInDeviceSettingVersion(const QString& sensorType);
    // The connected-sensor list.
    Q_INVOKABLE QString notConnectedString();
    // The caller chooses the list to search; the controller's own sensor list controller is not
    // consulted.
    Q_INVOKABLE bool sensorConnectionStatus(SensorListModel* model, const QString& sensorUuid);
    Q_INVOKABLE QString fetchSensorCapSerial(SensorListModel* model, const QString& sensorUuid);
    // Mode texts.
    Q_INVOKABLE QString convertModeShortFormToVexMode(const QString& uiMode);
    // The result is meant for display and may be translated. Convert it back with
    // convertModeShortFormToVexMode before using it as a mode name.
    Q_INVOKABLE QString convertVexModeToModeShortForm(const QString& vexMode);
    Q_INVOKABLE QString convertVexModeToModeShortFormSelectionText(const QString& VexMode);
    // The reverse of convertVexModeToModeShortFormSelectionText.
    Q_INVOKABLE QString convertModeShortFormToVexModeSelectionText(const QString& uiMode);
    Q_INVOKABLE QStringList convertVexSensorModeToUiSelectionMode(const QStringList& vexSelectionMode);
    Q_INVOKABLE QString modeDescriptionToTranslatedModeLabel(const QString& modeDescription);
    // Ids, not list positions or shown texts, go through these four converters, so they work the
    // same in each interface language.
    Q_INVOKABLE QString convertTemperatureComIDToVEXTemperatureCom(const QString& tempComId);
    Q_INVOKABLE QString convertVEXTemperatureComToTemperatureComID(const QString& tempComVEX);
    Q_INVOKABLE QString convertSalinityAdjustIDToVEXSalinityAdjust(const QString& salAdjustId);
    Q_INVOKABLE QString convertVEXSalinityAdjustToSalinityAdustID(const QString& salAdjustVEX);
    // Calibration history.
    Q_INVOKABLE void filterCalibrationResult(const QString& sensorUuid, const QString& sensorType,
                                             const QString& dateFrom, const QString& dateTo, bool ascSort,
                                             int numOfRecord = 0);
    Q_INVOKABLE void setCalibrationHistoryIndex(int index);
    // Call it again when sensors connect or disconnect or the link changes, since the list is a
    // rebuilt copy. Pass an empty uuid for a sensor without a link.
    Q_INVOKABLE void refreshSalinityLinkedConductivitySensors(const QString& autoAdjustSensorUuid,
                                                              const QString& autoAdjustSensorName);
    // The map has two keys, "isOverflow" and "resolution". Changing a key needs the same change in
    // the QML that reads it.
    Q_INVOKABLE QVariantMap checkMeasurementValueAndResolution(const QString& sensorType,
                                                               const QString& measurementMode, const QString& unit,
                                                               double value);

public slots:
    // Also run once by the constructor, so the lists are complete before anyone can connect to
    // this slot. It keeps existing selections and sets a default just where a model reports none.
    void onLanguageChanged();

signals:
    void sensorSettingsChanged();
    void sensorSettingsErrorMsg(const QString& message);
    void currentCalibratedSensorUuidChanged();
    void currentCalibratedSensorCaliVerIdChanged();
    void sensorTypeChanged();
    void currentSensorIdChanged();
    void measurementModeChanged();
    void callUpdateSensorModeFunctionChanged();
    void calibrationHistoryChanged();
    void calibrationDataLoaded();
    void calibrationRecordChanged();
    // Sent after each rebuild, even if the sensors are the same as before.
    void salinityLinkedConductivitySensorsChanged();
    // Carries the uuid because the answer arrives later: by then the page may show another sensor,
    // and a receiver has to compare it with its own before using the places.
    void phDecimalPlacesRead(const QString& sensorUuid, int places);

private:
    using Mapper = settings::SensorSettingsMapper;
    using SettingsMessage = proto::korvane::ds::sensorsetting::SensorSettings;
    using ListModel = std::unique_ptr<GenericListModel>;

    // The mapper stays owned by the mappers map; the caller only borrows it.
    Mapper* mapperFor(const QString& sensorType) const;
    bool readSensorSettings(const QString& sensorUuid, SettingsMessage* settings) const;
    std::shared_ptr<SensorSettingAdapter> loadSettingAdapter(const QString& sensorUuid, const QString& sensorType);
    proto::korvane::ds::sensorsetting::SensorSettingsRequestContext makeRequestContext() const;
    void applyPersistedSelections(const SensorSettingAdapter& adapter);
    void showSettings(const std::shared_ptr<SensorSettingAdapter>& adapter);
    // Stores the split fields under the sensor's uuid, where loadCapCoefficients finds them.
    void cacheCapCoefficients(const QString& sensorUuid, const QString& stored);
    // Returns adapters separate from those in the live list; the caller may reorder them freely.
    std::vector<std::shared_ptr<SensorAdapter>> connectedConductivitySensorCopies() const;
    // Runs work on the call thread and then, back on the GUI thread, what it returns.
    void runOnCallThread(std::function<std::function<void()>()> work);
    void askPhDecimalPlacesAgainLater(const QString& sensorUuid);

    // Borrowed and possibly null: connectedConductivitySensorCopies checks it before use.
    SensorListController* sensorListController;
    TemperatureController* temperature;
    UserMangementController* userManagementController;
    // Never null after construction, as a missing client is replaced by a default one. It has to
    // outlive every job on callThread.
    std::unique_ptr<SensorSettingsSerivceClient> client;
    // Filled by the constructor and keyed by the numeric sensor type. Types outside
    // MAPPED_SENSOR_TYPES have no entry from there.
    std::map<int, std::unique_ptr<Mapper>> mappers;
    std::shared_ptr<SensorSettingListModel> sensorSettingsModel;
    // Latest known coefficient fields by sensor uuid. Entries live as long as the controller
    // unless they are overwritten.
    std::map<QString, QStringList> capCoefficients;
    // The item vectors are members rather than locals because onLanguageChanged hands several of
    // them to the models again. Their order decides the meaning of a selected index.
    std::vector<std::string> pHModeItems;
    std::vector<std::string> lyrModeItems;
    std::vector<std::string> bodModeItems;
    std::vector<std::string> condModeItems;
    std::vector<std::string> orpModeItems;
    std::vector<std::string> turbidityModeItems;
    std::vector<std::string> decimalPlacesItems;
    std::vector<std::string> responseTimeItems;
    std::vector<std::string> referenceTemperatureItems;
    // These pointers are null until the constructor body has run, so no initializer may use them.
    ListModel modeModelpHList;
    ListModel modeModelLyrList;
    ListModel modeModelBodList;
    ListModel modeModelCondList;
    ListModel modeModelOrpList;
    ListModel modeModelTurbidityList;
    ListModel decimalplacesModelList;
    ListModel responseTimeModelLyrList;
    ListModel salinityAdjustStateModelLyrList;
    ListModel refernceTemperatureCondList;
    ListModel temperatureCompensationCondList;
    ListModel manuallySetCellConstantCondList;
    // Pairs of language-independent id and translated text, kept in the same order as the matching
    // selection list, so that a position in one is valid in the other.
    std::unique_ptr<IdValueList> salinityAdjustStates;
    std::unique_ptr<IdValueList> temperatureCompensations;
    // Still empty when the constructor creates its model; onLanguageChanged supplies the two
    // translated texts.
    QVariantList cellConstantChoices;
    std::vector<std::shared_ptr<CalibrationHistoryAdapter>> calibrationHistoryEntries;
    // Holds copies and perhaps a placeholder, so changing an adapter in it does not change the
    // connected sensor.
    std::unique_ptr<SensorListModel> salinityLinkedSensorsModel;
    QString calibratedSensorUuid;
    QString calibratedSensorCaliVerId;
    QString editedSensorType;
    QString editedSensorId;
    QString notConnectedText;
    QString lastMeasurementMode;
    bool updateSensorModeFlag = false;
    // Does not keep its entry alive. Whoever releases the entry first has to move the selection
    // away, for example with setCalibrationHistory(nullptr).
    CalibrationHistoryAdapter* selectedHistory = nullptr;
    // Set on its own through setCalibrationRecord; selecting a history entry does not change it.
    int historyRecordCount = 0;
    QSet<QString> phPlacesAskedAgain;  // sensors whose places read is due again
    // Keep it the last member: members are destroyed in reverse order, so the pool goes first, and
    // its own destructor waits for its threads as well. The single thread also keeps jobs in the
    // order they were queued.
    QThreadPool callThread;  // waited for in the destructor, before the client goes
};

}  // namespace korvane::frontend::sensors
