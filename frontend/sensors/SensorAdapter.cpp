/*
 * Holds the state of one sensor for the interface and signals its changes. The update methods take
 * in protobuf records, store them and pass single values through the setters; many getters work
 * out their answer from the stored records on each call, so a record has to be replaced before its
 * signals go out. Whether the reading counts as current depends on two connection flags and the
 * read time; refreshValueCurrent judges them together and keeps a timer that judges again when the
 * reading gets too old. copyFrom replays another adapter's state through the same methods, in an
 * order that matters.
 */
#include "frontend/sensors/SensorAdapter.h"

#include "calculation/ValueCurrency.h"
#include "constants/MeasuredQuantities.h"
#include "frontend/constants/SensorUnits.h"
#include "frontend/sensors/SensorTypeColors.h"
#include "helpers/CalibrationRatings.h"
#include "helpers/SensorDataRecords.h"
#include "helpers/SensorReadings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

namespace smpb = proto::korvane::ds::sensorsmessages;
namespace evpb = proto::korvane::ds::sensorevents;
namespace ui = korvane::frontend::constants;

// Stores value and emits when it differs.
template <class T, class Signal>
void assign(SensorAdapter* adapter, T& field, const T& value, Signal signal) {
    // An equal value ends the call without a signal, which keeps a getter that sets a flag, such
    // as sensorTemperature, from emitting on each read. The field is written before the signal so
    // that slots read the new value.
    if (field == value) return;
    field = value;
    emit(adapter->*signal)();
}

// Doubles within 1e-12 of each other, relatively, count as equal; a NaN always differs.
bool fuzzyEqual(double a, double b) { return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b)); }

// A skipped value is not stored either, so small steps are measured against the last stored value
// and add up until they pass the limit. The tolerance follows the smaller value: 100 and 100 +
// 5e-11 are equal (50 <= 100), while 0 and 1e-15 differ (0.001 <= 0 is false).
template <class Signal>
void assignFuzzy(SensorAdapter* adapter, double& field, double value, Signal signal) {
    if (fuzzyEqual(field, value)) return;
    field = value;
    emit(adapter->*signal)();
}

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

const QStringList& kPreferredModes = korvane::constants::QUANTITIES_SHOWN_FIRST;

}  // namespace

SensorAdapter::SensorAdapter() : QObject(nullptr) {
    // Single shot, because refreshValueCurrent starts it anew with the time that is left whenever
    // the reading is still current.
    currencyTimer.setSingleShot(true);
    connect(&currencyTimer, &QTimer::timeout, this, &SensorAdapter::refreshValueCurrent);
}

SensorAdapter::SensorAdapter(const QString& sensorUuid, const QString& sensorName, bool sensorConnected,
                             int sensorType)
    : SensorAdapter() {
    // Written into the record the getters read, so sensorUuid and sensorName answer at once; the
    // next updateMeasureInfo replaces the record as a whole, these values included.
    info.mutable_sensor_info()->set_unique_id(sensorUuid.toStdString());
    info.mutable_sensor_settings()->set_sensor_name(sensorName.toStdString());
    connected = sensorConnected;
    info.mutable_sensor_info()->set_sensor_type(static_cast<smpb::SENSOR_TYPE>(sensorType));
}

// The getters read from the stored record, so their old answers have to be taken before it is
// replaced and compared with the new ones afterwards. The signals go out once the whole record is
// in place.
void SensorAdapter::updateMeasureInfo(const MeasureInfo& next) {
    const auto oldChannel = info.channel_type();
    const std::string oldSlot = info.slot();
    const bool sameType = info.sensor_info().type() == next.sensor_info().type();
    const QString oldName = sensorName();
    const QString oldLabel = sensorLabel();
    const QString oldMode = measurementMode();
    const auto oldTypeEnum = sensorTypeEnum();
    info = next;
    if (oldChannel != info.channel_type()) emit channelTypeChanged();
    if (oldSlot != info.slot()) emit sensorSlotChanged();
    if (!sameType) {
        emit sensorTypeChanged();
        emit sensorColorThemeChanged();
    }
    if (oldTypeEnum != sensorTypeEnum()) emit sensorTypeEnumChanged();
    // One signal serves both texts. The name is also built from the serial number, which the label
    // leaves out, so a new serial number can change the name while the label stays.
    if (oldName != sensorName() || oldLabel != sensorLabel()) emit sensorNameChanged();
    if (oldMode != measurementMode()) emit measurementModeChanged();
    // This only raises the flag; a later record of another type leaves it set until
    // setSensorInitializing(false) is called.
    if (info.sensor_info().sensor_type() == smpb::TYPE_INITIALIZING) setSensorInitializing(true);
    // Comes last because it may emit autoReadRequestRaised, whose slots then find the new record
    // complete.
    setAutoReadRequested(info.autoread_requested());
}

