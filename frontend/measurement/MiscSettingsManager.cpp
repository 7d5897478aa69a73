/*
 * Reads the measuring settings from the backend into notifying properties and selection models,
 * and writes edited values back. onLanguageChanged fills the id lists, which a read needs because
 * it takes over only ids the lists contain. A log-in starts a read, and a write ends with one, so
 * the properties follow the store. Temperatures are stored in Celsius and converted to the display
 * unit, and each successful read passes the Celsius value on to the measurement service.
 */
#include "frontend/measurement/MiscSettingsManager.h"

#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>

#include <utility>
#include <cmath>

using korvane::logging::logDebug;
using korvane::logging::logWarning;
namespace appsettings = proto::korvane::ds::tessaro::appsettings;

namespace {

const QString kCelsiusId = QStringLiteral("CELCIUS");
// Must match the stored id and the entry in onLanguageChanged letter for letter, as any other text
// counts as Celsius.
const QString kFahrenheitId = QStringLiteral("FARANHEIT");

using Entry = std::pair<const char*, QString>;

// Rebuilds one list with texts in the current language. The ids stay the same, so stored values
// still match after a language change.
void refill(IdValueList& list, GenericListModel& model, std::initializer_list<Entry> entries) {
    list.clear();
    for (const auto& [id, text] : entries) list.append(QString::fromLatin1(id), text);
    model.setList(list.list());
    // Only a model that reports no selection, index -1, gets the first entry.
    if (model.selectedIndex() == -1) model.setSelectedIndex(0);
}

}  // namespace

MiscSettingsManager::MiscSettingsManager(QObject* parent, SessionManagerController* session,
                                         UserMangementController* users,
                                         std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient)
    : BaseController(QStringLiteral("MiscSettingsManager"), parent, std::move(auditTrailClient)),
      settingsClient(std::make_unique<korvane::clients::TessaroApplicationSettingsServiceClient>(
          korvane::utils::grpc::backendTarget())),
      measurementClient(std::make_unique<MeasurementServiceClient>()),
      sessionManager(session),
      userManagement(users),
      unitModel(new GenericListModel(this)),
      externalModel(new GenericListModel(this)),
      pressureModel(new GenericListModel(this)),
      unitList(new IdValueList(this)),
      externalList(new IdValueList(this)),
      pressureList(new IdValueList(this)) {
    // Without a session manager there is no log-in signal, and the settings are read only when a
    // caller asks.
    if (sessionManager)
        connect(sessionManager, &SessionManagerController::logedInChanged, this, &MiscSettingsManager::onUserLogInChanged);
}

MiscSettingsManager::~MiscSettingsManager() = default;

MiscSettingsManager::TemperatureUnit MiscSettingsManager::unitFromIdentifier(const QString& identifier) {
    return identifier == kFahrenheitId ? Fahrenheit : Celsius;
}

void MiscSettingsManager::setTemperatureUnit(TemperatureUnit value) {
    // An equal value returns without a signal, as in the other setters, so a bound control that
    // writes back the same value starts no loop.
    if (unit == value) return;
    unit = value;
    emit temperatureUnitChanged();
}

void MiscSettingsManager::setExternalCalibration(const QString& value) {
    if (external == value) return;
    external = value;
    emit externalCalibrationChanged();
}

void MiscSettingsManager::setBarometricPressureUnit(const QString& value) {
    if (pressureUnit == value) return;
    pressureUnit = value;
    emit barometricPressureUnitChanged();
}

void MiscSettingsManager::setManualTemperature(double value) {
    // qFuzzyCompare works relative to the smaller value, so next to 0.0 only an exact 0.0 counts
    // as equal.
    if (qFuzzyCompare(manualTemp, value)) return;
    manualTemp = value;
    emit manualTemperatureChanged();
}

void MiscSettingsManager::setManualTemperatureMin(const QString& value) {
    if (tempMin == value) return;
    tempMin = value;
    emit manualTemperatureMinChanged();
}

void MiscSettingsManager::setManualTemperatureMax(const QString& value) {
    if (tempMax == value) return;
    tempMax = value;
    emit manualTemperatureMaxChanged();
}

void MiscSettingsManager::setManualTempInCelsius(double value) {
    if (qFuzzyCompare(manualCelsius, value)) return;
    manualCelsius = value;
    emit manualTempInCelsiusChanged();
}

void MiscSettingsManager::onUserLogInChanged() {
    // The temperature unit is the sensor tiles' own: read before they show.
    if (sessionManager && sessionManager->logedIn()) fetchBackendData(false);
}

void MiscSettingsManager::onLanguageChanged() {
    refill(*unitList, *unitModel,
           {{"CELCIUS", tr("T_Degree_Celcius", "°C")}, {"FARANHEIT", tr("T_Degree_Faranheit", "°F")}});
    refill(*externalList, *externalModel,
           {{"ACCEPTED", tr("T_Accepted", "Accepted")}, {"NOT_ACCEPTED", tr("T_Not_Accepted", "Not Accepted")}});
    refill(*pressureList, *pressureModel,
           {{"MBAR", tr("T_Barometric_pressure_unit_mbar", "mbar")},
            {"MMHG", tr("T_Barometric_pressure_unit_mmHg", "mmHg")},
            {"INHG", tr("T_Barometric_pressure_unit_inHg", "inHg")}});
}

// For 25 °C shown in Fahrenheit this gives 25 * 1.8 + 32 = 77. Celsius and Unknown pass the value
// through.
double MiscSettingsManager::convertFromDatabaseValue(double celsiusValue, TemperatureUnit displayUnit) const {
    return displayUnit == Fahrenheit ? std::fma(celsiusValue, 1.8, 32.0) : celsiusValue;
}

