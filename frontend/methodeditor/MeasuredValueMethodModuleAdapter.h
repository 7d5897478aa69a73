/*
 * Holds the editable state of one measured value as a QObject whose properties QML can bind to.
 * Getters return plain members, while the setters, proto loading and backup restore are the ways
 * in that end in change signals. MeasurementMethodModuleController owns a list of these objects,
 * numbers them from 1, fills the sensor fields from the connected device and stores each one as a
 * repeated proto entry. Some properties are derived and have no public setter, so they are
 * refreshed by the private recompute methods instead.
 */
#pragma once

#include "korvane_datastructures_methodmodule_measurement_settings.pb.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace korvane::tessaro::frontend::methodeditor {

// One measured value of a method's measurement module: its channel, type and mode, how a
// reading completes, how a continuous measurement is timed, and the sensor it was set up with.
class MeasuredValueMethodModuleAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(QString sensorName READ sensorName WRITE setSensorName NOTIFY sensorNameChanged)
    Q_PROPERTY(QString measuredValueType READ measuredValueType WRITE setMeasuredValueType NOTIFY measuredValueTypeChanged)
    Q_PROPERTY(QString measurementMode READ measurementMode WRITE setMeasurementMode NOTIFY measurementModeChanged)
    Q_PROPERTY(QString measurementModeId READ measurementModeId NOTIFY measurementModeChanged)
    Q_PROPERTY(QString measurementUnit READ measurementUnit NOTIFY measurementModeChanged)
    Q_PROPERTY(QString measuringSpeed READ measuringSpeed WRITE setMeasuringSpeed NOTIFY measuringSpeedChanged)
    Q_PROPERTY(double fixedWaitingTime READ fixedWaitingTime WRITE setFixedWaitingTime NOTIFY fixedWaitingTimeChanged)
    Q_PROPERTY(double individualMinWaitingTime READ individualMinWaitingTime WRITE setIndividualMinWaitingTime NOTIFY individualMinWaitingTimeChanged)
    Q_PROPERTY(double individualMaxWaitingTime READ individualMaxWaitingTime WRITE setIndividualMaxWaitingTime NOTIFY individualMaxWaitingTimeChanged)
    Q_PROPERTY(double individualMeasuringTime READ individualMeasuringTime WRITE setIndividualMeasuringTime NOTIFY individualMeasuringTimeChanged)
    Q_PROPERTY(double individualDrift READ individualDrift WRITE setIndividualDrift NOTIFY individualDriftChanged)
    Q_PROPERTY(QString dampingLevel READ dampingLevel WRITE setDampingLevel NOTIFY dampingLevelChanged)
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY unitChanged)
    Q_PROPERTY(double totalTime READ totalTime WRITE setTotalTime NOTIFY totalTimeChanged)
    Q_PROPERTY(double measuringInterval READ measuringInterval WRITE setMeasuringInterval NOTIFY measuringIntervalChanged)
    Q_PROPERTY(int measuringPoints READ measuringPoints NOTIFY measuringPointsChanged)
    Q_PROPERTY(bool isAnalogSensor READ isAnalogSensor WRITE setIsAnalogSensor NOTIFY isAnalogSensorChanged)
    Q_PROPERTY(bool isWirelessSensor READ isWirelessSensor WRITE setIsWirelessSensor NOTIFY isWirelessSensorChanged)
    Q_PROPERTY(int productId READ productId WRITE setProductId NOTIFY productIdChanged)
    Q_PROPERTY(QString uniqueId READ uniqueId WRITE setUniqueId NOTIFY uniqueIdChanged)
    Q_PROPERTY(QString snNumber READ snNumber WRITE setSnNumber NOTIFY snNumberChanged)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(int errorCode READ errorCode WRITE setErrorCode NOTIFY errorCodeChanged)
    Q_PROPERTY(QString channelDisplayLabel READ channelDisplayLabel WRITE setChannelDisplayLabel NOTIFY channelDisplayLabelChanged)
    Q_PROPERTY(QString sensorType READ sensorType WRITE setSensorType NOTIFY sensorTypeChanged)
    Q_PROPERTY(QString selectedSensorDisplayName READ selectedSensorDisplayName NOTIFY selectedSensorDisplayNameChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)

