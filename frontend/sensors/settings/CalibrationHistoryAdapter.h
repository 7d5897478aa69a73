/*
 * Holds one calibration record as a flat set of properties that QML can bind to. A mapper creates
 * meaning by setting the fields its sensor type has; the getters return what was stored and derive
 * nothing. Each writable property has a change signal, which its setter sends when the value
 * really changes. The points model stands apart: it is shared with other owners, has no signal and
 * has to be in place before QML reads it. Fields that describe the same thing, such as quality and
 * sensorQuality, are independent and are not kept in step here.
 */
#pragma once

#include "frontend/calibration/settings/CalibrationResultPoints.h"
#include "frontend/sensors/TlEnums.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

// One record of a sensor's calibration history as the calibration report reads it. Which fields
// a record fills depends on the sensor type; the others keep their initial values.
class CalibrationHistoryAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString resultTime READ resultTime WRITE setResultTime NOTIFY resultTimeChanged)
    Q_PROPERTY(QString sensorSerial READ sensorSerial WRITE setSensorSerial NOTIFY sensorSerialChanged)
    Q_PROPERTY(QString sensorModel READ sensorModel WRITE setSensorModel NOTIFY sensorModelChanged)
    Q_PROPERTY(QString sensorType READ sensorType WRITE setSensorType NOTIFY sensorTypeChanged)
    Q_PROPERTY(double slope READ slope WRITE setSlope NOTIFY slopeChanged)
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(int quality READ quality WRITE setQuality NOTIFY qualityChanged)
    Q_PROPERTY(QString resultUser READ resultUser WRITE setResultUser NOTIFY resultUserChanged)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(CalibrationResultPoints* calibPointsModel READ calibPointsModel CONSTANT)
    Q_PROPERTY(QString capNumber READ capNumber WRITE setCapNumber NOTIFY capNumberChanged)
    Q_PROPERTY(bool hmkCalibration READ hmkCalibration WRITE setHmkCalibration NOTIFY hmkCalibrationChanged)
    Q_PROPERTY(bool isDefaultCalibration READ isDefaultCalibration WRITE setIsDefaultCalibration NOTIFY
                   isDefaultCalibrationChanged)
    Q_PROPERTY(QVariant sensorQuality READ sensorQuality WRITE setSensorQuality NOTIFY sensorQualityChanged)
    Q_PROPERTY(QVariant sensorQualityHmk READ sensorQualityHmk WRITE setSensorQualityHmk NOTIFY sensorQualityHmkChanged)
    Q_PROPERTY(TlEnums::QmlPageTypeInUi qmlPage READ qmlPage WRITE setQmlPage NOTIFY qmlPageChanged)
    Q_PROPERTY(bool isHmkCalibration READ isHmkCalibration WRITE setIsHmkCalibration NOTIFY isHmkCalibrationChanged)
    Q_PROPERTY(int pHDecimalPoint READ pHDecimalPoint WRITE setPHDecimalPoint NOTIFY pHDecimalPointChanged)
    Q_PROPERTY(bool isAutoCalibration READ isAutoCalibration NOTIFY isAutoCalibrationChanged)
    Q_PROPERTY(double standard READ standard WRITE setStandard NOTIFY standardChanged)
    Q_PROPERTY(double standardTemperature READ standardTemperature WRITE setStandardTemperature NOTIFY
                   standardTemperatureChanged)
    Q_PROPERTY(double cellConstant READ cellConstant WRITE setCellConstant NOTIFY cellConstantChanged)
    Q_PROPERTY(QString sensorName READ sensorName WRITE setSensorName NOTIFY sensorNameChanged)
    Q_PROPERTY(QString standardUnit READ standardUnit WRITE setStandardUnit NOTIFY standardUnitChanged)
    Q_PROPERTY(bool isManualTemperatureComp READ isManualTemperatureComp WRITE setIsManualTemperatureComp NOTIFY
                   isManualTemperatureCompChanged FINAL)
    Q_PROPERTY(QString temperatureCompensation READ temperatureCompensation WRITE setTemperatureCompensation NOTIFY
                   temperatureCompensationChanged)
    Q_PROPERTY(QString temperatureRef READ temperatureRef WRITE setTemperatureRef NOTIFY temperatureRefChanged)
    Q_PROPERTY(int calibrationPointCount READ calibrationPointCount WRITE setCalibrationPointCount NOTIFY
                   calibrationPointCountChanged)
    Q_PROPERTY(QString standardsText READ standardsText WRITE setStandardsText NOTIFY standardsTextChanged)

