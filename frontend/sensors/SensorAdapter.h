/*
 * Presents one sensor to QML and to the C++ code of the interface. The update methods take
 * protobuf reports, calibration, wireless data and the read time; getters return plain fields or
 * are worked out from what was reported, and the setters let screens write their own state back.
 * QML follows through the NOTIFY signal named with a property, so a change without its signal
 * stays invisible on screen. Freshness has two forms: valuesCurrent() judges for a caller's own
 * clock value, while valueCurrent() gives the last stored verdict, which currencyTimer helps keep
 * up to date.
 */
#pragma once

#include "frontend/sensors/TlEnums.h"

#include "korvane_datastructures_sensors_messages.pb.h"
#include "korvane_datastructures_wireless_sensors.pb.h"
#include "korvane_vex_sensor_events.pb.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <limits>
#include <string>
#include <vector>

// One sensor as the touch interface shows it: the backend's last report (identity, placement,
// readings with the time the sensor manager read them, calibration, wireless state) and what the
// screens add, as QML properties. Whether its values may be stored or used as measured is judged
// here, once for every user of them.
class SensorAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool sensorConnected READ sensorConnected WRITE setSensorConnected NOTIFY sensorConnectedChanged)
    Q_PROPERTY(QString sensorType READ sensorType NOTIFY sensorTypeChanged)
    Q_PROPERTY(TlEnums::SensorDeviceType sensorTypeEnum READ sensorTypeEnum NOTIFY sensorTypeEnumChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable WRITE setIsAvailable NOTIFY isAvailableChanged)
    Q_PROPERTY(TlEnums::SensorChannelType channelType READ channelType NOTIFY channelTypeChanged)
    Q_PROPERTY(TlEnums::SensorChannelType virtualChannelType READ virtualChannelType WRITE setVirtualChannelType
                   NOTIFY virtualChannelTypeChanged)
    Q_PROPERTY(QString sensorModel READ sensorModel CONSTANT)
    Q_PROPERTY(QString sensorSerial READ sensorSerial CONSTANT)
    Q_PROPERTY(QString sensorUuid READ sensorUuid CONSTANT)
    Q_PROPERTY(QString autoReadStartTime READ autoReadStartTime WRITE setAutoReadStartTime NOTIFY
                   autoReadStartTimeChanged)
    Q_PROPERTY(QString autoReadEndTime READ autoReadEndTime WRITE setAutoReadEndTime NOTIFY autoReadEndTimeChanged)
    Q_PROPERTY(bool autoReadRequested READ autoReadRequested WRITE setAutoReadRequested NOTIFY
                   autoReadRequestedChanged)
    Q_PROPERTY(QString sensorColorTheme READ sensorColorTheme NOTIFY sensorColorThemeChanged)
    Q_PROPERTY(QStringList sensorModes READ sensorModes NOTIFY sensorModesChanged)
    Q_PROPERTY(QString currentSensorMode READ currentSensorMode WRITE setCurrentSensorMode NOTIFY
                   currentSensorModeChanged)
    Q_PROPERTY(QString sensorUnit READ sensorUnit NOTIFY sensorUnitChanged)
    Q_PROPERTY(double sensorValue READ sensorValue NOTIFY sensorValueChanged)
    // The values were read within the limit and the backend reports the sensor connected.
    Q_PROPERTY(bool valueCurrent READ valueCurrent NOTIFY valueCurrentChanged)
    Q_PROPERTY(double sensorTemperature READ sensorTemperature NOTIFY sensorTemperatureChanged)
    Q_PROPERTY(QString sensorSlot READ sensorSlot NOTIFY sensorSlotChanged)
    Q_PROPERTY(bool autoReadDone READ autoReadDone WRITE setAutoReadDone NOTIFY autoReadDoneChanged)
    Q_PROPERTY(bool autoReadStarted READ autoReadStarted WRITE setAutoReadStarted NOTIFY autoReadStartedChanged)
    Q_PROPERTY(QString sensorQuality READ sensorQuality WRITE setSensorQuality NOTIFY sensorQualityChanged)
    Q_PROPERTY(bool sensorVisible READ sensorVisible WRITE setSensorVisible NOTIFY sensorVisibleChanged)
    Q_PROPERTY(bool sensorUnknown READ sensorUnknown WRITE setSensorUnknown NOTIFY sensorUnknownChanged)
    Q_PROPERTY(bool sensorInitializing READ sensorInitializing WRITE setSensorInitializing NOTIFY
                   sensorInitializingChanged)
    Q_PROPERTY(QString sensorResultTemperature READ sensorResultTemperature WRITE setSensorResultTemperature NOTIFY
                   sensorResultTemperatureChanged)
    Q_PROPERTY(QString sensorResultValue READ sensorResultValue WRITE setSensorResultValue NOTIFY
                   sensorResultValueChanged)
    Q_PROPERTY(bool isConnected READ isConnected WRITE setIsConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(bool inProgress READ inProgress WRITE setInProgress NOTIFY inProgressChanged)
    Q_PROPERTY(bool connFailed READ connFailed WRITE setConnFailed NOTIFY connFailedChanged)
    Q_PROPERTY(QString desiredState READ desiredState WRITE setDesiredState NOTIFY desiredStateChanged)
    Q_PROPERTY(QString actualState READ actualState WRITE setActualState NOTIFY actualStateChanged)
    Q_PROPERTY(bool isOnDefault READ isOnDefault WRITE setOnDefault NOTIFY isOnDefaultChanged)
    Q_PROPERTY(QString sensorName READ sensorName NOTIFY sensorNameChanged)
    Q_PROPERTY(QString sensorLabel READ sensorLabel NOTIFY sensorNameChanged)
    Q_PROPERTY(QString measurementMode READ measurementMode NOTIFY measurementModeChanged)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(QString sampleId READ sampleId WRITE setSampleId NOTIFY sampleIdChanged)
    Q_PROPERTY(QString user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(QString deviceSerial READ deviceSerial WRITE setDeviceSerial NOTIFY deviceSerialChanged)
    Q_PROPERTY(bool calibrationIsValid READ calibrationIsValid WRITE setCalibrationIsValid NOTIFY
                   calibrationIsValidChanged)
    Q_PROPERTY(bool calibrationIsExpired READ calibrationIsExpired WRITE setCalibrationIsExpired NOTIFY
                   calibrationIsExpiredChanged)
    Q_PROPERTY(bool calibrationIsExternal READ calibrationIsExternal WRITE setCalibrationIsExternal NOTIFY
                   calibrationIsExternalChanged)
    Q_PROPERTY(bool calibrationAcceptable READ calibrationAcceptable WRITE setCalibrationAcceptable NOTIFY
                   calibrationAcceptableChanged)
    Q_PROPERTY(QVector<double> calibrationBuffers READ calibrationBuffers WRITE assignCalibrationBuffers NOTIFY
                   calibrationBuffersChanged)
    Q_PROPERTY(QString calibrationCompletedAt READ calibrationCompletedAt WRITE setCalibrationCompletedAt NOTIFY
                   calibrationCompletedAtChanged)
    Q_PROPERTY(int calibrationInterval READ calibrationInterval WRITE setCalibrationInterval NOTIFY
                   calibrationIntervalChanged)
    Q_PROPERTY(bool calibrationIntervalActiveStatus READ calibrationIntervalActiveStatus WRITE
                   setCalibrationIntervalActiveStatus NOTIFY calibrationIntervalActiveStatusChanged)
    Q_PROPERTY(TlEnums::SensorQualityModeType qualityMode READ qualityMode WRITE setQualityMode NOTIFY
                   qualityModeChanged)
    Q_PROPERTY(TlEnums::SensorStandardQualityType stdQualityValue READ stdQualityValue WRITE setStdQualityValue
                   NOTIFY stdQualityValueChanged)
    Q_PROPERTY(int hmkQualityValue READ hmkQualityValue WRITE setHmkQualityValue NOTIFY hmkQualityValueChanged)
    Q_PROPERTY(double hmkInitialSlope READ hmkInitialSlope WRITE setHmkInitialSlope NOTIFY hmkInitialSlopeChanged)
    Q_PROPERTY(double hmkInitialOffset READ hmkInitialOffset WRITE setHmkInitialOffset NOTIFY
                   hmkInitialOffsetChanged)
    Q_PROPERTY(QString capSerial READ capSerial WRITE setCapSerial NOTIFY capSerialChanged)
    Q_PROPERTY(double lyrSlope READ lyrSlope WRITE setLyrSlope NOTIFY lyrSlopeChanged)
    Q_PROPERTY(bool isManualTemperatureComp READ isManualTemperatureComp WRITE setIsManualTemperatureComp NOTIFY
                   isManualTemperatureCompChanged)
    Q_PROPERTY(double manualTemperature READ manualTemperature WRITE setManualTemperature NOTIFY
                   manualTemperatureChanged)
    Q_PROPERTY(double sensorValueConductance READ sensorValueConductance NOTIFY sensorValueConductanceChanged)

public:
    using MeasureInfo = proto::korvane::ds::sensorsmessages::MeasureInfo;
    using Parameter = proto::korvane::ds::sensorsmessages::Parameter;
    using Parameters = google::protobuf::RepeatedPtrField<Parameter>;
    using CalibrationSummary = proto::korvane::ds::sensorevents::CalibrationSummary;
    using WirelessInfo = proto::korvane::ds::wireless::AvailableWirelessSensorInfo;

    // Neither constructor takes a parent, so the creator must either delete the adapter or hand it
    // to an owner with setParent(). Fields start from the initialisers at the end of the class.
    SensorAdapter();
    SensorAdapter(const QString& sensorUuid, const QString& sensorName, bool sensorConnected, int sensorType);

    // Reported state.
    void updateMeasureInfo(const MeasureInfo& info);
    void updateParameters(const Parameters& parameters);
    void updateCalibration(const CalibrationSummary& summary);
    void updateWirelessInfo(const WirelessInfo& info);
    // When the sensor manager read the values (milliseconds of the host's monotonic clock, 0 when
    // unknown) and whether the backend reports the sensor connected.
    void updateReadTime(qint64 measuredAtMs, bool backendConnected);
    // QObject can be neither copied nor assigned, so state moves between adapters through this
    // call. The target keeps its own address, signal connections and QML bindings. When a field is
    // added to the class, decide whether it belongs in this copy as well.
    void copyFrom(const SensorAdapter& other);
    QString preferredMeasurementMode() const;
    // A reference into the adapter, not a snapshot: it shows the next report once that is stored
    // and dangles after the adapter is destroyed. Copy the message if it must outlive either
    // event. The same holds for parameters().
    const MeasureInfo& measureInfo() const { return info; }
    const Parameters& parameters() const { return params; }

    // The translated rating text of a calibration; null where there is none.
    static QString calibrationQualityText(int qualityMode, int standardQuality, int hmkQuality);

    // Callable from QML, but a method call in a binding has no NOTIFY signal of its own. A binding
    // that uses it must also read a property that changes with the readings, or it keeps the first
    // result.
    Q_INVOKABLE double valueForMode(const QString& mode) const;
    Q_INVOKABLE QString unitForMode(const QString& mode) const;

    // The check of the values: whether a user that took last the reading read at lastTakenAtMs
    // (0 for none) may store or use them as measured at nowMs. They must be read after that one
    // and within the limit, the sensor listed and reported connected; why says why not.
    bool valuesCurrent(qint64 lastTakenAtMs, qint64 nowMs, QString* why = nullptr) const;
    // The stamp comes from the monotonic clock, so ages survive a change of the wall clock: read
    // at 40000 and asked at 42500, the values are 2500 ms old even if the local time was set back
    // an hour in between. Compare it with times of that same clock only, and check for 0 before
    // showing measuredAt(), which passes the stamp on unchecked.
    qint64 measuredAtMs() const { return readAtMs; }
    // The read time as local date and time.
    QDateTime measuredAt() const { return localTime(readAtMs); }
    // The local date and time of a time of the host's monotonic clock.
    static QDateTime localTime(qint64 monotonicMs);
    // Returns the stored verdict without looking at a clock, which suits a display binding. Code
    // about to store or use a value should call valuesCurrent() with the present time instead,
    // since that also rules out a reading the caller has already taken.
    bool valueCurrent() const { return current; }

    // Reads a different field from isConnected(), which returns linked. Neither of them is the
    // connection flag handed to updateReadTime(), so one must not be used in place of another.
    bool sensorConnected() const { return connected; }
    QString sensorType() const;
    TlEnums::SensorDeviceType sensorTypeEnum() const;
    bool isAvailable() const { return available; }
    TlEnums::SensorChannelType channelType() const;
    TlEnums::SensorChannelType virtualChannelType() const { return virtualChannel; }
    // Model, serial and UUID are CONSTANT properties without a NOTIFY signal. QML does not
    // re-evaluate a binding on them when a later report carries another identity, so a different
    // sensor calls for a different adapter or a fresh binding.
    QString sensorModel() const;
    QString sensorSerial() const;
    QString sensorUuid() const;
    QString autoReadStartTime() const { return autoReadStart; }
    QString autoReadEndTime() const { return autoReadEnd; }
    bool autoReadRequested() const { return autoReadRequest; }
    QString sensorColorTheme() const;
    QStringList sensorModes() const;
    QString currentSensorMode() const { return currentMode; }
    QString sensorUnit() const { return unit; }
    // This getter and sensorTemperature() are not const, unlike the rest, so they cannot be called
    // through a const reference such as the argument of copyFrom(). Use valueForMode() there,
    // which is const.
    double sensorValue();
    double sensorTemperature();
    QString sensorSlot() const;
    bool autoReadDone() const { return readDone; }
    bool autoReadStarted() const { return readStarted; }
    QString sensorQuality() const;
    bool sensorVisible() const { return visible; }
    bool sensorUnknown() const { return unknown; }
    bool sensorInitializing() const { return initializing; }
    // Result temperature and result value are text written through their setters, separate from
    // the numeric live readings. A new reading does not by itself show that these texts belong to
    // it.
    QString sensorResultTemperature() const { return resultTemperature; }
    QString sensorResultValue() const { return resultValue; }
    bool isConnected() const { return linked; }
    bool inProgress() const { return progress; }
    bool connFailed() const { return failed; }
    QString desiredState() const { return desired; }
    QString actualState() const { return actual; }
    bool isOnDefault() const { return onDefault; }
    QString sensorName() const;
    // The name given to the sensor, or its model when it has none: shown beside the serial number.
    QString sensorLabel() const;
    QString measurementMode() const;
    QString comment() const { return commentText; }
    QString sampleId() const { return sample; }
    QString user() const { return userName; }
    QString deviceName() const { return device; }
    QString deviceSerial() const { return deviceSerialNo; }
    bool calibrationIsValid() const { return calValid; }
    bool calibrationIsExpired() const { return calExpired; }
    bool calibrationIsExternal() const { return calExternal; }
    bool calibrationAcceptable() const { return calAcceptable; }
    // Returns a copy, so changing the returned vector leaves the adapter as it was. New buffers go
    // in as a whole through assignCalibrationBuffers().
    QVector<double> calibrationBuffers() const { return buffers; }
    QString calibrationCompletedAt() const { return completedAt; }
    int calibrationInterval() const { return interval; }
    bool calibrationIntervalActiveStatus() const { return intervalActive; }
    // Together with stdQualityValue() and hmkQualityValue() this matches, in order, the three
    // arguments of calibrationQualityText(), which is static and takes integers so that a rating
    // can be worded without an adapter.
    TlEnums::SensorQualityModeType qualityMode() const { return quality; }
    TlEnums::SensorStandardQualityType stdQualityValue() const { return stdQuality; }
    int hmkQualityValue() const { return hmkQuality; }
    double hmkInitialSlope() const { return hmkSlope; }
    double hmkInitialOffset() const { return hmkOffset; }
    QString capSerial() const { return cap; }
    double lyrSlope() const { return slope; }
    bool isManualTemperatureComp() const { return manualTemperatureComp; }
    double manualTemperature() const { return manualTemp; }
    double sensorValueConductance() const { return conductance; }

    void setSensorConnected(bool value);
    void setIsAvailable(bool value);
    void setVirtualChannelType(TlEnums::SensorChannelType value);
    // For callers that hold the channel type as a number. The cast checks no range, so the number
    // must already be one of the SensorChannelType values. The enum overload does the rest.
    void setVirtualChannelType(int value) { setVirtualChannelType(static_cast<TlEnums::SensorChannelType>(value)); }
    void setAutoReadStartTime(const QString& value);
    void setAutoReadEndTime(const QString& value);
    void setAutoReadRequested(bool value);
    // The value look-up depends on the mode, and the unit shown beside it does too. A mode change
    // therefore has to reach QML through the value and unit signals as well as
    // currentSensorModeChanged(), or the screen would pair a new mode with an old number.
    void setCurrentSensorMode(const QString& mode);
    void setAutoReadDone(bool value);
    void setAutoReadStarted(bool value);
    void setSensorQuality(const QString& value);
    void setSensorVisible(bool value);
    void setSensorUnknown(bool value);
    void setSensorInitializing(bool value);
    void setSensorResultTemperature(const QString& value);
    void setSensorResultValue(const QString& value);
    void setIsConnected(bool value);
    void setInProgress(bool value);
    void setConnFailed(bool value);
    void setDesiredState(const QString& value);
    void setActualState(const QString& value);
    void setOnDefault(bool value);
    void setComment(const QString& value);
    void setSampleId(const QString& value);
    void setUser(const QString& value);
    void setDeviceName(const QString& value);
    void setDeviceSerial(const QString& value);
    void setCalibrationIsValid(bool value);
    void setCalibrationIsExpired(bool value);
    void setCalibrationIsExternal(bool value);
    void setCalibrationAcceptable(bool value);
    void assignCalibrationBuffers(QVector<double> value);
    void setCalibrationCompletedAt(const QString& value);
    void setCalibrationInterval(int value);
    void setCalibrationIntervalActiveStatus(bool value);
    void setQualityMode(TlEnums::SensorQualityModeType value);
    void setStdQualityValue(TlEnums::SensorStandardQualityType value);
    void setHmkQualityValue(int value);
    void setHmkInitialSlope(double value);
    void setHmkInitialOffset(double value);
    void setCapSerial(const QString& value);
    void setLyrSlope(double value);
    void setIsManualTemperatureComp(bool value);
    void setManualTemperature(double value);

signals:
    // Passes the adapter itself, so one slot can serve many sensors without asking for the sender.
    // Only the pointer travels: over a queued connection the adapter must still be alive when the
    // slot runs.
    void autoReadRequestRaised(SensorAdapter* sensor);
    // From here on the signals carry no value and a receiver reads the getter again. The field
    // must therefore be stored before the signal is emitted, or a directly connected slot or
    // binding picks up the old value.
    void sensorColorThemeChanged();
    void sensorModesChanged();
    void currentSensorModeChanged();
    void sensorUnitChanged();
    void sensorValueChanged();
    void sensorTemperatureChanged();
    void sensorTypeChanged();
    void sensorTypeEnumChanged();
    void sensorConnectedChanged();
    void sensorSlotChanged();
    void autoReadDoneChanged();
    void autoReadStartedChanged();
    void autoReadEndTimeChanged();
    void sensorQualityChanged();
    void sensorVisibleChanged();
    void sensorUnknownChanged();
    void sensorInitializingChanged();
    void sensorResultTemperatureChanged();
    void sensorResultValueChanged();
    void autoReadStartTimeChanged();
    void isConnectedChanged();
    void inProgressChanged();
    void connFailedChanged();
    void isOnDefaultChanged();
    // Notifies two properties, sensorName and sensorLabel. As the label falls back to the model
    // when no name is given, a changed model needs this signal too, even if the name stayed empty.
    void sensorNameChanged();
    void measurementModeChanged();
    void commentChanged();
    void desiredStateChanged();
    void actualStateChanged();
    void calibrationIsValidChanged();
    void calibrationIsExpiredChanged();
    void calibrationIsExternalChanged();
    void calibrationAcceptableChanged();
    void calibrationBuffersChanged();
    void qualityModeChanged();
    void stdQualityValueChanged();
    void hmkQualityValueChanged();
    void hmkInitialSlopeChanged();
    void hmkInitialOffsetChanged();
    void isAvailableChanged();
    void channelTypeChanged();
    void virtualChannelTypeChanged();
    void calibrationCompletedAtChanged();
    void calibrationIntervalChanged();
    void calibrationIntervalActiveStatusChanged();
    void sampleIdChanged();
    void userChanged();
    void deviceNameChanged();
    void deviceSerialChanged();
    void capSerialChanged();
    void lyrSlopeChanged();
    void autoReadRequestedChanged();
    void isManualTemperatureCompChanged();
    void manualTemperatureChanged();
    void sensorValueConductanceChanged();
    // Can come without a new report, because values also stop being current merely by ageing.
    // Receivers must not take it as news of a reading.
    void valueCurrentChanged();

private:
    // Value look-up by parameter, mode and unit, with the re-ranging of the conductivity family.
    double lookupValue(const QString& parameterName, const QString& modeName, const QString& unitText);
    double conductivityModeValue(const QString& parameterName, const QString& modeName);
    // The return value tells whether the mode was found, and the results go out through the
    // pointers. That keeps a missing entry apart from a measured 0, which a bare double could not
    // do.
    bool findModeEntry(const QString& mode, double* value, QString* unitText) const;
    double reportInvalidValue() const;
    // Private, and the property has no WRITE, so QML can read the conductance but only this class
    // can change it.
    void setSensorValueConductance(double value);
    // valueCurrent now, and again once the values pass the limit.
    void refreshValueCurrent();

    // The last report is kept whole, as a protobuf message, and so are the parameters below.
    // Getters without a field of their own can draw on these two, so replacing either may change
    // several properties at once.
    MeasureInfo info;
    Parameters params;
    QString sensorParamType{""};
    QString currentMode{""};
    QString unit;
    QString autoReadEnd;
    QString rememberedQuality;
    QString resultTemperature;
    QString resultValue;
    QString autoReadStart;
    QString desired;
    QString actual;
    QString commentText;
    QString completedAt;
    QString sample;
    QString userName;
    QString device;
    QString deviceSerialNo;
    QString cap;
    bool connected = false;
    // A new adapter counts as done and not started. A check of autoReadDone alone is therefore
    // true before any auto-read has run.
    bool readDone = true;
    bool readStarted = false;
    bool visible = false;
    bool unknown = false;
    bool initializing = false;
    bool linked = false;
    bool progress = false;
    bool failed = false;
    // Calibration starts out valid, not expired and acceptable, so an adapter that has been told
    // nothing about its calibration raises no objection. Code that needs a reported calibration
    // cannot tell that from these flags alone.
    bool calValid = true;
    bool calExpired = false;
    bool calExternal = false;
    bool calAcceptable = true;
    QVector<double> buffers;
    double hmkSlope = -1;
    double hmkOffset = -1;
    // NaN marks that there is no value yet, where 0 would look like a measurement. NaN differs
    // even from itself, so a test such as conductance != value is true for NaN against NaN and
    // would signal a change each time; test with std::isnan() first.
    double conductance = std::numeric_limits<double>::quiet_NaN();
    TlEnums::SensorQualityModeType quality = TlEnums::SensorQualityModeType::UnknownMode;
    TlEnums::SensorStandardQualityType stdQuality = TlEnums::SensorStandardQualityType::UnknownQuality;
    int hmkQuality = 0;
    bool available = false;
    TlEnums::SensorChannelType virtualChannel = TlEnums::SensorChannelType::NotConnected;
    int interval = 0;
    bool intervalActive = false;
    bool onDefault = false;
    double slope = 0;
    bool autoReadRequest = false;
    bool manualTemperatureComp = false;
    // NaN until a temperature is entered, for the same reason: 0 degrees is a usable temperature.
    // Check it before calculating, since NaN carries through arithmetic into the result.
    double manualTemp = std::numeric_limits<double>::quiet_NaN();
    // 0 means the read time is unknown. It also fits the rule that a reading must be later than
    // the one last taken: with nothing taken yet lastTakenAtMs is 0, and 0 is not later than 0, so
    // an unknown time does not pass as current.
    qint64 readAtMs = 0;
    // Starts false, so values are not current before updateReadTime() has reported a connection. A
    // parameter of that method has the same name and hides this field wherever the definition
    // keeps it; write this->backendConnected there.
    bool backendConnected = false;
    bool current = false;
    // Both a member and a child of the adapter. As a child it follows the adapter through
    // moveToThread(); as a member it is destroyed before the QObject base, removing itself from
    // the child list, so it is not deleted twice. It fires only while the adapter's thread runs an
    // event loop.
    QTimer currencyTimer{this};
};

// Lets the pointer be held in a QVariant. The macro belongs at global scope, after the class is
// complete. The variant does not own the adapter or keep it alive.
Q_DECLARE_METATYPE(SensorAdapter*)