public:
    using Message = proto::korvane::ds::tessaro::methodsetting::methodModules::MeasurementSettings_MeasuredValue;

    // The number has no default in the class, so it must be passed here. The controller passes the
    // list size plus one, so the first value is 1, and passes itself as parent, which ties the
    // object's lifetime to the controller.
    MeasuredValueMethodModuleAdapter(int valueNumber, QObject* parent = nullptr);

    // The getters return by value. QString shares its data until written, so these copies are
    // cheap even when QML reads them often.
    QString channel() const { return m_channel; }
    QString sensorName() const { return m_sensorName; }
    QString measuredValueType() const { return m_measuredValueType; }
    QString measurementMode() const { return m_measurementMode; }
    QString measuringSpeed() const { return m_measuringSpeed; }
    double fixedWaitingTime() const { return m_fixedWaitingTime; }
    double individualMinWaitingTime() const { return m_individualMinWaitingTime; }
    double individualMaxWaitingTime() const { return m_individualMaxWaitingTime; }
    double individualMeasuringTime() const { return m_individualMeasuringTime; }
    double individualDrift() const { return m_individualDrift; }
    QString dampingLevel() const { return m_dampingLevel; }
    QString unit() const { return m_unit; }
    double totalTime() const { return m_totalTime; }
    double measuringInterval() const { return m_measuringInterval; }
    int measuringPoints() const { return m_measuringPoints; }
    bool isAnalogSensor() const { return m_isAnalogSensor; }
    bool isWirelessSensor() const { return m_isWirelessSensor; }
    int productId() const { return m_productId; }
    QString uniqueId() const { return m_uniqueId; }
    QString snNumber() const { return m_snNumber; }
    QString location() const { return m_location; }
    int errorCode() const { return m_errorCode; }
    QString channelDisplayLabel() const { return m_channelDisplayLabel; }
    QString sensorType() const { return m_sensorType; }
    QString selectedSensorDisplayName() const { return m_selectedSensorDisplayName; }
    QString displayName() const { return m_displayName; }
    // This and measurementUnit have no signal of their own: both announce through
    // measurementModeChanged, so a change of the mode must emit that signal for all three
    // properties to stay in step.
    QString measurementModeId() const;
    QString measurementUnit() const;
    // A position counted from 1, not a list index. It is not a Q_PROPERTY, so no signal tells QML
    // when it changes.
    int valueNumber() const { return number; }

    void setChannel(const QString& value);
    void setSensorName(const QString& value);
    void setMeasuredValueType(const QString& value);
    // Expects the composed id from MeasurementModeEntry::id, which is "mode|unit" or the mode
    // alone, because that is the form the controller passes and the form
    // isMeasurementModeAvailable compares with.
    void setMeasurementMode(const QString& value);
    void setMeasuringSpeed(const QString& value);
    void setFixedWaitingTime(double value);
    void setIndividualMinWaitingTime(double value);
    void setIndividualMaxWaitingTime(double value);
    void setIndividualMeasuringTime(double value);
    void setIndividualDrift(double value);
    void setDampingLevel(const QString& value);
    // The time unit, with ids such as "seconds", "minutes" and "hours" from the controller's list.
    // The unit of the measured quantity is measurementUnit and travels inside the mode id.
    void setUnit(const QString& value);
    void setTotalTime(double value);
    void setMeasuringInterval(double value);
    void setIsAnalogSensor(bool value);
    void setIsWirelessSensor(bool value);
    void setProductId(int value);
    void setUniqueId(const QString& value);
    void setSnNumber(const QString& value);
    void setLocation(const QString& value);
    void setErrorCode(int value);
    void setChannelDisplayLabel(const QString& value);
    void setSensorType(const QString& value);
    // The controller calls this for the remaining values after a removal, so the numbers stay 1,
    // 2, 3 without gaps. The parameter hides the member of the same name.
    void setValueNumber(int number);
    // The matching property has no WRITE and this method is neither a slot nor invokable, so only
    // C++ can set the name, while QML just reads it.
    void setSelectedSensorDisplayName(const QString& value);

    // Call this before editing starts, because restoreValues compares with what was stored here.
    Q_INVOKABLE void backupValues();
    // Back to the backup (all signals fire) when the values differ from it.
    Q_INVOKABLE void restoreValues();

    // Writes into a message the caller owns. The controller passes a newly added repeated entry,
    // so each value fills its own.
    void toProto(Message* message) const;
    // Loads without the setters' side effects, then emits every signal.
    void fromProto(const Message& message);
    // Lets the controller announce a loaded value again once it is connected and in the list,
    // since the signals from fromProto fire before anyone listens.
    void emitAllChanged();