// Inverse of convertFromDatabaseValue: 77 °F gives (77 - 32) / 1.8 = 25 °C.
double MiscSettingsManager::convertToDatabaseValue(double displayValue, TemperatureUnit currentDisplayUnit) const {
    return currentDisplayUnit == Fahrenheit ? (displayValue - 32.0) / 1.8 : displayValue;
}

// Both ranges describe the same span: 0 °C is 32 °F and 60 °C is 140 °F. The limits are only
// published; no value is clamped to them here.
void MiscSettingsManager::updateManualTemperatureRange(const QString& temperatureUnit) {
    const bool celsius = unitFromIdentifier(temperatureUnit) == Celsius;
    setManualTemperatureMin(celsius ? QStringLiteral("0.0") : QStringLiteral("32.0"));
    setManualTemperatureMax(celsius ? QStringLiteral("60.0") : QStringLiteral("140.0"));
}

void MiscSettingsManager::convertAndUpdateManualTemperature(const QString& newTemperatureUnit) {
    const TemperatureUnit next = unitFromIdentifier(newTemperatureUnit);
    // With no known unit yet, or the same one, there is nothing to convert, so number and range
    // stay as they are.
    if (unit == Unknown || unit == next) {
        setTemperatureUnit(next);
        return;
    }
    // From Celsius, 20 becomes 20 * 1.8 + 32 = 68; going back, 68 becomes 20. manualTempInCelsius
    // is left alone because the temperature itself is the same.
    const double converted = next == Fahrenheit ? manualTemp * 1.8 + 32.0 : (manualTemp - 32.0) / 1.8;
    setTemperatureUnit(next);
    updateManualTemperatureRange(newTemperatureUnit);
    setManualTemperature(converted);
}

bool MiscSettingsManager::fetchBackendData(bool) {
    appsettings::MiscSettingsResponse reply;
    // A failed read changes nothing, neither the properties nor lastRead.
    if (!settingsClient->GetMiscSettings(&reply) || !reply.status().successfull()) return false;
    lastRead = reply;
    const appsettings::MiscSettings& record = lastRead.misc_settings();
    const QString externalId = QString::fromStdString(record.external_calibration());
    // Property and selected row change together, and only for a listed id. Before
    // onLanguageChanged has filled the lists, no id is found and the three choices keep their
    // values.
    if (externalList->containsId(externalId)) {
        setExternalCalibration(externalId);
        externalModel->setSelectedIndex(externalList->indexOfId(externalId));
    }
    const QString pressureId = QString::fromStdString(record.barometric_pressure_unit());
    if (pressureList->containsId(pressureId)) {
        setBarometricPressureUnit(pressureId);
        pressureModel->setSelectedIndex(pressureList->indexOfId(pressureId));
    }
    const QString unitId = QString::fromStdString(record.measurement_unit());
    if (unitList->containsId(unitId)) {
        setTemperatureUnit(unitFromIdentifier(unitId));
        unitModel->setSelectedIndex(unitList->indexOfId(unitId));
    }
    const double celsius = lastRead.has_misc_settings() ? record.manual_temperature() : 0.0;
    // Converts by the id just read; any id but the Fahrenheit one counts as Celsius.
    setManualTemperature(convertFromDatabaseValue(celsius, unitFromIdentifier(unitId)));
    updateManualTemperatureRange(unitId);
    setManualTempInCelsius(celsius);

    logDebug() << "MiscSettingsManager: Sending calculation default values to Sensor Manager. Temperature in Celsius: "
               << celsius;
    proto::korvane::ds::measurement::vex::CalculationDefaultValues defaults;
    defaults.set_temperature_in_celsius(celsius);
    proto::korvane::ds::status::RequestStatus status;
    // A failed hand-over is only logged: the return value tells whether the settings were read.
    if (!measurementClient->SetCalculationDefaultValues(defaults, &status) || !status.successfull())
        logWarning() << "MiscSettingsManager: Failed to send calculation default values to Sensor Manager.";
    return true;
}

QVariantMap MiscSettingsManager::updateMiscSettings(const QString& temperatureUnit, double manualTemperature,
                                                    const QString& externalCalibration,
                                                    const QString& barometricPressureUnit) {
    appsettings::MiscSettingsResponse current;
    // Starts from the stored record, so fields beyond those set below go back as they were read.
    settingsClient->GetMiscSettings(&current);
    appsettings::MiscSettings& record = *current.mutable_misc_settings();
    record.set_measurement_unit(temperatureUnit.toStdString());
    // Takes the number in the unit passed with it, not in the current property: 68 with
    // "FARANHEIT" is stored as 20.
    record.set_manual_temperature(convertToDatabaseValue(manualTemperature, unitFromIdentifier(temperatureUnit)));
    record.set_external_calibration(externalCalibration.toStdString());
    record.set_barometric_pressure_unit(barometricPressureUnit.toStdString());
    // The store takes the creator's field of a write as its editor.
    const std::string user = userManagement ? userManagement->currentUserUuid().toStdString() : std::string();
    record.mutable_header()->set_createdbyuseruuid(user);
    record.mutable_header()->set_editedbyuseruuid(user);
    proto::korvane::ds::status::RequestStatus status;
    const bool stored = settingsClient->UpdateMiscSettings(record, &status) && status.successfull();
    // Reads back after a failed write too, so the properties show what the store holds rather than
    // the rejected input.
    fetchBackendData(false);
    return {{QStringLiteral("status"), stored}};
}