// Chooses the mode in steps: a turbidity sensor follows its stored unit if that is selectable,
// otherwise a mode already chosen stays, and only an adapter without a mode gets a default. The
// parameters are stored first because preferredMeasurementMode and sensorModes read them.
void SensorAdapter::updateParameters(const Parameters& parameters) {
    params = parameters;
    if (!params.empty()) sensorParamType = text(params.Get(0).parameter_name());
    const QString preferred = preferredMeasurementMode();
    if (!preferred.isEmpty()) {
        if (preferred != currentMode) setCurrentSensorMode(preferred);
    } else if (currentMode.isEmpty()) {
        const QStringList modes = sensorModes();
        // Walks the modes in the sensor's own order, not in that of the preferred list: of the
        // modes A, B, C with B and C preferred, B is taken. With none preferred it is A, and
        // without modes it is an empty text, so the next update tries again.
        const auto found = std::find_if(modes.begin(), modes.end(),
                                        [](const QString& mode) { return kPreferredModes.contains(mode); });
        setCurrentSensorMode(found != modes.end() ? *found : modes.value(0, QStringLiteral("")));
    }
    // The arrival of parameters counts as being connected. The reading is judged before the signal
    // goes out, so slots find the connection and the currency in step.
    if (!connected) {
        connected = true;
        refreshValueCurrent();
        emit sensorConnectedChanged();
    }
    emit sensorUnitChanged();
    emit sensorValueChanged();
    emit sensorTemperatureChanged();
    emit sensorModesChanged();
    emit sensorColorThemeChanged();
}

void SensorAdapter::updateCalibration(const CalibrationSummary& summary) {
    // Mode, standard quality and HMK quality are set one after another, and each emits
    // sensorQualityChanged. A slot that runs on the first of them still combines the new mode with
    // the two old values; the rating text is settled after setHmkQualityValue.
    setQualityMode(summary.quality_mode() == evpb::QUALITY_MODE_HMK ? TlEnums::SensorQualityModeType::HmkMode
                                                                     : TlEnums::SensorQualityModeType::StandardMode);
    setStdQualityValue(static_cast<TlEnums::SensorStandardQualityType>(summary.std_quality()));
    setHmkQualityValue(summary.hmk_quality());
    setHmkInitialSlope(summary.hmk_initial_slope());
    setHmkInitialOffset(summary.hmk_initial_offset());
    setCapSerial(text(summary.cap_serial()));
    setLyrSlope(summary.lyr_slope());
    // The valid and default flags count only when a calibration is available, so a summary without
    // one clears both whatever it says.
    setCalibrationIsValid(summary.available() && summary.valid());
    setOnDefault(summary.available() && summary.on_default());
    setCalibrationIsExternal(summary.external());
    setCalibrationAcceptable(summary.acceptable());
    setCalibrationIsExpired(summary.expired());
    assignCalibrationBuffers(QVector<double>(summary.buffers().begin(), summary.buffers().end()));
    // Without a completion time the date, the interval and its active flag keep their previous
    // values; everything above has been applied by then.
    if (summary.completed_at().empty()) return;
    setCalibrationCompletedAt(text(summary.completed_at()));
    setCalibrationInterval(summary.interval_days());
    setCalibrationIntervalActiveStatus(summary.interval_active());
}

void SensorAdapter::updateWirelessInfo(const WirelessInfo& wireless) {
    MeasureInfo next = korvane::vex::sensorDataFromWirelessEntry(wireless).measure_info();
    // With the settings removed, the given name and the stored measurement mode become empty, and
    // sensorLabel falls back to the model. Clearing the auto-read request as well means that this
    // path cannot raise one.
    next.clear_sensor_settings();
    next.set_autoread_requested(false);
    updateMeasureInfo(next);
}

