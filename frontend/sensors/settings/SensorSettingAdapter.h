/*
 * Declares the property object that a settings page binds to, with a getter, a setter and a change
 * signal for each value. Most getters return the member directly, while those defined in the
 * source file combine the member with the calibration flag, the sensor type or the number of
 * calibration results. What is read can therefore differ from what was written, and code that
 * needs the raw number cannot get it back through those getters. Setters do not check values
 * against each other, so keeping related values consistent, such as the cell constant and its
 * limits, is up to the caller.
 */
#pragma once

#include <QObject>
#include <QString>

// One sensor's persisted settings with a summary of its latest calibration, as the settings pages
// show and edit them. Every property is a plain stored value; six READ accessors derive what the
// screen shows (decimal places, quality, slope, zero point, calibration temperature, salinity).
class SensorSettingAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString isOndefault READ isOndefault WRITE setIsOndefault NOTIFY isOndefaultChanged FINAL)
    Q_PROPERTY(QString isOndefaultCalibration READ isOndefaultCalibration WRITE setIsOndefaultCalibration NOTIFY
                   isOndefaultCalibrationChanged FINAL)
    Q_PROPERTY(QString sensorName READ sensorName WRITE setSensorName NOTIFY sensorNameChanged FINAL)
    Q_PROPERTY(
        QString measurementMode READ measurementMode WRITE setMeasurementMode NOTIFY measurementModeChanged FINAL)
    Q_PROPERTY(
        QString softwareVersion READ softwareVersion WRITE setSoftwareVersion NOTIFY softwareVersionChanged FINAL)
    Q_PROPERTY(QString capNumber READ capNumber WRITE setCapNumber NOTIFY capNumberChanged FINAL)
    Q_PROPERTY(QString capName READ capName WRITE setCapName NOTIFY capNameChanged FINAL)
    Q_PROPERTY(QString capCoeffs READ capCoeffs WRITE setCapCoeffs NOTIFY capCoeffsChanged FINAL)
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid NOTIFY uuidChanged FINAL)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged FINAL)
    Q_PROPERTY(QString etype READ etype WRITE setEtype NOTIFY etypeChanged FINAL)
    Q_PROPERTY(QString sensorModel READ sensorModel WRITE setSensorModel NOTIFY sensorModelChanged FINAL)
    Q_PROPERTY(QString serialNumber READ serialNumber WRITE setSerialNumber NOTIFY serialNumberChanged FINAL)
    Q_PROPERTY(QString calibrationDevice READ calibrationDevice WRITE setCalibrationDevice NOTIFY
                   calibrationDeviceChanged FINAL)
    Q_PROPERTY(QString calibrationDeviceName READ calibrationDeviceName WRITE setCalibrationDeviceName NOTIFY
                   calibrationDeviceNameChanged FINAL)
    Q_PROPERTY(QString calibrationInformation READ calibrationInformation WRITE setCalibrationInformation NOTIFY
                   calibrationInformationChanged FINAL)
    Q_PROPERTY(QString hMK READ hMK WRITE setHMK NOTIFY hMKChanged FINAL)
    Q_PROPERTY(
        QString lastCalibration READ lastCalibration WRITE setLastCalibration NOTIFY lastCalibrationChanged FINAL)
    Q_PROPERTY(QString sensorQuality READ sensorQuality WRITE setSensorQuality NOTIFY sensorQualityChanged FINAL)
    Q_PROPERTY(QString user READ user WRITE setUser NOTIFY userChanged FINAL)
    Q_PROPERTY(double slope READ slope WRITE setSlope NOTIFY slopeChanged FINAL)
    Q_PROPERTY(double zeroPoint READ zeroPoint WRITE setZeroPoint NOTIFY zeroPointChanged FINAL)
    Q_PROPERTY(double calibrationTemperatur READ calibrationTemperatur WRITE setCalibrationTemperatur NOTIFY
                   calibrationTemperaturChanged FINAL)
    Q_PROPERTY(double cellConstant READ cellConstant WRITE setCellConstant NOTIFY cellConstantChanged FINAL)
    Q_PROPERTY(QString refTemperature READ refTemperature WRITE setRefTemperature NOTIFY refTemperatureChanged FINAL)
    Q_PROPERTY(QString temperaturCompensation READ temperaturCompensation WRITE setTemperaturCompensation NOTIFY
                   temperaturCompensationChanged FINAL)
    Q_PROPERTY(double tDSFactor READ tDSFactor WRITE setTDSFactor NOTIFY tDSFactorChanged FINAL)
    Q_PROPERTY(double compensationFactorPk READ compensationFactorPk WRITE setCompensationFactorPk NOTIFY
                   compensationFactorPkChanged FINAL)
    Q_PROPERTY(bool manuallySetCellConstant READ manuallySetCellConstant WRITE setManuallySetCellConstant NOTIFY
                   manuallySetCellConstantChanged FINAL)
    Q_PROPERTY(double minCellConstant READ minCellConstant WRITE setMinCellConstant NOTIFY minCellConstantChanged FINAL)
    Q_PROPERTY(double maxCellConstant READ maxCellConstant WRITE setMaxCellConstant NOTIFY maxCellConstantChanged FINAL)
    Q_PROPERTY(bool autoCalibSupported READ autoCalibSupported WRITE setAutoCalibSupported NOTIFY
                   autoCalibSupportedChanged FINAL)
    Q_PROPERTY(double defaultCellConstant READ defaultCellConstant WRITE setDefaultCellConstant NOTIFY
                   defaultCellConstantChanged FINAL)
    Q_PROPERTY(
        QString salinityManValue READ salinityManValue WRITE setSalinityManValue NOTIFY salinityManValueChanged FINAL)
    Q_PROPERTY(QString salinityAutoSensor READ salinityAutoSensor WRITE setSalinityAutoSensor NOTIFY
                   salinityAutoSensorChanged FINAL)
    Q_PROPERTY(QString salinityAutoSensorName READ salinityAutoSensorName WRITE setSalinityAutoSensorName NOTIFY
                   salinityAutoSensorNameChanged FINAL)
    Q_PROPERTY(bool salinityAdjust READ salinityAdjust WRITE setSalinityAdjust NOTIFY salinityAdjustChanged FINAL)
    Q_PROPERTY(QString salinityAdjustState READ salinityAdjustState WRITE setSalinityAdjustState NOTIFY
                   salinityAdjustStateChanged FINAL)
    Q_PROPERTY(QString responseTime READ responseTime WRITE setResponseTime NOTIFY responseTimeChanged FINAL)
    Q_PROPERTY(int decimalPlaces READ decimalPlaces WRITE setDecimalPlaces NOTIFY decimalPlacesChanged FINAL)
    Q_PROPERTY(int calibrationInterval READ calibrationInterval WRITE setCalibrationInterval NOTIFY
                   calibrationIntervalChanged FINAL)
    Q_PROPERTY(bool calibrationIntervalActiveStatus READ calibrationIntervalActiveStatus WRITE
                   setCalibrationIntervalActiveStatus NOTIFY calibrationIntervalActiveStatusChanged FINAL)
    Q_PROPERTY(int calibrationresultmeasurementSize READ calibrationresultmeasurementSize WRITE
                   setCalibrationresultmeasurementSize NOTIFY calibrationresultmeasurementSizeChanged FINAL)

