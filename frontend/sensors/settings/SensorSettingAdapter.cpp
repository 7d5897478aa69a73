/*
 * Holds the stored sensor settings behind the Qt properties and derives what a page shows from
 * them. Setters go through store(), which assigns the member and then emits that property's
 * signal, so a handler already reads the new state. The derived getters compute on each call and
 * leave the stored values alone: the calibration flag gates slope and quality, the sensor type
 * picks the fallback slope, and the count of calibration results decides whether point values are
 * rounded. Raw values therefore survive while a fallback is shown.
 */
#include "frontend/sensors/settings/SensorSettingAdapter.h"

#include "frontend/constants/TlVar.h"
#include "frontend/sensors/settings/SettingNumbers.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Shown for a pH sensor that has no real calibration. Widened from float to double it is about
// -59.2000008, so slope() rounds it to 2 decimals before returning it.
constexpr float kDefaultPhSlope = -59.2f;

// T is deduced from both the member and the value, so the two must have the same type; an int
// passed for a double member does not compile. The old value is not compared: writing an equal
// value emits again, so a handler must not write the same property back unconditionally.
template <typename T, typename Signal>
void store(SensorSettingAdapter* adapter, T& member, const T& value, Signal changed) {
    // The assignment comes first because directly connected slots run inside the emit and read the
    // property through its getter.
    member = value;
    emit(adapter->*changed)();
}

}  // namespace

// The adjustment state starts as a translated text that is looked up once, here. A translator must
// be installed before construction to have an effect, and a later language change leaves the
// stored text as it is. Without a matching translation Qt returns the key T_off.
SensorSettingAdapter::SensorSettingAdapter(QObject* parent)
    : QObject(parent), m_salinityAdjustState(QCoreApplication::translate("SensorSettingAdapter", "T_off", "off")) {}

// The comparison is case-sensitive, so "true", "False" and the initial empty text all count as the
// default calibration.
bool SensorSettingAdapter::onRealCalibration() const { return m_isOndefaultCalibration == QLatin1String("false"); }

// A stored 0, which is also the initial value, reads as 1. Other values are returned as stored,
// without a range check.
int SensorSettingAdapter::decimalPlaces() const { return m_decimalPlaces == 0 ? 1 : m_decimalPlaces; }

QString SensorSettingAdapter::sensorQuality() const { return onRealCalibration() ? m_sensorQuality : QString(); }

// With the flag at "false", a stored -58.127 reads as -58.13. Otherwise the stored slope is
// ignored and the type decides: -59.2 for SENSOR_TYPE_PH, 1 for SENSOR_TYPE_LYR and 0 for the
// rest.
double SensorSettingAdapter::slope() const {
    if (onRealCalibration()) return korvane::frontend::sensors::settings::roundToDecimals(2, m_slope);
    if (m_type == korvane::frontend::constants::TlVar::SENSOR_TYPE_PH)
        return korvane::frontend::sensors::settings::roundToDecimals(2, static_cast<double>(kDefaultPhSlope));
    if (m_type == korvane::frontend::constants::TlVar::SENSOR_TYPE_LYR) return 1.0;
    return 0.0;
}

double SensorSettingAdapter::zeroPoint() const { return pointValue(m_zeroPoint); }

double SensorSettingAdapter::calibrationTemperatur() const { return pointValue(m_calibrationTemperatur); }

// With a count of 0 a stored 7.04 stays 7.04; with a count of 2 it reads as 7.0.
double SensorSettingAdapter::pointValue(double stored) const {
    if (m_calibrationresultmeasurementSize == 0) return stored;
    return korvane::frontend::sensors::settings::roundToDecimals(1, stored);
}

QString SensorSettingAdapter::salinityManValue() const {
    return korvane::frontend::sensors::settings::fixedText(1, m_salinityManValue);
}

// An empty name is replaced on writing, so the placeholder "-" is what the member really holds and
// what user() returns.
void SensorSettingAdapter::setUser(const QString& value) {
    store(this, m_user, value.isEmpty() ? QStringLiteral("-") : value, &SensorSettingAdapter::userChanged);
}