void SensorAdapter::updateReadTime(qint64 measuredAtMs, bool reportedConnected) {
    // Both values are stored before the single judgement, so a new time is not judged with the old
    // connection report. The time is on the monotonic clock, as it is compared with
    // monotonicNowMs.
    readAtMs = measuredAtMs;
    backendConnected = reportedConnected;
    refreshValueCurrent();
}

// The first reason that applies wins: not listed, then reported as not connected, then the verdict
// on the read time. The text is written only when the answer is false and a target is given;
// otherwise the caller's string stays untouched.
bool SensorAdapter::valuesCurrent(qint64 lastTakenAtMs, qint64 nowMs, QString* why) const {
    using korvane::calculation::ValueCurrency;
    const char* reason = nullptr;
    if (!connected) {
        reason = "the sensor is not listed";
    } else if (!backendConnected) {
        reason = "the backend reports the sensor not connected";
    } else {
        const ValueCurrency currency = korvane::calculation::judgeValue(readAtMs, lastTakenAtMs, nowMs);
        if (currency != ValueCurrency::Current) reason = korvane::calculation::describe(currency);
    }
    if (reason && why) *why = QString::fromLatin1(reason);
    return reason == nullptr;
}

// Carries the distance from the monotonic present over to the wall clock: with the monotonic clock
// at 50000, a reading taken at 47000 comes out three seconds before the current local time. As the
// wall clock is read on each call, a clock change also moves the result for older readings.
QDateTime SensorAdapter::localTime(qint64 monotonicMs) {
    return QDateTime::currentDateTime().addMSecs(monotonicMs - korvane::calculation::monotonicNowMs());
}

void SensorAdapter::refreshValueCurrent() {
    const qint64 now = korvane::calculation::monotonicNowMs();
    const bool value = valuesCurrent(0, now);
    if (value) {
        // Current: the read time is not later than now, so its age cannot overflow.
        const qint64 left = korvane::calculation::kMaxValueAgeMs + 1 - (now - readAtMs);
        // Aims at the first millisecond past the allowed age: a reading 400 ms old gets
        // kMaxValueAgeMs - 399 ms. If the timer fires a little early, the reading is still current
        // and the timer is started again; the lower bound of 1 keeps that from becoming a zero
        // interval.
        currencyTimer.start(static_cast<int>(std::clamp<qint64>(left, 1, korvane::calculation::kMaxValueAgeMs + 1)));
    } else
        currencyTimer.stop();
    // The signal comes after the timer is set. A slot that causes another refresh then leaves its
    // own timer setting in force, as nothing here overwrites it afterwards.
    assign(this, current, value, &SensorAdapter::valueCurrentChanged);
}

// The measure info goes first, because updateParameters consults the sensor type and the stored
// mode when it chooses the current mode. That mode is chosen by this adapter's own rules and not
// copied from the other.
void SensorAdapter::copyFrom(const SensorAdapter& other) {
    updateMeasureInfo(other.info);
    setSensorUnknown(other.unknown);
    updateReadTime(other.readAtMs, other.backendConnected);
    updateParameters(other.params);
    // Has to follow updateParameters, which marks the adapter as connected; before it, the copy of
    // a disconnected sensor would end up connected.
    setSensorConnected(other.connected);
    setIsAvailable(other.available);
    setQualityMode(other.quality);
    setStdQualityValue(other.stdQuality);
    setHmkInitialOffset(other.hmkOffset);
    setHmkInitialSlope(other.hmkSlope);
    setCapSerial(other.cap);
    setLyrSlope(other.slope);
    setSensorQuality(other.sensorQuality());
    setCalibrationAcceptable(other.calAcceptable);
    setHmkQualityValue(other.hmkQuality);
    setCalibrationIsValid(other.calValid);
    setOnDefault(other.onDefault);
    setCalibrationIsExternal(other.calExternal);
    setCalibrationIsExpired(other.calExpired);
    assignCalibrationBuffers(other.buffers);
    setCalibrationCompletedAt(other.completedAt);
    setCalibrationInterval(other.interval);
    setCalibrationIntervalActiveStatus(other.intervalActive);
}