signals:
    // The controller connects this one twice: to configurationChanged like the other settings, and
    // to allValuesConfiguredChanged, because the channel alone decides whether a value counts as
    // configured.
    void channelChanged();
    void sensorNameChanged();
    void measuredValueTypeChanged();
    void measurementModeChanged();
    void measuringSpeedChanged();
    void fixedWaitingTimeChanged();
    void individualMinWaitingTimeChanged();
    void individualMaxWaitingTimeChanged();
    void individualMeasuringTimeChanged();
    void individualDriftChanged();
    void dampingLevelChanged();
    void unitChanged();
    void totalTimeChanged();
    void measuringIntervalChanged();
    // From this signal to the end of the list the controller connects nothing to
    // configurationChanged. These cover derived values and details of the sensor rather than
    // settings the user chooses.
    void measuringPointsChanged();
    void isAnalogSensorChanged();
    void isWirelessSensorChanged();
    void productIdChanged();
    void uniqueIdChanged();
    void snNumberChanged();
    void locationChanged();
    void errorCodeChanged();
    void channelDisplayLabelChanged();
    void sensorTypeChanged();
    void selectedSensorDisplayNameChanged();
    void displayNameChanged();

private:
    void recomputeDisplayName();
    void recomputeMeasuringPoints();
    void applySpeedPreset(const QString& speed);

    int number;
    // A new value starts on a channel instead of an empty text, which the controller would count
    // as not configured.
    QString m_channel = QStringLiteral("CHANNEL_1_VEX");
    // For a connected sensor the controller writes the sensor type here too, so this and
    // m_sensorType then hold the same text.
    QString m_sensorName;
    QString m_measuredValueType = QStringLiteral("pH");
    // A composed mode id without a bar, the form used when the unit is empty or repeats the mode's
    // name.
    QString m_measurementMode = QStringLiteral("pH");
    QString m_measuringSpeed = QStringLiteral("normal");
    double m_fixedWaitingTime = 5.0;
    double m_individualMinWaitingTime = 10.0;
    double m_individualMaxWaitingTime = 2.0;
    double m_individualMeasuringTime = 2.0;
    double m_individualDrift = 30.0;
    QString m_dampingLevel = QStringLiteral("none");
    QString m_unit = QStringLiteral("seconds");
    double m_totalTime = 10.0;
    double m_measuringInterval = 2.0;
    // Read-only for QML, which can change the total time and the interval but not this count.
    int m_measuringPoints = 0;
    bool m_isAnalogSensor = false;
    bool m_isWirelessSensor = false;
    // Zero also serves as the reset value when the chosen channel has no sensor.
    int m_productId = 0;
    QString m_uniqueId;
    // Tells the controller whether the same sensor is still selected. If the number is unchanged,
    // the measurement mode already chosen is kept.
    QString m_snNumber;
    QString m_location;
    int m_errorCode = 0;
    // Stored with the channel so that the controller can hand both to the channel registry when it
    // rebuilds the channel list.
    QString m_channelDisplayLabel;
    QString m_sensorType;
    QString m_selectedSensorDisplayName;
    // The text shown for this value in the module's summary and in its configuration map.
    QString m_displayName;
    QByteArray backup;
};

}  // namespace korvane::tessaro::frontend::methodeditor