public:
    // The parent is handed to QObject, which deletes the record along with it; without a parent
    // the creator has to manage its lifetime.
    explicit CalibrationHistoryAdapter(QObject* parent = nullptr);

    // Text getters return by value. QString shares its data until one side is changed, so this
    // does not copy the characters.
    QString resultTime() const { return m_resultTime; }
    void setResultTime(const QString& value);
    QString sensorSerial() const { return m_sensorSerial; }
    void setSensorSerial(const QString& value);
    QString sensorModel() const { return m_sensorModel; }
    void setSensorModel(const QString& value);
    QString sensorType() const { return m_sensorType; }
    void setSensorType(const QString& value);
    double slope() const { return m_slope; }
    void setSlope(double value);
    double offset() const { return m_offset; }
    void setOffset(double value);
    // A plain number. The BOD mapper stores 3 for a valid calibration and 0 for any other, and
    // puts the same number into sensorQuality.
    int quality() const { return m_quality; }
    void setQuality(int value);
    QString resultUser() const { return m_resultUser; }
    void setResultUser(const QString& value);
    QString comment() const { return m_comment; }
    void setComment(const QString& value);
    // Null until a model is set. The plain pointer passes on no ownership: it stays valid as long
    // as this record or another owner holds the model, so do not delete it or keep it beyond that.
    CalibrationResultPoints* calibPointsModel() const { return m_calibPointsModel.get(); }
    // Replaces the held points model; the adapter shares its ownership.
    void setCalibPointsModel(std::shared_ptr<CalibrationResultPoints> model);
    QString capNumber() const { return m_capNumber; }
    void setCapNumber(const QString& value);
    bool hmkCalibration() const { return m_hmkCalibration; }
    void setHmkCalibration(bool value);
    bool isDefaultCalibration() const { return m_isDefaultCalibration; }
    void setIsDefaultCalibration(bool value);
    // A QVariant, so the type of the value is the mapper's choice. The BOD mapper stores an int.
    QVariant sensorQuality() const { return m_sensorQuality; }
    void setSensorQuality(const QVariant& value);
    QVariant sensorQualityHmk() const { return m_sensorQualityHmk; }
    void setSensorQualityHmk(const QVariant& value);
    TlEnums::QmlPageTypeInUi qmlPage() const { return m_qmlPage; }
    void setQmlPage(TlEnums::QmlPageTypeInUi value);
    bool isHmkCalibration() const { return m_isHmkCalibration; }
    void setIsHmkCalibration(bool value);
    // The number is just kept here; no getter of this class rounds or formats with it.
    int pHDecimalPoint() const { return m_pHDecimalPoint; }
    void setPHDecimalPoint(int value);
    bool isAutoCalibration() const { return m_isAutoCalibration; }
    // For the mappers only; QML cannot write it.
    void setIsAutoCalibration(bool value);
    // Value of the standard without its unit, which is in standardUnit. For a BOD run at the zero
    // point these are 0 and "%".
    double standard() const { return m_standard; }
    void setStandard(double value);
    double standardTemperature() const { return m_standardTemperature; }
    void setStandardTemperature(double value);
    double cellConstant() const { return m_cellConstant; }
    void setCellConstant(double value);
    QString sensorName() const { return m_sensorName; }
    void setSensorName(const QString& value);
    QString standardUnit() const { return m_standardUnit; }
    void setStandardUnit(const QString& value);
    bool isManualTemperatureComp() const { return m_isManualTemperatureComp; }
    void setIsManualTemperatureComp(bool value);
    QString temperatureCompensation() const { return m_temperatureCompensation; }
    void setTemperatureCompensation(const QString& value);
    QString temperatureRef() const { return m_temperatureRef; }
    void setTemperatureRef(const QString& value);
    // Set by the mapper, not counted from calibPointsModel. The BOD mapper sets 1 without
    // supplying a model in its own function, so do not use the count as an index limit for the
    // model.
    int calibrationPointCount() const { return m_calibrationPointCount; }
    void setCalibrationPointCount(int value);
    // Ready-made display text, for example "100 %". It is not rebuilt when standard or
    // standardUnit changes, so whoever changes those has to set it too.
    QString standardsText() const { return m_standardsText; }
    void setStandardsText(const QString& value);

