/*
 * Holds the settings of one measured value of a method, derives its display name and number of
 * measuring points, and converts the whole set to and from a protobuf message. Single edits go
 * through setters that, apart from setValueNumber, return early on an unchanged value, then update
 * what depends on it and emit. fromProto assigns the fields directly, so no speed preset
 * overwrites stored times, and announces everything at the end. backupValues and restoreValues
 * build on these two conversions, so a new setting has to be added to both to survive a restore.
 */
#include "frontend/methodeditor/MeasuredValueMethodModuleAdapter.h"

#include "frontend/constants/MethodEditorNames.h"
#include "frontend/methodeditor/DeviceChannelRegistry.h"
#include "frontend/methodeditor/MeasuredValueTypeCatalog.h"
#include "helpers/MethodModuleForms.h"

#include <QCoreApplication>

#include <cmath>

namespace korvane::tessaro::frontend::methodeditor {

namespace names = korvane::frontend::constants;

namespace {

// Serves two purposes: the smallest difference that counts as a change of a time or drift value,
// and the limit below which an interval is too small to divide by.
constexpr double EPSILON = 0.0001;
constexpr int MAX_POINTS = 150000;

// With 2 stored, 2.00005 is no change and 2.001 is one. The tolerance keeps rounding noise from
// setting off signals.
bool differs(double a, double b) { return std::fabs(a - b) > EPSILON; }
QString q(const std::string& text) { return QString::fromStdString(text); }
std::string u(const QString& text) { return text.toStdString(); }
// Used where a stored enum value has no text, so that the field still gets a usable setting.
QString orDefault(const std::string& text, const char* fallback) {
    return text.empty() ? QString::fromLatin1(fallback) : QString::fromStdString(text);
}

}  // namespace

// Both derived values are computed here, so they match the start settings before the first setter
// runs.
MeasuredValueMethodModuleAdapter::MeasuredValueMethodModuleAdapter(int valueNumber, QObject* parent)
    : QObject(parent), number(valueNumber) {
    recomputeDisplayName();
    recomputeMeasuringPoints();
}

// The mode is held as one text that contains both the mode id and the unit. These two getters take
// it apart, and composeModeId in fromProto puts it together.
QString MeasuredValueMethodModuleAdapter::measurementModeId() const { return modeIdOf(m_measurementMode); }
QString MeasuredValueMethodModuleAdapter::measurementUnit() const { return unitOf(m_measurementMode); }

// The order of the cases decides: no channel first, then a sensor key with a known label, then the
// wireless flag, and last the general channel label. Number 2 on CHANNEL_1_VEX without the
// wireless flag gives "Measured Value 2: Slot A" in English. Only the text is updated here;
// callers emit displayNameChanged.
void MeasuredValueMethodModuleAdapter::recomputeDisplayName() {
    QString where;
    if (m_channel.isEmpty() || m_channel == names::CHANNEL_NONE)
        where = QCoreApplication::translate("MeasuredValueMethodModuleAdapter", "T_not_configured", "(not configured)");
    else if (m_channel.startsWith(names::CHANNEL_SENSOR_PREFIX) && !m_channelDisplayLabel.isEmpty())
        where = m_channelDisplayLabel;
    else if (m_isWirelessSensor)
        where = QCoreApplication::translate("DeviceChannelRegistry", "T_Wireless", "Wireless");
    else
        where = DeviceChannelRegistry::channelDisplayLabel(m_channel);
    m_displayName =
        QCoreApplication::translate("MeasurementMethodModuleForm", "T_Measured_Value_%1", "Measured Value %1").arg(number) +
        QStringLiteral(": ") + where;
}

// Counts the whole intervals that fit into the total time: 60 with an interval of 0.5 gives 120,
// and 10 with 3 gives 3. Both are taken to be in the same unit, so nothing is converted. An
// interval of zero gives 0 points.
void MeasuredValueMethodModuleAdapter::recomputeMeasuringPoints() {
    int points = 0;
    if (m_measuringInterval > EPSILON) {
        const double quotient = std::trunc(m_totalTime / m_measuringInterval);
        // The limit is applied while the value is still a double, because converting one too large
        // for int is undefined. A quotient of 1e12 becomes 150000.
        points = quotient >= MAX_POINTS ? MAX_POINTS : static_cast<int>(quotient);
    }
    if (points == m_measuringPoints) return;
    m_measuringPoints = points;
    emit measuringPointsChanged();
}

// Goes through the setters, so each value that really changes is announced. Any speed other than
// these two leaves the four values as they are, which keeps individual settings intact.
void MeasuredValueMethodModuleAdapter::applySpeedPreset(const QString& speed) {
    if (speed == QLatin1String("normal")) {
        setIndividualMaxWaitingTime(15);
        setIndividualMinWaitingTime(2);
        setIndividualMeasuringTime(2);
        setIndividualDrift(20);
    } else if (speed == QLatin1String("fast")) {
        setIndividualMaxWaitingTime(5);
        setIndividualMinWaitingTime(1);
        setIndividualMeasuringTime(1);
        setIndividualDrift(50);
    }
}

// Changes the key alone. Label, sensor type and wireless flag have their own setters, and the
// display name is worked out again as those that affect it arrive.
void MeasuredValueMethodModuleAdapter::setChannel(const QString& value) {
    if (m_channel == value) return;
    m_channel = value;
    recomputeDisplayName();
    emit channelChanged();
    emit displayNameChanged();
}

void MeasuredValueMethodModuleAdapter::setSensorName(const QString& value) {
    if (m_sensorName == value) return;
    m_sensorName = value;
    recomputeDisplayName();
    emit sensorNameChanged();
    emit displayNameChanged();
}

void MeasuredValueMethodModuleAdapter::setIsWirelessSensor(bool value) {
    if (m_isWirelessSensor == value) return;
    m_isWirelessSensor = value;
    recomputeDisplayName();
    emit isWirelessSensorChanged();
    emit displayNameChanged();
}

void MeasuredValueMethodModuleAdapter::setChannelDisplayLabel(const QString& value) {
    if (m_channelDisplayLabel == value) return;
    m_channelDisplayLabel = value;
    recomputeDisplayName();
    emit channelDisplayLabelChanged();
    emit displayNameChanged();
}

void MeasuredValueMethodModuleAdapter::setMeasuredValueType(const QString& value) {
    if (m_measuredValueType == value) return;
    m_measuredValueType = value;
    // A mode that fits the old type may not exist for the new one, so it is replaced by the
    // default for the new type and the current sensor. A mode that still fits is kept.
    if (!isMeasurementModeAvailable(value, m_measurementMode, m_sensorType))
        setMeasurementMode(defaultMeasurementMode(value, m_sensorType));
    recomputeDisplayName();
    emit measuredValueTypeChanged();
    emit displayNameChanged();
}

void MeasuredValueMethodModuleAdapter::setSensorType(const QString& value) {
    if (m_sensorType == value) return;
    m_sensorType = value;
    // The same check as for a new value type: another sensor may not support the present mode.
    if (!isMeasurementModeAvailable(m_measuredValueType, m_measurementMode, value))
        setMeasurementMode(defaultMeasurementMode(m_measuredValueType, value));
    emit sensorTypeChanged();
}

void MeasuredValueMethodModuleAdapter::setMeasuringSpeed(const QString& value) {
    if (m_measuringSpeed == value) return;
    m_measuringSpeed = value;
    // The preset is applied before the signal, so a listener to measuringSpeedChanged already
    // finds the matching times and drift.
    applySpeedPreset(value);
    emit measuringSpeedChanged();
}

void MeasuredValueMethodModuleAdapter::setUnit(const QString& value) {
    if (m_unit == value) return;
    m_unit = value;
    recomputeMeasuringPoints();
    emit unitChanged();
}

void MeasuredValueMethodModuleAdapter::setTotalTime(double value) {
    if (!differs(m_totalTime, value)) return;
    m_totalTime = value;
    // The points are brought up to date before totalTimeChanged goes out, so its listeners read a
    // matching count.
    recomputeMeasuringPoints();
    emit totalTimeChanged();
}

void MeasuredValueMethodModuleAdapter::setMeasuringInterval(double value) {
    if (!differs(m_measuringInterval, value)) return;
    m_measuringInterval = value;
    recomputeMeasuringPoints();
    emit measuringIntervalChanged();
}

// Has no check for an equal value, so displayNameChanged is sent on each call.
void MeasuredValueMethodModuleAdapter::setValueNumber(int value) {
    number = value;
    recomputeDisplayName();
    emit displayNameChanged();
}

void MeasuredValueMethodModuleAdapter::setSelectedSensorDisplayName(const QString& value) {
    if (m_selectedSensorDisplayName == value) return;
    m_selectedSensorDisplayName = value;
    emit selectedSensorDisplayNameChanged();
}

// Takes the mode as given, without checking that it suits the value type or sensor;
// setMeasuredValueType and setSensorType do that check themselves.
void MeasuredValueMethodModuleAdapter::setMeasurementMode(const QString& value) {
    if (m_measurementMode == value) return;
    m_measurementMode = value;
    emit measurementModeChanged();
}

void MeasuredValueMethodModuleAdapter::setFixedWaitingTime(double value) {
    if (!differs(m_fixedWaitingTime, value)) return;
    m_fixedWaitingTime = value;
    emit fixedWaitingTimeChanged();
}

void MeasuredValueMethodModuleAdapter::setIndividualMinWaitingTime(double value) {
    if (!differs(m_individualMinWaitingTime, value)) return;
    m_individualMinWaitingTime = value;
    emit individualMinWaitingTimeChanged();
}

void MeasuredValueMethodModuleAdapter::setIndividualMaxWaitingTime(double value) {
    if (!differs(m_individualMaxWaitingTime, value)) return;
    m_individualMaxWaitingTime = value;
    emit individualMaxWaitingTimeChanged();
}

void MeasuredValueMethodModuleAdapter::setIndividualMeasuringTime(double value) {
    if (!differs(m_individualMeasuringTime, value)) return;
    m_individualMeasuringTime = value;
    emit individualMeasuringTimeChanged();
}

void MeasuredValueMethodModuleAdapter::setIndividualDrift(double value) {
    if (!differs(m_individualDrift, value)) return;
    m_individualDrift = value;
    emit individualDriftChanged();
}

void MeasuredValueMethodModuleAdapter::setDampingLevel(const QString& value) {
    if (m_dampingLevel == value) return;
    m_dampingLevel = value;
    emit dampingLevelChanged();
}

void MeasuredValueMethodModuleAdapter::setIsAnalogSensor(bool value) {
    if (m_isAnalogSensor == value) return;
    m_isAnalogSensor = value;
    emit isAnalogSensorChanged();
}

void MeasuredValueMethodModuleAdapter::setProductId(int value) {
    if (m_productId == value) return;
    m_productId = value;
    emit productIdChanged();
}

void MeasuredValueMethodModuleAdapter::setUniqueId(const QString& value) {
    if (m_uniqueId == value) return;
    m_uniqueId = value;
    emit uniqueIdChanged();
}

void MeasuredValueMethodModuleAdapter::setSnNumber(const QString& value) {
    if (m_snNumber == value) return;
    m_snNumber = value;
    emit snNumberChanged();
}

void MeasuredValueMethodModuleAdapter::setLocation(const QString& value) {
    if (m_location == value) return;
    m_location = value;
    emit locationChanged();
}

void MeasuredValueMethodModuleAdapter::setErrorCode(int value) {
    if (m_errorCode == value) return;
    m_errorCode = value;
    emit errorCodeChanged();
}

// Writes every choice held as text through its enum conversion. A null message is ignored.
void MeasuredValueMethodModuleAdapter::toProto(Message* m) const {
    if (!m) return;
    m->set_channel(u(m_channel));
    m->set_sensorname(u(m_sensorName));
    m->set_measuredvaluetype(measuredValueTypeFromText(u(m_measuredValueType)));
    m->set_measuringspeed(measuringSpeedFromText(u(m_measuringSpeed)));
    m->set_fixedwaitingtimesec(m_fixedWaitingTime);
    m->set_individualminwaitingtimesec(m_individualMinWaitingTime);
    m->set_individualmaxwaitingtimesec(m_individualMaxWaitingTime);
    m->set_individualmeasuringtimesec(m_individualMeasuringTime);
    m->set_individualdriftmvpermin(m_individualDrift);
    m->set_dampinglevel(dampingLevelFromText(u(m_dampingLevel)));
    m->set_unit(timeUnitFromText(u(m_unit)));
    m->set_totaltime(m_totalTime);
    m->set_measuringinterval(m_measuringInterval);
    // Written for readers of the message; fromProto does not take it over but computes the count
    // again from total time and interval.
    m->set_measuringpoints(m_measuringPoints);
    // The mode is written twice, as this sub mode and further down as id and unit. fromProto
    // prefers the id and falls back to the sub mode when the id is empty.
    m->set_submode(subModeFromModeName(u(measurementModeId())));
    m->set_isanalogsensor(m_isAnalogSensor);
    m->set_productid(m_productId);
    m->set_uniqueid(u(m_uniqueId));
    m->set_snnumber(u(m_snNumber));
    m->set_location(u(m_location));
    m->set_errorcode(m_errorCode);
    m->set_iswirelesssensor(m_isWirelessSensor);
    m->set_displaylabel(u(m_channelDisplayLabel));
    m->set_sensortype(u(m_sensorType));
    m->set_selectedsensordisplayname(u(m_selectedSensorDisplayName));
    m->set_measurementmodeid(u(measurementModeId()));
    m->set_measurementunit(u(measurementUnit()));
}

// Fields are assigned without their setters, because setMeasuringSpeed would overwrite the stored
// individual times with a preset.
void MeasuredValueMethodModuleAdapter::fromProto(const Message& m) {
    m_channel = q(m.channel());
    // An empty channel or a none in any letter case becomes CHANNEL_1_VEX, so a loaded value has a
    // channel even if it was saved without one.
    if (m_channel.isEmpty() || m_channel.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ||
        m_channel == names::CHANNEL_NONE)
        m_channel = names::CHANNEL_1_VEX;
    m_sensorName = q(m.sensorname());
    m_measuredValueType = orDefault(measuredValueTypeText(m.measuredvaluetype()), "pH");
    QString candidate;
    // Three sources in order of preference: the stored id with its unit, the mode and unit
    // belonging to the sub mode, and the default of the value type.
    if (!m.measurementmodeid().empty()) {
        candidate = composeModeId(q(m.measurementmodeid()), q(m.measurementunit()));
    } else if (const auto pair = subModeModeAndUnit(m.submode())) {
        candidate = composeModeId(q(pair->first), q(pair->second));
    } else {
        candidate = defaultMeasurementMode(m_measuredValueType);
    }
    const QString storedSensorType = q(m.sensortype());
    // The candidate must also suit the stored sensor type. That type is held in a local variable
    // because m_sensorType still has its former value at this point.
    m_measurementMode = isMeasurementModeAvailable(m_measuredValueType, candidate, storedSensorType)
                            ? candidate
                            : defaultMeasurementMode(m_measuredValueType, storedSensorType);
    m_measuringSpeed = orDefault(measuringSpeedText(m.measuringspeed()), "normal");
    m_fixedWaitingTime = m.fixedwaitingtimesec();
    m_individualMinWaitingTime = m.individualminwaitingtimesec();
    m_individualMaxWaitingTime = m.individualmaxwaitingtimesec();
    m_individualMeasuringTime = m.individualmeasuringtimesec();
    m_individualDrift = m.individualdriftmvpermin();
    m_dampingLevel = orDefault(dampingLevelText(m.dampinglevel()), "NONE");
    m_unit = orDefault(timeUnitText(m.unit()), "seconds");
    m_totalTime = m.totaltime();
    m_measuringInterval = m.measuringinterval();
    recomputeMeasuringPoints();
    m_productId = m.productid();
    m_isAnalogSensor = m.isanalogsensor();
    m_uniqueId = q(m.uniqueid());
    m_snNumber = q(m.snnumber());
    m_location = q(m.location());
    m_isWirelessSensor = m.iswirelesssensor();
    m_errorCode = m.errorcode();
    m_channelDisplayLabel = q(m.displaylabel());
    m_sensorType = storedSensorType;
    m_selectedSensorDisplayName = q(m.selectedsensordisplayname());
    // Must come after channel, label and wireless flag are loaded, since the name is built from
    // them.
    recomputeDisplayName();
    emitAllChanged();
}

// Sends each signal whether or not its value changed, because fromProto does not compare old and
// new values. A new property needs its signal here, or its bindings keep the old value after
// loading.
void MeasuredValueMethodModuleAdapter::emitAllChanged() {
    emit channelChanged();
    emit sensorNameChanged();
    emit measuredValueTypeChanged();
    emit measurementModeChanged();
    emit measuringSpeedChanged();
    emit fixedWaitingTimeChanged();
    emit individualMinWaitingTimeChanged();
    emit individualMaxWaitingTimeChanged();
    emit individualMeasuringTimeChanged();
    emit individualDriftChanged();
    emit dampingLevelChanged();
    emit unitChanged();
    emit totalTimeChanged();
    emit measuringIntervalChanged();
    emit measuringPointsChanged();
    emit isAnalogSensorChanged();
    emit isWirelessSensorChanged();
    emit productIdChanged();
    emit uniqueIdChanged();
    emit snNumberChanged();
    emit locationChanged();
    emit errorCodeChanged();
    emit channelDisplayLabelChanged();
    emit sensorTypeChanged();
    emit selectedSensorDisplayNameChanged();
    emit displayNameChanged();
}

// The snapshot is the serialized message, so it covers just what toProto writes. A second call
// replaces the first snapshot.
void MeasuredValueMethodModuleAdapter::backupValues() {
    Message m;
    toProto(&m);
    const std::string bytes = m.SerializeAsString();
    // The size is passed explicitly because serialized bytes may contain zeros, which would
    // otherwise end the text early.
    backup = QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

void MeasuredValueMethodModuleAdapter::restoreValues() {
    // An empty backup means there is nothing to go back to, so the current values stay.
    if (backup.isEmpty()) return;
    Message now;
    toProto(&now);
    const std::string bytes = now.SerializeAsString();
    // Equal bytes mean nothing was edited, and returning here spares the listeners the full round
    // of signals from fromProto.
    if (QByteArray(bytes.data(), static_cast<int>(bytes.size())) == backup) return;
    Message stored;
    // Parsing goes into a separate message, so a failure leaves the current values untouched. The
    // backup is kept after a restore and can be used again.
    if (!stored.ParseFromArray(backup.constData(), backup.size())) return;
    fromProto(stored);
}

}  // namespace korvane::tessaro::frontend::methodeditor