void SensorSettingAdapter::setSalinityManValue(const QString& value) {
    bool ok = false;
    // The C locale keeps the decimal point fixed whatever the interface language is: "35.5" gives
    // 35.5 everywhere.
    const double number = QLocale::c().toDouble(value, &ok);
    // Text that is empty or not a number, such as "abc", stores 0 in place of the previous value
    // and still emits the signal.
    store(this, m_salinityManValue, ok ? number : 0.0, &SensorSettingAdapter::salinityManValueChanged);
}

void SensorSettingAdapter::setIsOndefault(const QString& value) {
    store(this, m_isOndefault, value, &SensorSettingAdapter::isOndefaultChanged);
}

// Takes the text as it is. Only "false" makes slope() and sensorQuality() return their stored
// values.
void SensorSettingAdapter::setIsOndefaultCalibration(const QString& value) {
    store(this, m_isOndefaultCalibration, value, &SensorSettingAdapter::isOndefaultCalibrationChanged);
}

void SensorSettingAdapter::setSensorName(const QString& value) {
    store(this, m_sensorName, value, &SensorSettingAdapter::sensorNameChanged);
}

void SensorSettingAdapter::setMeasurementMode(const QString& value) {
    store(this, m_measurementMode, value, &SensorSettingAdapter::measurementModeChanged);
}

void SensorSettingAdapter::setSoftwareVersion(const QString& value) {
    store(this, m_softwareVersion, value, &SensorSettingAdapter::softwareVersionChanged);
}

void SensorSettingAdapter::setCapNumber(const QString& value) {
    store(this, m_capNumber, value, &SensorSettingAdapter::capNumberChanged);
}

void SensorSettingAdapter::setCapName(const QString& value) {
    store(this, m_capName, value, &SensorSettingAdapter::capNameChanged);
}

void SensorSettingAdapter::setCapCoeffs(const QString& value) {
    store(this, m_capCoeffs, value, &SensorSettingAdapter::capCoeffsChanged);
}

void SensorSettingAdapter::setUuid(const QString& value) {
    store(this, m_uuid, value, &SensorSettingAdapter::uuidChanged);
}

void SensorSettingAdapter::setType(const QString& value) {
    store(this, m_type, value, &SensorSettingAdapter::typeChanged);
}

void SensorSettingAdapter::setEtype(const QString& value) {
    store(this, m_etype, value, &SensorSettingAdapter::etypeChanged);
}

void SensorSettingAdapter::setSensorModel(const QString& value) {
    store(this, m_sensorModel, value, &SensorSettingAdapter::sensorModelChanged);
}

void SensorSettingAdapter::setSerialNumber(const QString& value) {
    store(this, m_serialNumber, value, &SensorSettingAdapter::serialNumberChanged);
}

void SensorSettingAdapter::setCalibrationDevice(const QString& value) {
    store(this, m_calibrationDevice, value, &SensorSettingAdapter::calibrationDeviceChanged);
}

void SensorSettingAdapter::setCalibrationDeviceName(const QString& value) {
    store(this, m_calibrationDeviceName, value, &SensorSettingAdapter::calibrationDeviceNameChanged);
}

void SensorSettingAdapter::setCalibrationInformation(const QString& value) {
    store(this, m_calibrationInformation, value, &SensorSettingAdapter::calibrationInformationChanged);
}

void SensorSettingAdapter::setHMK(const QString& value) {
    store(this, m_hMK, value, &SensorSettingAdapter::hMKChanged);
}

void SensorSettingAdapter::setLastCalibration(const QString& value) {
    store(this, m_lastCalibration, value, &SensorSettingAdapter::lastCalibrationChanged);
}

void SensorSettingAdapter::setSensorQuality(const QString& value) {
    store(this, m_sensorQuality, value, &SensorSettingAdapter::sensorQualityChanged);
}

// Keeps full precision; the rounding to 2 decimals happens on reading.
void SensorSettingAdapter::setSlope(double value) { store(this, m_slope, value, &SensorSettingAdapter::slopeChanged); }

