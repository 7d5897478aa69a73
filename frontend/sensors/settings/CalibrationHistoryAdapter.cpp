/*
 * Implements the setters of a history record on one shared helper, which compares, stores and then
 * signals. Each setter passes its own field, its comparison and its change signal, so the three
 * must belong together. Slope and offset are compared with a relative tolerance, the other values
 * by equality. The points model is the exception: it is replaced without comparison or signal.
 */
#include "frontend/sensors/settings/CalibrationHistoryAdapter.h"

#include <QtGlobal>

#include <utility>

namespace {

// Stores and signals when the value differs; `same` decides what counts as unchanged.
template <typename T, typename Same, typename Signal>
void update(CalibrationHistoryAdapter* adapter, T& member, const T& value, Same same, Signal changed) {
    if (same(member, value)) return;
    // Stored before the signal goes out, because a directly connected receiver or a QML binding
    // reads the getter at once and would otherwise still see the old value.
    member = value;
    emit(adapter->*changed)();
}

template <typename T>
bool equal(const T& a, const T& b) {
    // Null and empty QStrings compare equal, so setting an empty text on a new record signals
    // nothing. NaN differs from itself, so a double set to NaN signals on each call.
    return a == b;
}

// Relative comparison: |a - b| * 10^12 <= min(|a|, |b|) counts as equal.
bool fuzzyEqual(double a, double b) { return qFuzzyCompare(a, b); }

}  // namespace

CalibrationHistoryAdapter::CalibrationHistoryAdapter(QObject* parent) : QObject(parent) {}

// Nothing is signalled, as the property is CONSTANT: a binding that has read the old pointer is
// not evaluated again. Set the model before the record is shown. The old model is destroyed here
// if this was its last owner.
void CalibrationHistoryAdapter::setCalibPointsModel(std::shared_ptr<CalibrationResultPoints> model) {
    m_calibPointsModel = std::move(model);
}

void CalibrationHistoryAdapter::setResultTime(const QString& value) {
    update(this, m_resultTime, value, equal<QString>, &CalibrationHistoryAdapter::resultTimeChanged);
}

void CalibrationHistoryAdapter::setSensorSerial(const QString& value) {
    update(this, m_sensorSerial, value, equal<QString>, &CalibrationHistoryAdapter::sensorSerialChanged);
}

void CalibrationHistoryAdapter::setSensorModel(const QString& value) {
    update(this, m_sensorModel, value, equal<QString>, &CalibrationHistoryAdapter::sensorModelChanged);
}

void CalibrationHistoryAdapter::setSensorType(const QString& value) {
    update(this, m_sensorType, value, equal<QString>, &CalibrationHistoryAdapter::sensorTypeChanged);
}

// From -1.0, a change of 1e-13 gives 0.1 <= 1, so the old value stays and no signal is sent. From
// the initial 0, setting -1.0 gives 1e12 <= 0, which is false, so it is stored. Against 0 there is
// no tolerance: any other number counts as a change.
void CalibrationHistoryAdapter::setSlope(double value) {
    update(this, m_slope, value, fuzzyEqual, &CalibrationHistoryAdapter::slopeChanged);
}

void CalibrationHistoryAdapter::setOffset(double value) {
    update(this, m_offset, value, fuzzyEqual, &CalibrationHistoryAdapter::offsetChanged);
}

void CalibrationHistoryAdapter::setQuality(int value) {
    update(this, m_quality, value, equal<int>, &CalibrationHistoryAdapter::qualityChanged);
}

void CalibrationHistoryAdapter::setResultUser(const QString& value) {
    update(this, m_resultUser, value, equal<QString>, &CalibrationHistoryAdapter::resultUserChanged);
}

void CalibrationHistoryAdapter::setComment(const QString& value) {
    update(this, m_comment, value, equal<QString>, &CalibrationHistoryAdapter::commentChanged);
}

void CalibrationHistoryAdapter::setCapNumber(const QString& value) {
    update(this, m_capNumber, value, equal<QString>, &CalibrationHistoryAdapter::capNumberChanged);
}