public:
    // With a parent given, Qt's object tree deletes the adapter together with that parent.
    explicit SensorSettingAdapter(QObject* parent = nullptr);

    // Kept as text, not as a bool. None of the derived getters uses it; they follow
    // isOndefaultCalibration.
    QString isOndefault() const { return m_isOndefault; }
    void setIsOndefault(const QString& value);
    // Returns the raw text, which may be something other than "true" or "false", for instance
    // empty before the first write.
    QString isOndefaultCalibration() const { return m_isOndefaultCalibration; }
    void setIsOndefaultCalibration(const QString& value);
    QString sensorName() const { return m_sensorName; }
    void setSensorName(const QString& value);
    QString measurementMode() const { return m_measurementMode; }
    void setMeasurementMode(const QString& value);
    QString softwareVersion() const { return m_softwareVersion; }
    void setSoftwareVersion(const QString& value);
    QString capNumber() const { return m_capNumber; }
    void setCapNumber(const QString& value);
    QString capName() const { return m_capName; }
    void setCapName(const QString& value);
    QString capCoeffs() const { return m_capCoeffs; }
    void setCapCoeffs(const QString& value);
    QString uuid() const { return m_uuid; }
    void setUuid(const QString& value);
    // Compared with the TlVar sensor type constants in slope(), so it has to hold exactly one of
    // those texts for its fallback slope to be found.
    QString type() const { return m_type; }
    void setType(const QString& value);
    QString etype() const { return m_etype; }
    void setEtype(const QString& value);
    QString sensorModel() const { return m_sensorModel; }
    void setSensorModel(const QString& value);
    QString serialNumber() const { return m_serialNumber; }
    void setSerialNumber(const QString& value);
    QString calibrationDevice() const { return m_calibrationDevice; }
    void setCalibrationDevice(const QString& value);
    QString calibrationDeviceName() const { return m_calibrationDeviceName; }
    void setCalibrationDeviceName(const QString& value);
    QString calibrationInformation() const { return m_calibrationInformation; }
    void setCalibrationInformation(const QString& value);
    QString hMK() const { return m_hMK; }
    void setHMK(const QString& value);
    // Returned as stored even while the default calibration applies, unlike sensorQuality() and
    // slope().
    QString lastCalibration() const { return m_lastCalibration; }
    void setLastCalibration(const QString& value);
    // Empty unless the latest calibration is a real one, whatever was passed to
    // setSensorQuality().
    QString sensorQuality() const;
    void setSensorQuality(const QString& value);
    // Empty until the first setUser() call; after that never empty, because the setter stores "-"
    // for an empty name.
    QString user() const { return m_user; }
    void setUser(const QString& value);
    // The stored slope to 2 decimals after a real calibration, else a fixed value chosen by
    // type(). Writing the result back with setSlope() would replace the stored slope with the
    // rounded or fallback one.
    double slope() const;
    void setSlope(double value);
    // Follows calibrationresultmeasurementSize, not the calibration flag: a stored value is shown
    // even while the default calibration applies.
    double zeroPoint() const;
    void setZeroPoint(double value);
    // Rounded under the same condition as zeroPoint(), so the two point values always appear with
    // matching precision rules.
    double calibrationTemperatur() const;
    void setCalibrationTemperatur(double value);
    double cellConstant() const { return m_cellConstant; }
    // Accepts any number; the value is not held within minCellConstant and maxCellConstant.
    void setCellConstant(double value);
    QString refTemperature() const { return m_refTemperature; }
    void setRefTemperature(const QString& value);
    QString temperaturCompensation() const { return m_temperaturCompensation; }
    void setTemperaturCompensation(const QString& value);
    double tDSFactor() const { return m_tDSFactor; }
    void setTDSFactor(double value);
    double compensationFactorPk() const { return m_compensationFactorPk; }
    void setCompensationFactorPk(double value);
    // Only records the choice. Setting it neither changes cellConstant nor brings back
    // defaultCellConstant.
    bool manuallySetCellConstant() const { return m_manuallySetCellConstant; }
    void setManuallySetCellConstant(bool value);
    double minCellConstant() const { return m_minCellConstant; }
    void setMinCellConstant(double value);
    double maxCellConstant() const { return m_maxCellConstant; }
    void setMaxCellConstant(double value);
    bool autoCalibSupported() const { return m_autoCalibSupported; }
    void setAutoCalibSupported(bool value);
    double defaultCellConstant() const { return m_defaultCellConstant; }
    void setDefaultCellConstant(double value);
    // The property is text on both sides but a double in between, so the text read back can differ
    // from the text written. The getter formats the number with one decimal, and input that cannot
    // be parsed reads back as zero.
    QString salinityManValue() const;
    void setSalinityManValue(const QString& value);
    QString salinityAutoSensor() const { return m_salinityAutoSensor; }
    void setSalinityAutoSensor(const QString& value);
    QString salinityAutoSensorName() const { return m_salinityAutoSensorName; }
    void setSalinityAutoSensorName(const QString& value);
    // The switch and the text of salinityAdjustState() are stored separately, and neither is
    // derived from the other.
    bool salinityAdjust() const { return m_salinityAdjust; }
    void setSalinityAdjust(bool value);
    // Starts as a text in the interface's language, so it should not be compared with fixed
    // identifiers such as "OFF" before a caller has set it.
    QString salinityAdjustState() const { return m_salinityAdjustState; }
    void setSalinityAdjustState(const QString& value);
    QString responseTime() const { return m_responseTime; }
    void setResponseTime(const QString& value);
    // Never returns 0, since a stored 0 reads as 1. A caller cannot tell from the result whether 0
    // or 1 was written.
    int decimalPlaces() const;
    void setDecimalPlaces(int value);
    // Returned whether or not calibrationIntervalActiveStatus is set, so a reader has to check
    // that flag itself.
    int calibrationInterval() const { return m_calibrationInterval; }
    void setCalibrationInterval(int value);
    bool calibrationIntervalActiveStatus() const { return m_calibrationIntervalActiveStatus; }
    void setCalibrationIntervalActiveStatus(bool value);
    // The count as given by the caller; the adapter holds no list of results to check it against.
    int calibrationresultmeasurementSize() const { return m_calibrationresultmeasurementSize; }
    void setCalibrationresultmeasurementSize(int value);