void SensorSettingAdapter::setZeroPoint(double value) {
    store(this, m_zeroPoint, value, &SensorSettingAdapter::zeroPointChanged);
}

void SensorSettingAdapter::setCalibrationTemperatur(double value) {
    store(this, m_calibrationTemperatur, value, &SensorSettingAdapter::calibrationTemperaturChanged);
}

void SensorSettingAdapter::setCellConstant(double value) {
    store(this, m_cellConstant, value, &SensorSettingAdapter::cellConstantChanged);
}

void SensorSettingAdapter::setRefTemperature(const QString& value) {
    store(this, m_refTemperature, value, &SensorSettingAdapter::refTemperatureChanged);
}

void SensorSettingAdapter::setTemperaturCompensation(const QString& value) {
    store(this, m_temperaturCompensation, value, &SensorSettingAdapter::temperaturCompensationChanged);
}

void SensorSettingAdapter::setTDSFactor(double value) {
    store(this, m_tDSFactor, value, &SensorSettingAdapter::tDSFactorChanged);
}

void SensorSettingAdapter::setCompensationFactorPk(double value) {
    store(this, m_compensationFactorPk, value, &SensorSettingAdapter::compensationFactorPkChanged);
}

void SensorSettingAdapter::setManuallySetCellConstant(bool value) {
    store(this, m_manuallySetCellConstant, value, &SensorSettingAdapter::manuallySetCellConstantChanged);
}

void SensorSettingAdapter::setMinCellConstant(double value) {
    store(this, m_minCellConstant, value, &SensorSettingAdapter::minCellConstantChanged);
}

void SensorSettingAdapter::setMaxCellConstant(double value) {
    store(this, m_maxCellConstant, value, &SensorSettingAdapter::maxCellConstantChanged);
}

void SensorSettingAdapter::setAutoCalibSupported(bool value) {
    store(this, m_autoCalibSupported, value, &SensorSettingAdapter::autoCalibSupportedChanged);
}

void SensorSettingAdapter::setDefaultCellConstant(double value) {
    store(this, m_defaultCellConstant, value, &SensorSettingAdapter::defaultCellConstantChanged);
}

void SensorSettingAdapter::setSalinityAutoSensor(const QString& value) {
    store(this, m_salinityAutoSensor, value, &SensorSettingAdapter::salinityAutoSensorChanged);
}

void SensorSettingAdapter::setSalinityAutoSensorName(const QString& value) {
    store(this, m_salinityAutoSensorName, value, &SensorSettingAdapter::salinityAutoSensorNameChanged);
}

// Independent of the adjustment state text: neither setter updates the other, so a caller that
// changes both has to make both calls.
void SensorSettingAdapter::setSalinityAdjust(bool value) {
    store(this, m_salinityAdjust, value, &SensorSettingAdapter::salinityAdjustChanged);
}

void SensorSettingAdapter::setSalinityAdjustState(const QString& value) {
    store(this, m_salinityAdjustState, value, &SensorSettingAdapter::salinityAdjustStateChanged);
}

void SensorSettingAdapter::setResponseTime(const QString& value) {
    store(this, m_responseTime, value, &SensorSettingAdapter::responseTimeChanged);
}

void SensorSettingAdapter::setDecimalPlaces(int value) {
    store(this, m_decimalPlaces, value, &SensorSettingAdapter::decimalPlacesChanged);
}

void SensorSettingAdapter::setCalibrationInterval(int value) {
    store(this, m_calibrationInterval, value, &SensorSettingAdapter::calibrationIntervalChanged);
}

void SensorSettingAdapter::setCalibrationIntervalActiveStatus(bool value) {
    store(this, m_calibrationIntervalActiveStatus, value,
          &SensorSettingAdapter::calibrationIntervalActiveStatusChanged);
}

// Besides its own property, the count switches the rounding in zeroPoint() and
// calibrationTemperatur().
void SensorSettingAdapter::setCalibrationresultmeasurementSize(int value) {
    store(this, m_calibrationresultmeasurementSize, value,
          &SensorSettingAdapter::calibrationresultmeasurementSizeChanged);
}