// Separate from isHmkCalibration: setting one neither changes nor signals the other, so a mapper
// has to set whichever the reader uses.
void CalibrationHistoryAdapter::setHmkCalibration(bool value) {
    update(this, m_hmkCalibration, value, equal<bool>, &CalibrationHistoryAdapter::hmkCalibrationChanged);
}

void CalibrationHistoryAdapter::setIsDefaultCalibration(bool value) {
    update(this, m_isDefaultCalibration, value, equal<bool>, &CalibrationHistoryAdapter::isDefaultCalibrationChanged);
}

void CalibrationHistoryAdapter::setSensorQuality(const QVariant& value) {
    update(this, m_sensorQuality, value, equal<QVariant>, &CalibrationHistoryAdapter::sensorQualityChanged);
}

void CalibrationHistoryAdapter::setSensorQualityHmk(const QVariant& value) {
    update(this, m_sensorQualityHmk, value, equal<QVariant>, &CalibrationHistoryAdapter::sensorQualityHmkChanged);
}

void CalibrationHistoryAdapter::setQmlPage(TlEnums::QmlPageTypeInUi value) {
    update(this, m_qmlPage, value, equal<TlEnums::QmlPageTypeInUi>, &CalibrationHistoryAdapter::qmlPageChanged);
}

void CalibrationHistoryAdapter::setIsHmkCalibration(bool value) {
    update(this, m_isHmkCalibration, value, equal<bool>, &CalibrationHistoryAdapter::isHmkCalibrationChanged);
}

// Stored as given, with no range check.
void CalibrationHistoryAdapter::setPHDecimalPoint(int value) {
    update(this, m_pHDecimalPoint, value, equal<int>, &CalibrationHistoryAdapter::pHDecimalPointChanged);
}

void CalibrationHistoryAdapter::setIsAutoCalibration(bool value) {
    update(this, m_isAutoCalibration, value, equal<bool>, &CalibrationHistoryAdapter::isAutoCalibrationChanged);
}

// Compared exactly, so even the smallest step is stored. A zero-point standard of 0 equals the
// initial value and therefore sends no signal.
void CalibrationHistoryAdapter::setStandard(double value) {
    update(this, m_standard, value, equal<double>, &CalibrationHistoryAdapter::standardChanged);
}

void CalibrationHistoryAdapter::setStandardTemperature(double value) {
    update(this, m_standardTemperature, value, equal<double>, &CalibrationHistoryAdapter::standardTemperatureChanged);
}

void CalibrationHistoryAdapter::setCellConstant(double value) {
    update(this, m_cellConstant, value, equal<double>, &CalibrationHistoryAdapter::cellConstantChanged);
}

void CalibrationHistoryAdapter::setSensorName(const QString& value) {
    update(this, m_sensorName, value, equal<QString>, &CalibrationHistoryAdapter::sensorNameChanged);
}

void CalibrationHistoryAdapter::setStandardUnit(const QString& value) {
    update(this, m_standardUnit, value, equal<QString>, &CalibrationHistoryAdapter::standardUnitChanged);
}

void CalibrationHistoryAdapter::setIsManualTemperatureComp(bool value) {
    update(this, m_isManualTemperatureComp, value, equal<bool>,
           &CalibrationHistoryAdapter::isManualTemperatureCompChanged);
}

void CalibrationHistoryAdapter::setTemperatureCompensation(const QString& value) {
    update(this, m_temperatureCompensation, value, equal<QString>,
           &CalibrationHistoryAdapter::temperatureCompensationChanged);
}

void CalibrationHistoryAdapter::setTemperatureRef(const QString& value) {
    update(this, m_temperatureRef, value, equal<QString>, &CalibrationHistoryAdapter::temperatureRefChanged);
}

// Count, standard, unit and text are signalled one by one. A receiver connected while they are
// being set can see the new count next to the old text.
void CalibrationHistoryAdapter::setCalibrationPointCount(int value) {
    update(this, m_calibrationPointCount, value, equal<int>, &CalibrationHistoryAdapter::calibrationPointCountChanged);
}

void CalibrationHistoryAdapter::setStandardsText(const QString& value) {
    update(this, m_standardsText, value, equal<QString>, &CalibrationHistoryAdapter::standardsTextChanged);
}