// Depends on both the measure info and the parameters, so both have to be stored before it is
// called. An empty result means no preference: for other sensor types, for a stored mode other
// than FNU or NTU, and for one the sensor does not offer now.
QString SensorAdapter::preferredMeasurementMode() const {
    if (info.sensor_info().sensor_type() != smpb::TYPE_TURBIDITY) return {};
    const QString stored = measurementMode();
    if ((stored == ui::UNIT_FNU || stored == ui::UNIT_NTU) && sensorModes().contains(stored)) return stored;
    return {};
}

QString SensorAdapter::calibrationQualityText(int qualityMode, int standardQuality, int hmkQuality) {
    const QString rating =
        QString::fromStdString(korvane::vex::calibrationRatingText(qualityMode, standardQuality, hmkQuality));
    // The helper's English words serve as keys here and have to match exactly; a rating worded
    // differently is returned untranslated. sensorQuality() returns the helper's text without this
    // step.
    if (rating == QLatin1String("No Rating"))
        return QCoreApplication::translate("SensorAdapter", "T_No_Rating", "No Rating");
    if (rating == QLatin1String("Error")) return QCoreApplication::translate("SensorAdapter", "T_Error", "Error");
    return rating.isEmpty() ? QString() : rating;
}

QString SensorAdapter::sensorType() const { return text(info.sensor_info().type()); }

TlEnums::SensorDeviceType SensorAdapter::sensorTypeEnum() const {
    // A plain cast, so the numbers of the interface enum have to stay the same as those of the
    // protobuf enum; channelType relies on the same rule.
    return static_cast<TlEnums::SensorDeviceType>(info.sensor_info().sensor_type());
}

TlEnums::SensorChannelType SensorAdapter::channelType() const {
    return static_cast<TlEnums::SensorChannelType>(info.channel_type());
}

QString SensorAdapter::sensorModel() const { return text(info.sensor_info().model()); }
QString SensorAdapter::sensorSerial() const { return text(info.sensor_info().serial_no()); }
QString SensorAdapter::sensorUuid() const { return text(info.sensor_info().unique_id()); }
QString SensorAdapter::sensorColorTheme() const { return korvane::sensor::SensorTypeColors::fillColor(sensorType()); }
QString SensorAdapter::sensorSlot() const { return text(info.slot()); }
QString SensorAdapter::measurementMode() const { return text(info.sensor_settings().measurement_mode()); }

QString SensorAdapter::sensorName() const {
    return text(korvane::vex::displaySensorName(info.sensor_settings().sensor_name(), info.sensor_info().model(),
                                                info.sensor_info().serial_no()));
}

QString SensorAdapter::sensorLabel() const {
    const std::string& given = info.sensor_settings().sensor_name();
    return text(given.empty() ? info.sensor_info().model() : given);
}

QStringList SensorAdapter::sensorModes() const {
    QStringList modes;
    for (const std::string& mode : korvane::vex::selectableModes(params)) modes << text(mode);
    return modes;
}

QString SensorAdapter::sensorQuality() const {
    return QString::fromStdString(
        korvane::vex::calibrationRatingText(static_cast<int>(quality), static_cast<int>(stdQuality), hmkQuality));
}

// Tries the measured temperature, then the auxiliary one, then the manual value, where NaN stands
// for no value. The getter is not const because it also records which case applied, so reading it
// can emit isManualTemperatureCompChanged.
double SensorAdapter::sensorTemperature() {
    static const QString kTemperature = QStringLiteral("Temperature");
    static const QString kAuxiliary = QStringLiteral("auxiliaryTemperature");
    static const QString kCelsius = QStringLiteral("\u00B0C");
    const double measured = lookupValue(kTemperature, kTemperature, kCelsius);
    if (!std::isnan(measured)) {
        setIsManualTemperatureComp(false);
        return measured;
    }
    const double auxiliary = lookupValue(kAuxiliary, kTemperature, kCelsius);
    // An auxiliary temperature counts as manual compensation too: with no measured value and an
    // auxiliary one of 21.5, the flag becomes true and 21.5 is returned.
    setIsManualTemperatureComp(true);
    return std::isnan(auxiliary) ? manualTemp : auxiliary;
}

