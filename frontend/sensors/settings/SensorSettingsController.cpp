/*
 * Sets up the settings pages' selection lists and mappers, keeps the state those pages share and
 * passes their texts through the conversion helpers. The constructor builds fixed item texts and
 * models, then runs onLanguageChanged, which fills the translated lists and runs again on a
 * language change. Property setters signal only real changes. The salinity link list is rebuilt
 * from copies of the connected conductivity sensors, so reordering it leaves the live list alone.
 * One worker thread serves the queued calls, and the destructor waits for it before members go
 * away.
 */
#include "frontend/sensors/settings/SensorSettingsController.h"

#include "frontend/constants/TlVar.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/settings/CapCoefficients.h"
#include "frontend/sensors/settings/SensorOptionKeys.h"
#include "frontend/sensors/settings/SensorSettingConversions.h"
#include "frontend/sensors/settings/SettingNumbers.h"
#include "sensors/utils/MeasuringRangeCheck.h"

#include <QCoreApplication>

#include <algorithm>

namespace korvane::frontend::sensors {

namespace {

namespace tl = korvane::frontend::constants::TlVar;
namespace smpb = proto::korvane::ds::sensorsmessages;

// The item lists hold std::string, while the labels are QString; toStdString encodes as UTF-8, so
// characters outside ASCII survive.
std::string utf8(const QString& text) { return text.toStdString(); }

// Keeps the order of the labels, which becomes the index order of the selection list.
std::vector<std::string> utf8(std::initializer_list<QString> texts) {
    std::vector<std::string> items;
    for (const QString& text : texts) items.push_back(utf8(text));
    return items;
}

// 30 to 300 seconds in steps of 30.
std::vector<std::string> responseTimes() {
    // Gives ten entries, "30", "60" up to "300"; the end value is included.
    std::vector<std::string> items;
    for (int seconds = 30; seconds <= 300; seconds += 30) items.push_back(std::to_string(seconds));
    return items;
}

// The sensor types with a settings mapper, in the order they are made.
constexpr int MAPPED_SENSOR_TYPES[] = {smpb::TYPE_PH,  smpb::TYPE_LYR,       smpb::TYPE_CONDUCTIVITY,
                                       smpb::TYPE_ORP, smpb::TYPE_TURBIDITY, smpb::TYPE_RALVIX};

// An index into referenceTemperatureItems {"20", "25"}, not a temperature. Reordering that list
// means changing this number.
constexpr int REFERENCE_TEMPERATURE_DEFAULT = 1;  // "25"
// An index into the order in which onLanguageChanged appends the ids: linear 0, non-linear 1, none
// 2.
constexpr int TEMPERATURE_COMPENSATION_DEFAULT = 2;  // none

// Selects index when nothing is selected yet.
void selectUnset(GenericListModel& model, int index) {
    // Index -1 stands for no selection. Any other index is kept, so refilling a list does not by
    // itself put a user's choice back to the default.
    if (model.selectedIndex() == -1) model.setSelectedIndex(index);
}

// The linked sensor first: rotated to the front, the ones after it following, then those before
// it; a not-connected placeholder in front when it is not listed.
void putLinkedFirst(std::vector<std::shared_ptr<SensorAdapter>>& adapters, const QString& uuid, const QString& name) {
    // Compares by uuid only; the name serves just the placeholder.
    const auto linked = std::find_if(adapters.begin(), adapters.end(),
                                     [&uuid](const auto& adapter) { return adapter->sensorUuid() == uuid; });
    // With sensors A, B, C, D and C linked, the rotation gives C, D, A, B. If the link points to a
    // sensor outside the list, a new adapter with the linked uuid and name, marked as not
    // connected, goes to the front, so the saved link stays visible in the selection.
    if (linked != adapters.end())
        std::rotate(adapters.begin(), linked, adapters.end());
    else
        adapters.insert(adapters.begin(), std::make_shared<SensorAdapter>(uuid, name, false, smpb::TYPE_CONDUCTIVITY));
}

}  // namespace

// The other controllers are stored as plain pointers and must outlive this object. In the
// initializer for client the name means the parameter, so the null test and the move both act on
// the passed pointer before the member exists.
SensorSettingsController::SensorSettingsController(SensorListController* sensorListController,
                                                   TemperatureController* temperatureController,
                                                   UserMangementController* userManagementController,
                                                   std::unique_ptr<SensorSettingsSerivceClient> client,
                                                   QObject* parent)
    : QObject(parent),
      sensorListController(sensorListController),
      temperature(temperatureController),
      userManagementController(userManagementController),
      client(client ? std::move(client) : std::make_unique<SensorSettingsSerivceClient>()),
      sensorSettingsModel(std::make_shared<SensorSettingListModel>()),
      pHModeItems(utf8({tl::VOLTAGE_LABEL, tl::PH_LABEL})),
      lyrModeItems(utf8({tl::PARTIAL_PRESSURE_LABEL, tl::CONCENTRATION_LABEL, tl::SATURATION_LABEL})),
      bodModeItems(utf8({tl::PARTIAL_PRESSURE_LABEL, tl::CONCENTRATION_LABEL, tl::SATURATION_LABEL,
                         tl::SATURATION_NORMALIZED_LABEL})),
      condModeItems(utf8({tl::CONDUCTIVITY_LABEL, tl::RESISTIVITY_LABEL, tl::SALINITY_LABEL, tl::TDS_LABEL})),
      orpModeItems(utf8({tl::ORP_LABEL, tl::SHEP_LABEL})),
      turbidityModeItems(utf8({tl::FNU_LABEL, tl::NTU_LABEL})),
      decimalPlacesItems(utf8({conversions::decimalPointToFloatString(1), conversions::decimalPointToFloatString(2),
                               conversions::decimalPointToFloatString(3)})),
      responseTimeItems(responseTimes()),
      referenceTemperatureItems({"20", "25"}),
      salinityAdjustStates(std::make_unique<IdValueList>()),
      temperatureCompensations(std::make_unique<IdValueList>()),
      salinityLinkedSensorsModel(std::make_unique<SensorListModel>()) {
    // One mapper per listed type, keyed by the type's number; each gets the temperature
    // controller.
    for (const int type : MAPPED_SENSOR_TYPES) mappers[type] = settings::createSensorSettingsMapper(type, temperature);
    // The controller is passed to each model as well as holding it in a unique_ptr. Members are
    // destroyed before the QObject base deletes its children, and a deleted child leaves its
    // parent's list, so no model is deleted twice.
    const auto textModel = [this](const std::vector<std::string>& items, int selected) {
        return std::make_unique<GenericListModel>(items, selected, this);
    };
    modeModelpHList = textModel(pHModeItems, 0);
    modeModelLyrList = textModel(lyrModeItems, 0);
    modeModelBodList = textModel(bodModeItems, 0);
    modeModelCondList = textModel(condModeItems, 0);
    modeModelOrpList = textModel(orpModeItems, 0);
    modeModelTurbidityList = textModel(turbidityModeItems, 0);
    decimalplacesModelList = textModel(decimalPlacesItems, 0);
    responseTimeModelLyrList = textModel(responseTimeItems, 0);
    // Created empty, like the temperature compensation list below; the texts are translated ones
    // and arrive with onLanguageChanged.
    salinityAdjustStateModelLyrList = std::make_unique<GenericListModel>(this);
    refernceTemperatureCondList = textModel(referenceTemperatureItems, REFERENCE_TEMPERATURE_DEFAULT);
    temperatureCompensationCondList = std::make_unique<GenericListModel>(this);
    manuallySetCellConstantCondList = std::make_unique<GenericListModel>(cellConstantChoices, 0, this);
    // A single thread makes the queued jobs run one after another in the order they were started,
    // so two backend calls from this pool never overlap.
    callThread.setMaxThreadCount(1);
    // A negative timeout keeps the thread alive between jobs instead of ending it when idle.
    callThread.setExpiryTimeout(-1);
    // Has to come last: it dereferences models created above and would hit null pointers if moved
    // up.
    onLanguageChanged();
}

// Waits without a time limit for running and queued jobs, so no job can use the client or another
// member after its destruction. A slow backend call delays the destruction by as long as it takes.
SensorSettingsController::~SensorSettingsController() { callThread.waitForDone(); }

// Refills the lists in place. The model objects must stay the same, since their properties are
// declared CONSTANT and the pages keep the pointers they read first.
void SensorSettingsController::onLanguageChanged() {
    const std::pair<GenericListModel*, const std::vector<std::string>*> modeModels[] = {
        {modeModelpHList.get(), &pHModeItems},
        {modeModelLyrList.get(), &lyrModeItems},
        {modeModelBodList.get(), &bodModeItems},
        {modeModelCondList.get(), &condModeItems},
    };
    // The four models get their constructor texts again; a model left without a selection falls
    // back to its first entry.
    for (const auto& [model, items] : modeModels) {
        model->setList(*items);
        selectUnset(*model, 0);
    }

    // Emptied first, so that texts of the previous language do not remain beside the new ones. The
    // ids are independent of the language; just the shown texts are translated.
    salinityAdjustStates->clear();
    salinityAdjustStates->append(SALINITY_ADJUST_ID_OFF,
                                 QCoreApplication::translate("SensorSettingController", "T_off", "off"));
    salinityAdjustStates->append(SALINITY_ADJUST_ID_MAN,
                                 QCoreApplication::translate("SensorSettingController", "T_man", "man"));
    salinityAdjustStates->append(SALINITY_ADJUST_ID_AUTO,
                                 QCoreApplication::translate("SensorSettingController", "T_auto", "auto"));
    salinityAdjustStateModelLyrList->setList(salinityAdjustStates->list());
    // The list shows the texts in append order, off 0, man 1, auto 2, so an unset selection
    // becomes off.
    selectUnset(*salinityAdjustStateModelLyrList, 0);

    temperatureCompensations->clear();
    // This order fixes the indexes of the list and has to agree with
    // TEMPERATURE_COMPENSATION_DEFAULT.
    for (const QString& id : {TEMPERATURE_COM_ID_LINEAR, TEMPERATURE_COM_ID_NON_LINEAR, TEMPERATURE_COM_ID_NONE})
        temperatureCompensations->append(id, temperatureCompensationText(id));
    temperatureCompensationCondList->setList(temperatureCompensations->list());
    selectUnset(*temperatureCompensationCondList, TEMPERATURE_COMPENSATION_DEFAULT);

    // Index 0 is the true text and index 1 the false text; an unset selection below becomes true.
    cellConstantChoices = {QCoreApplication::translate("SensorSettingController", "T_true", "true"),
                           QCoreApplication::translate("SensorSettingController", "T_false", "false")};
    manuallySetCellConstantCondList->setList(cellConstantChoices);
    selectUnset(*manuallySetCellConstantCondList, 0);

    // Translated once per language change and kept for notConnectedString.
    notConnectedText = QCoreApplication::translate("SensorSettingController", "T_not_connected_", "(not connected)");
}

// Like the setters below, returns early on an equal value. That spares needless updates and ends
// the loop when a changed signal leads a binding to write the same value back.
void SensorSettingsController::setCurrentCalibratedSensorUuid(const QString& value) {
    if (calibratedSensorUuid == value) return;
    calibratedSensorUuid = value;
    emit currentCalibratedSensorUuidChanged();
}

void SensorSettingsController::setCurrentCalibratedSensorCaliVerId(const QString& value) {
    if (calibratedSensorCaliVerId == value) return;
    calibratedSensorCaliVerId = value;
    emit currentCalibratedSensorCaliVerIdChanged();
}

void SensorSettingsController::setSensorType(const QString& value) {
    if (editedSensorType == value) return;
    editedSensorType = value;
    emit sensorTypeChanged();
}

void SensorSettingsController::setCurrentSensorId(const QString& value) {
    if (editedSensorId == value) return;
    editedSensorId = value;
    emit currentSensorIdChanged();
}

void SensorSettingsController::setMeasurementMode(const QString& value) {
    if (lastMeasurementMode == value) return;
    lastMeasurementMode = value;
    emit measurementModeChanged();
}

void SensorSettingsController::setCallUpdateSensorModeFunction(bool value) {
    if (updateSensorModeFlag == value) return;
    updateSensorModeFlag = value;
    emit callUpdateSensorModeFunctionChanged();
}

// Compares addresses, not contents: setting the same entry again after its data changed sends no
// signal. The controller takes no ownership through this pointer.
void SensorSettingsController::setCalibrationHistory(CalibrationHistoryAdapter* value) {
    if (selectedHistory == value) return;
    selectedHistory = value;
    emit calibrationHistoryChanged();
}

void SensorSettingsController::setCalibrationRecord(int value) {
    if (historyRecordCount == value) return;
    historyRecordCount = value;
    emit calibrationRecordChanged();
}

QString SensorSettingsController::notConnectedString() { return notConnectedText; }

// Connected here means that the given list holds a sensor with this uuid. A null model gives
// false.
bool SensorSettingsController::sensorConnectionStatus(SensorListModel* model, const QString& sensorUuid) {
    return model && model->findSensorByUuid(sensorUuid);
}

// The empty text covers three cases: no model, a sensor not in the list, and a sensor whose cap
// serial is itself empty.
QString SensorSettingsController::fetchSensorCapSerial(SensorListModel* model, const QString& sensorUuid) {
    const auto sensor = model ? model->findSensorByUuid(sensorUuid) : nullptr;
    return sensor ? sensor->capSerial() : QString();
}

// Makes new adapters on each call, so the caller may reorder them and add a placeholder without
// touching the live list. Without a sensor list controller the result is empty.
std::vector<std::shared_ptr<SensorAdapter>> SensorSettingsController::connectedConductivitySensorCopies() const {
    std::vector<std::shared_ptr<SensorAdapter>> copies;
    if (!sensorListController) return copies;
    for (const auto& live : sensorListController->connectedSensorModel()->sensors()) {
        // Both conditions must hold: a connected sensor of another type is left out, and so is a
        // conductivity sensor that is listed but not connected.
        if (live->measureInfo().sensor_info().sensor_type() != smpb::TYPE_CONDUCTIVITY || !live->sensorConnected())
            continue;
        auto copy = std::make_shared<SensorAdapter>();
        copy->updateMeasureInfo(live->measureInfo());
        copy->setSensorConnected(live->sensorConnected());
        copies.push_back(copy);
    }
    return copies;
}

// Rebuilds the choice of conductivity sensors for automatic salinity adjustment. The passed uuid
// is the sensor linked at present; it ends up first, whether connected or not.
void SensorSettingsController::refreshSalinityLinkedConductivitySensors(const QString& autoAdjustSensorUuid,
                                                                        const QString& autoAdjustSensorName) {
    salinityLinkedSensorsModel->clearSensors();
    auto sensors = connectedConductivitySensorCopies();
    // An empty uuid means that no sensor is linked: the order of the live list stays and no
    // placeholder is added.
    if (!autoAdjustSensorUuid.isEmpty()) putLinkedFirst(sensors, autoAdjustSensorUuid, autoAdjustSensorName);
    for (const auto& sensor : sensors) salinityLinkedSensorsModel->addOrUpdateSensor(sensor);
    // The model pointer is the same as before; the signal makes bindings read the property again
    // once the list is complete.
    emit salinityLinkedConductivitySensorsChanged();
}

// The order of the six texts matters, with kc last.
bool SensorSettingsController::validateCapCoeffChecksum(const QString& k1, const QString& k2, const QString& k3,
                                                        const QString& k4, const QString& k5, const QString& kc) {
    return capcoefficients::checksumMatches({k1, k2, k3, k4, k5, kc});
}

// Reads only the cache and starts no backend call. Looking up with find instead of operator[]
// avoids adding an empty entry for an unknown sensor, which gets an empty list.
QStringList SensorSettingsController::loadCapCoefficients(const QString& sensorUuid) {
    const auto cached = capCoefficients.find(sensorUuid);
    return cached == capCoefficients.end() ? QStringList() : cached->second;
}

// A text that splits into no fields leaves an earlier entry for the sensor as it was.
void SensorSettingsController::cacheCapCoefficients(const QString& sensorUuid, const QString& stored) {
    const QStringList fields = capcoefficients::split(stored);
    if (!fields.isEmpty()) capCoefficients[sensorUuid] = fields;
}

QString SensorSettingsController::convertDecimalPointToFloatString(int decimalPpoint) {
    return conversions::decimalPointToFloatString(decimalPpoint);
}

int SensorSettingsController::convertFloatStringToDecimalPoint(const QString& floatString) {
    return conversions::floatStringToDecimalPoint(floatString);
}

QString SensorSettingsController::convertSlopToPercent(const QString& slope_in_mV_per_pH) {
    return conversions::slopeToPercent(slope_in_mV_per_pH);
}

QString SensorSettingsController::convertZeroPointTopH(const QString& zeropoint_in_mV,
                                                       const QString& slope_in_mV_per_pH) {
    return conversions::zeroPointToPh(zeropoint_in_mV, slope_in_mV_per_pH);
}

// fixedText takes the precision first, so the two arguments change places here.
QString SensorSettingsController::setprecisionToDouble(double value, int precision) {
    return settings::fixedText(precision, value);
}

QVariantMap SensorSettingsController::checkMeasurementValueAndResolution(const QString& sensorType,
                                                                         const QString& measurementMode,
                                                                         const QString& unit, double value) {
    // The leading :: starts the lookup at the global namespace, so a utils namespace nested in
    // korvane cannot be picked by mistake. The map keys below are what QML reads.
    const auto check = ::utils::SensorUtils::checkMeasurementValueAndResolution(sensorType, measurementMode, unit, value);
    return {{QStringLiteral("isOverflow"), check.overflow}, {QStringLiteral("resolution"), check.resolution}};
}

// The adapter holds its mode as selection text, hence the lookup by that text. A null adapter
// gives the empty text.
QString SensorSettingsController::getCurrentSensorModeName(SensorSettingAdapter* sensorParam) {
    return sensorParam ? conversions::modeNameOfSelectionText(sensorParam->measurementMode()) : QString();
}

// The translation is undone first, because the mode lookup compares exactly and knows the
// untranslated symbols.
QString SensorSettingsController::convertModeShortFormToVexMode(const QString& uiMode) {
    return conversions::modeNameOfShortForm(conversions::modeSymbolOfShownText(uiMode));
}

// The opposite path of convertModeShortFormToVexMode: look up the short form first, then translate
// it for the screen.
QString SensorSettingsController::convertVexModeToModeShortForm(const QString& vexMode) {
    return conversions::translatedModeSymbol(conversions::shortFormOfModeName(vexMode));
}

QString SensorSettingsController::convertVexModeToModeShortFormSelectionText(const QString& VexMode) {
    return conversions::selectionTextOfModeName(VexMode);
}

// Expects the selection text, not the short form; short forms go through
// convertModeShortFormToVexMode.
QString SensorSettingsController::convertModeShortFormToVexModeSelectionText(const QString& uiMode) {
    return conversions::modeNameOfSelectionText(uiMode);
}

QStringList SensorSettingsController::convertVexSensorModeToUiSelectionMode(const QStringList& vexSelectionMode) {
    return conversions::sensorModesToSelectionTexts(vexSelectionMode);
}

QString SensorSettingsController::modeDescriptionToTranslatedModeLabel(const QString& modeDescription) {
    return conversions::translatedModeLabel(modeDescription);
}

// Takes one of the ids held in temperatureCompensations, not the translated text a page shows.
QString SensorSettingsController::convertTemperatureComIDToVEXTemperatureCom(const QString& tempComId) {
    return temperatureCompensationToSensor(tempComId);
}

QString SensorSettingsController::convertVEXTemperatureComToTemperatureComID(const QString& tempComVEX) {
    return temperatureCompensationToId(tempComVEX);
}

// The salinity counterpart: the id goes in, and the sensor's own text comes out.
QString SensorSettingsController::convertSalinityAdjustIDToVEXSalinityAdjust(const QString& salAdjustId) {
    return salinityAdjustToSensor(salAdjustId);
}

QString SensorSettingsController::convertVEXSalinityAdjustToSalinityAdustID(const QString& salAdjustVEX) {
    return salinityAdjustToId(salAdjustVEX);
}

}  // namespace korvane::frontend::sensors