signals:
    // Each signal is emitted by the setter of its property, after the value is stored and even
    // when it is unchanged. None carries the value, so a receiver reads it through the getter.
    // Construction emits nothing, so a receiver has to fetch the initial values itself.
    void isOndefaultChanged();
    void sensorNameChanged();
    void isOndefaultCalibrationChanged();
    void measurementModeChanged();
    void softwareVersionChanged();
    void capNumberChanged();
    void capNameChanged();
    void capCoeffsChanged();
    void uuidChanged();
    void typeChanged();
    void etypeChanged();
    void sensorModelChanged();
    void serialNumberChanged();
    void calibrationDeviceChanged();
    void calibrationDeviceNameChanged();
    void calibrationInformationChanged();
    void hMKChanged();
    void lastCalibrationChanged();
    void sensorQualityChanged();
    void userChanged();
    void slopeChanged();
    void zeroPointChanged();
    void calibrationTemperaturChanged();
    void cellConstantChanged();
    void refTemperatureChanged();
    void temperaturCompensationChanged();
    void tDSFactorChanged();
    void compensationFactorPkChanged();
    void manuallySetCellConstantChanged();
    void minCellConstantChanged();
    void maxCellConstantChanged();
    void autoCalibSupportedChanged();
    void defaultCellConstantChanged();
    void decimalPlacesChanged();
    void calibrationIntervalChanged();
    void calibrationIntervalActiveStatusChanged();
    void calibrationresultmeasurementSizeChanged();
    void salinityManValueChanged();
    void salinityAutoSensorChanged();
    void salinityAutoSensorNameChanged();
    void salinityAdjustChanged();
    void salinityAdjustStateChanged();
    void responseTimeChanged();