void SensorAdapter::setSensorConnected(bool value) {
    if (connected == value) return;
    connected = value;
    // Judged before the signal, so a slot that reads both finds a disconnected sensor without a
    // current value.
    refreshValueCurrent();
    emit sensorConnectedChanged();
}

// Emits even when the value stays the same, unlike the setters built on assign, so its slots have
// to bear repeats.
void SensorAdapter::setIsAvailable(bool value) {
    available = value;
    emit isAvailableChanged();
}

void SensorAdapter::setVirtualChannelType(TlEnums::SensorChannelType value) {
    assign(this, virtualChannel, value, &SensorAdapter::virtualChannelTypeChanged);
}

void SensorAdapter::setAutoReadStartTime(const QString& value) {
    assign(this, autoReadStart, value, &SensorAdapter::autoReadStartTimeChanged);
}

void SensorAdapter::setAutoReadEndTime(const QString& value) {
    assign(this, autoReadEnd, value, &SensorAdapter::autoReadEndTimeChanged);
}

void SensorAdapter::setAutoReadRequested(bool value) {
    if (value == autoReadRequest) return;
    autoReadRequest = value;
    emit autoReadRequestedChanged();
    // Raised only on the change from false to true, and only while no read has started. A request
    // that comes during a read is just recorded, and repeating it returns at the first check; it
    // has to go to false and back to true to be raised.
    if (autoReadRequest && !readStarted) emit autoReadRequestRaised(this);
}

// The unit follows the mode, so it is looked up before any signal goes out. Without parameters
// only the mode is remembered and the unit stays as it was.
void SensorAdapter::setCurrentSensorMode(const QString& mode) {
    currentMode = mode;
    if (params.empty()) {
        emit currentSensorModeChanged();
        return;
    }
    const std::string wanted = mode.toStdString();
    // Only the first parameter is searched. A mode it does not list leaves the previous unit in
    // place, and of several entries with the same name the last one counts.
    for (const auto& entry : params.Get(0).parameter_modes())
        if (entry.mode_name() == wanted) unit = text(entry.mode_unit());
    emit sensorUnitChanged();
    emit sensorValueChanged();
    emit currentSensorModeChanged();
    emit sensorColorThemeChanged();
}

void SensorAdapter::setAutoReadDone(bool value) {
    readDone = value;
    emit autoReadDoneChanged();
}

void SensorAdapter::setAutoReadStarted(bool value) {
    readStarted = value;
    emit autoReadStartedChanged();
}

// sensorQuality() does not return this text; it derives its answer from the quality mode, the
// standard quality and the HMK quality.
void SensorAdapter::setSensorQuality(const QString& value) {
    assign(this, rememberedQuality, value, &SensorAdapter::sensorQualityChanged);
}

void SensorAdapter::setSensorVisible(bool value) { assign(this, visible, value, &SensorAdapter::sensorVisibleChanged); }
void SensorAdapter::setSensorUnknown(bool value) { assign(this, unknown, value, &SensorAdapter::sensorUnknownChanged); }

void SensorAdapter::setSensorInitializing(bool value) {
    assign(this, initializing, value, &SensorAdapter::sensorInitializingChanged);
}

void SensorAdapter::setSensorResultTemperature(const QString& value) {
    assign(this, resultTemperature, value, &SensorAdapter::sensorResultTemperatureChanged);
}

void SensorAdapter::setSensorResultValue(const QString& value) {
    assign(this, resultValue, value, &SensorAdapter::sensorResultValueChanged);
}

void SensorAdapter::setIsConnected(bool value) { assign(this, linked, value, &SensorAdapter::isConnectedChanged); }
void SensorAdapter::setInProgress(bool value) { assign(this, progress, value, &SensorAdapter::inProgressChanged); }
void SensorAdapter::setConnFailed(bool value) { assign(this, failed, value, &SensorAdapter::connFailedChanged); }

void SensorAdapter::setDesiredState(const QString& value) {
    desired = value;
    emit desiredStateChanged();
}

void SensorAdapter::setActualState(const QString& value) {
    actual = value;
    emit actualStateChanged();
}