signals:
    // The change signals carry no value; a receiver reads the getter, which already returns the
    // new one. A new writable property needs its signal here, named in NOTIFY and passed in its
    // setter, or bindings will not follow it.
    void resultTimeChanged();
    void sensorSerialChanged();
    void sensorModelChanged();
    void sensorTypeChanged();
    void slopeChanged();
    void offsetChanged();
    void qualityChanged();
    void resultUserChanged();
    void commentChanged();
    void capNumberChanged();
    void hmkCalibrationChanged();
    void sensorQualityChanged();
    void sensorQualityHmkChanged();
    void qmlPageChanged();
    void isHmkCalibrationChanged();
    void pHDecimalPointChanged();
    void cellConstantChanged();
    void sensorNameChanged();
    void isDefaultCalibrationChanged();
    void standardChanged();
    void standardTemperatureChanged();
    void isAutoCalibrationChanged();
    void standardUnitChanged();
    void isManualTemperatureCompChanged();
    void temperatureCompensationChanged();
    void temperatureRefChanged();
    void calibrationPointCountChanged();
    void standardsTextChanged();

private:
    // Shared ownership lets the model outlive the record when someone else still holds it.
    std::shared_ptr<CalibrationResultPoints> m_calibPointsModel;
    QString m_resultTime;
    QString m_sensorSerial;
    QString m_sensorModel;
    QString m_sensorType;
    // Initial values count in the setters' comparison: setting 0 on a new record stores nothing
    // new and sends no signal.
    double m_slope = 0;
    double m_offset = 0;
    // 0 is both the initial value and the BOD mapper's number for a calibration that is not valid,
    // so it does not tell whether the field was filled.
    int m_quality = 0;
    QString m_resultUser;
    QString m_comment;
    QString m_capNumber;
    bool m_hmkCalibration = false;
    // Invalid until set, which QML sees as undefined; this differs from a stored 0.
    QVariant m_sensorQuality;
    QVariant m_sensorQualityHmk;
    // A record whose page was never set reports the calibration page, not KUndefined.
    TlEnums::QmlPageTypeInUi m_qmlPage = TlEnums::QmlPageTypeInUi::KCalibrationPage;
    bool m_isHmkCalibration = false;
    bool m_isDefaultCalibration = false;
    int m_pHDecimalPoint = 0;
    double m_cellConstant = 0;
    QString m_sensorName;
    QString m_standardUnit;
    // 0 can also be a real standard, the BOD zero point. There the point count tells them apart: 1
    // for such a run, 0 for a record without a standard.
    double m_standard = 0;
    double m_standardTemperature = 0;
    // Changed from C++ through its setter, which still signals, so QML bindings follow although
    // the property has no WRITE.
    bool m_isAutoCalibration = false;
    bool m_isManualTemperatureComp = false;
    QString m_temperatureCompensation;
    QString m_temperatureRef;
    int m_calibrationPointCount = 0;
    // Empty until set, as are the other text fields, so a report can test for an empty text to
    // find details this record does not have.
    QString m_standardsText;
};
