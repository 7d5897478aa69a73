/*
 * Declares a controller that offers a few stored settings to the interface as properties with
 * change signals, each choice paired with a model for its selection list. Values arrive through
 * fetchBackendData and leave through updateMiscSettings; the setters change only the local state.
 * The conversion methods move numbers between Celsius and the display unit, and the range limits
 * follow that unit.
 */
#pragma once

#include "frontend/core/services/BaseController.h"

#include "korvane_datastructures_tessaro_appsettings.pb.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class GenericListModel;
class IdValueList;
class MeasurementServiceClient;
class SessionManagerController;
class UserMangementController;
namespace korvane::clients {
class TessaroApplicationSettingsServiceClient;
}

// The instrument's miscellaneous measuring settings: temperature unit, manual temperature (kept in
// Celsius), external calibration and barometric pressure unit. Every read also hands the manual
// temperature to the sensor manager as its calculation default.
class MiscSettingsManager : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(TemperatureUnit temperatureUnit READ temperatureUnit WRITE setTemperatureUnit NOTIFY temperatureUnitChanged)
    Q_PROPERTY(GenericListModel* temperatureUnitModel READ temperatureUnitModel CONSTANT)
    Q_PROPERTY(QString externalCalibration READ externalCalibration WRITE setExternalCalibration NOTIFY externalCalibrationChanged)
    Q_PROPERTY(GenericListModel* externalCalibrationModel READ externalCalibrationModel CONSTANT)
    Q_PROPERTY(QString barometricPressureUnit READ barometricPressureUnit WRITE setBarometricPressureUnit NOTIFY
                   barometricPressureUnitChanged)
    Q_PROPERTY(GenericListModel* barometricPressureUnitModel READ barometricPressureUnitModel CONSTANT)
    Q_PROPERTY(double manualTemperature READ manualTemperature WRITE setManualTemperature NOTIFY manualTemperatureChanged)
    Q_PROPERTY(QString manualTemperatureMin READ manualTemperatureMin WRITE setManualTemperatureMin NOTIFY
                   manualTemperatureMinChanged)
    Q_PROPERTY(QString manualTemperatureMax READ manualTemperatureMax WRITE setManualTemperatureMax NOTIFY
                   manualTemperatureMaxChanged)
    Q_PROPERTY(double manualTempInCelsius READ manualTempInCelsius WRITE setManualTempInCelsius NOTIFY
                   manualTempInCelsiusChanged)

public:
    // Unknown holds until the first unit is set; unitFromIdentifier never returns it.
    enum TemperatureUnit { Unknown = 0, Celsius = 1, Fahrenheit = 2 };
    Q_ENUM(TemperatureUnit)

    MiscSettingsManager(QObject* parent, SessionManagerController* sessionManager,
                        UserMangementController* userManagement,
                        std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient);
    // Defined in the .cpp because the unique_ptr members need the complete client types to delete
    // them.
    ~MiscSettingsManager() override;

    TemperatureUnit temperatureUnit() const { return unit; }
    GenericListModel* temperatureUnitModel() const { return unitModel; }
    QString externalCalibration() const { return external; }
    GenericListModel* externalCalibrationModel() const { return externalModel; }
    QString barometricPressureUnit() const { return pressureUnit; }
    GenericListModel* barometricPressureUnitModel() const { return pressureModel; }
    double manualTemperature() const { return manualTemp; }
    void setManualTemperature(double value);
    QString manualTemperatureMin() const { return tempMin; }
    void setManualTemperatureMin(const QString& value);
    QString manualTemperatureMax() const { return tempMax; }
    void setManualTemperatureMax(const QString& value);
    double manualTempInCelsius() const { return manualCelsius; }
    void setManualTempInCelsius(double value);

    // False means that the properties still hold their earlier values.
    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    // Takes the temperature in the unit named by the first argument. The returned map has one
    // entry, "status", true only if the store accepted the write.
    Q_INVOKABLE QVariantMap updateMiscSettings(const QString& temperatureUnit, double manualTemperature,
                                               const QString& externalCalibration,
                                               const QString& barometricPressureUnit);
    Q_INVOKABLE void updateManualTemperatureRange(const QString& temperatureUnit);
    // Switches the display unit locally; nothing is stored until updateMiscSettings is called.
    Q_INVOKABLE void convertAndUpdateManualTemperature(const QString& newTemperatureUnit);
    Q_INVOKABLE double convertFromDatabaseValue(double celsiusValue, TemperatureUnit displayUnit) const;
    Q_INVOKABLE double convertToDatabaseValue(double displayValue, TemperatureUnit currentDisplayUnit) const;

    // "FARANHEIT" is Fahrenheit, every other identifier Celsius.
    static TemperatureUnit unitFromIdentifier(const QString& identifier);

public slots:
    // Announces the new unit but converts no number; convertAndUpdateManualTemperature changes
    // both together.
    void setTemperatureUnit(TemperatureUnit new_temperature_unit);
    void setExternalCalibration(const QString& new_external_calibration);
    void setBarometricPressureUnit(const QString& new_barometric_pressure_unit);
    void onLanguageChanged() override;

signals:
    void temperatureUnitChanged();
    void externalCalibrationChanged();
    void barometricPressureUnitChanged();
    void manualTemperatureChanged();
    void manualTemperatureMinChanged();
    void manualTemperatureMaxChanged();
    void manualTempInCelsiusChanged();

private slots:
    void onUserLogInChanged();

private:
    // Starts as Unknown so that the first convertAndUpdateManualTemperature adopts a unit instead
    // of converting a number that has none.
    TemperatureUnit unit = Unknown;
    QString external;
    QString pressureUnit;
    // The last successful reply, kept whole; a failed read does not replace it.
    proto::korvane::ds::tessaro::appsettings::MiscSettingsResponse lastRead;
    std::unique_ptr<korvane::clients::TessaroApplicationSettingsServiceClient> settingsClient;
    std::unique_ptr<MeasurementServiceClient> measurementClient;
    // Both pointers are borrowed and may be null; without a user manager, writes carry an empty
    // user id.
    SessionManagerController* sessionManager;
    UserMangementController* userManagement;
    // Models and lists are children of this object, so Qt deletes them with it. Each model shows
    // the entries of the list for the same setting.
    GenericListModel* unitModel;
    GenericListModel* externalModel;
    GenericListModel* pressureModel;
    IdValueList* unitList;
    IdValueList* externalList;
    IdValueList* pressureList;
    int defaultSelection = 0;
    // In the display unit, unlike manualCelsius, which holds the stored value: with Fahrenheit, 68
    // here goes with 20 there.
    double manualTemp = 0.0;
    // Limits as text with one decimal, in the same unit as manualTemp; empty until a range is set.
    QString tempMin;
    QString tempMax;
    double manualCelsius = 0.0;
};