private:
    // The last calibration is a real one: isOndefaultCalibration is exactly "false".
    bool onRealCalibration() const;
    // A point value as shown: unrounded without calibration points, else to 1 decimal.
    double pointValue(double stored) const;

    QString m_isOndefault;
    // Empty at first, which counts as the default calibration, so a new adapter shows the fallback
    // slope and no quality.
    QString m_isOndefaultCalibration;
    QString m_sensorName;
    QString m_measurementMode;
    QString m_softwareVersion;
    QString m_uuid;
    // Chooses the fallback slope while there is no real calibration.
    QString m_type;
    QString m_etype;
    QString m_sensorModel;
    QString m_serialNumber;
    QString m_calibrationDevice;
    QString m_calibrationDeviceName;
    QString m_calibrationInformation;
    QString m_hMK;
    QString m_capNumber;
    QString m_capName;
    QString m_capCoeffs;
    QString m_lastCalibration;
    // Kept while hidden, so switching the flag to "false" brings it back without another write.
    QString m_sensorQuality;
    QString m_user;
    // Becomes visible only after a real calibration is flagged. Until then slope() returns a
    // fallback by type, so a new adapter whose type is neither of the two special ones reads 0 and
    // not -59.2.
    double m_slope = -59.2;
    // Holds the unrounded value; zeroPoint() rounds a copy when there are calibration results.
    double m_zeroPoint = 0;
    double m_calibrationTemperatur = 0;
    double m_cellConstant = 0;
    QString m_refTemperature;
    QString m_temperaturCompensation;
    double m_tDSFactor = 0;
    double m_compensationFactorPk = 0;
    bool m_manuallySetCellConstant = false;
    // The three starting values fit together: 0.475 is the midpoint of 0.45 and 0.5. Nothing keeps
    // that relation once a setter has changed one of them.
    double m_minCellConstant = 0.45;
    double m_maxCellConstant = 0.5;
    bool m_autoCalibSupported = false;
    double m_defaultCellConstant = 0.475;
    // 0 is a valid stored state that decimalPlaces() turns into 1.
    int m_decimalPlaces = 0;
    int m_calibrationInterval = 0;
    bool m_calibrationIntervalActiveStatus = false;
    // Starting at 0 means point values are shown unrounded until a count is set.
    int m_calibrationresultmeasurementSize = 0;
    bool m_salinityAdjust = false;
    // Has no initial value here because the constructor fills it with a translated text.
    QString m_salinityAdjustState;
    // A number and not text, so that input is checked once on writing and formatted the same way
    // on each read.
    double m_salinityManValue = 0;
    QString m_salinityAutoSensor;
    QString m_salinityAutoSensorName;
    // Text, although it starts with digits; the setter stores any string without parsing it.
    QString m_responseTime = QStringLiteral("30");
};