void SensorAdapter::setOnDefault(bool value) { assign(this, onDefault, value, &SensorAdapter::isOnDefaultChanged); }
void SensorAdapter::setComment(const QString& value) { assign(this, commentText, value, &SensorAdapter::commentChanged); }
void SensorAdapter::setSampleId(const QString& value) { assign(this, sample, value, &SensorAdapter::sampleIdChanged); }
void SensorAdapter::setUser(const QString& value) { assign(this, userName, value, &SensorAdapter::userChanged); }
void SensorAdapter::setDeviceName(const QString& value) { assign(this, device, value, &SensorAdapter::deviceNameChanged); }

void SensorAdapter::setDeviceSerial(const QString& value) {
    assign(this, deviceSerialNo, value, &SensorAdapter::deviceSerialChanged);
}

void SensorAdapter::setCalibrationIsValid(bool value) {
    assign(this, calValid, value, &SensorAdapter::calibrationIsValidChanged);
}

void SensorAdapter::setCalibrationIsExpired(bool value) {
    assign(this, calExpired, value, &SensorAdapter::calibrationIsExpiredChanged);
}

void SensorAdapter::setCalibrationIsExternal(bool value) {
    assign(this, calExternal, value, &SensorAdapter::calibrationIsExternalChanged);
}

void SensorAdapter::setCalibrationAcceptable(bool value) {
    assign(this, calAcceptable, value, &SensorAdapter::calibrationAcceptableChanged);
}

// Taken by value and moved, so a temporary list is stored without copying its elements. The lists
// are not compared, and an equal one is signalled too.
void SensorAdapter::assignCalibrationBuffers(QVector<double> value) {
    buffers = std::move(value);
    emit calibrationBuffersChanged();
}

void SensorAdapter::setCalibrationCompletedAt(const QString& value) {
    assign(this, completedAt, value, &SensorAdapter::calibrationCompletedAtChanged);
}

void SensorAdapter::setCalibrationInterval(int value) {
    assign(this, interval, value, &SensorAdapter::calibrationIntervalChanged);
}

void SensorAdapter::setCalibrationIntervalActiveStatus(bool value) {
    assign(this, intervalActive, value, &SensorAdapter::calibrationIntervalActiveStatusChanged);
}

// The rating text is computed from this value and two others, so each of the three setters has to
// emit sensorQualityChanged besides its own signal, or a shown rating would go stale.
void SensorAdapter::setQualityMode(TlEnums::SensorQualityModeType value) {
    quality = value;
    emit sensorQualityChanged();
    emit qualityModeChanged();
}

void SensorAdapter::setStdQualityValue(TlEnums::SensorStandardQualityType value) {
    stdQuality = value;
    emit sensorQualityChanged();
    emit stdQualityValueChanged();
}

void SensorAdapter::setHmkQualityValue(int value) {
    hmkQuality = value;
    emit sensorQualityChanged();
    emit hmkQualityValueChanged();
}

// Compared exactly, as is the offset, so even the smallest difference is stored and signalled;
// setLyrSlope ignores differences within the relative tolerance.
void SensorAdapter::setHmkInitialSlope(double value) {
    assign(this, hmkSlope, value, &SensorAdapter::hmkInitialSlopeChanged);
}

void SensorAdapter::setHmkInitialOffset(double value) {
    assign(this, hmkOffset, value, &SensorAdapter::hmkInitialOffsetChanged);
}

void SensorAdapter::setCapSerial(const QString& value) { assign(this, cap, value, &SensorAdapter::capSerialChanged); }
void SensorAdapter::setLyrSlope(double value) { assignFuzzy(this, slope, value, &SensorAdapter::lyrSlopeChanged); }

void SensorAdapter::setIsManualTemperatureComp(bool value) {
    assign(this, manualTemperatureComp, value, &SensorAdapter::isManualTemperatureCompChanged);
}

// The last resort of sensorTemperature. A step from 25 to 25 + 1e-11 is dropped (10 <= 25),
// whereas from 0 each nonzero value counts as a change.
void SensorAdapter::setManualTemperature(double value) {
    assignFuzzy(this, manualTemp, value, &SensorAdapter::manualTemperatureChanged);
}

void SensorAdapter::setSensorValueConductance(double value) {
    assignFuzzy(this, conductance, value, &SensorAdapter::sensorValueConductanceChanged);
}
