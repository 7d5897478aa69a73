#pragma once

#include "korvane_datastructures_common.pb.h"

#include <QMetaType>
#include <QObject>
#include <QString>

Q_DECLARE_METATYPE(proto::korvane::ds::common::GenericRequest)

// One row of the results history: the stored record (a packed measurement result or calibration
// result) and the texts the list shows for it.
class ResultsAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString date READ date CONSTANT)
    Q_PROPERTY(QString user READ user CONSTANT)
    Q_PROPERTY(QString methodName READ methodName CONSTANT)
    Q_PROPERTY(QString sampleId READ sampleId CONSTANT)
    Q_PROPERTY(bool isCal READ isCal WRITE setIsCal NOTIFY isCalChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(proto::korvane::ds::common::GenericRequest result READ result CONSTANT)
    Q_PROPERTY(QString sensorSerialNo READ sensorSerialNo CONSTANT)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    // A logger run stored as incomplete: its log was cut.
    Q_PROPERTY(bool logCut READ logCut CONSTANT)

public:
    using GenericRequest = proto::korvane::ds::common::GenericRequest;

    explicit ResultsAdapter(QObject* parent = nullptr);

    QString date() const { return m_date; }
    QString user() const { return m_user; }
    QString methodName() const { return m_methodName; }
    QString sampleId() const { return m_sampleId; }
    bool isCal() const { return m_isCal; }
    bool isSelected() const { return m_isSelected; }
    GenericRequest result() const { return m_result; }
    // The stored record without a copy.
    const GenericRequest& record() const { return m_result; }
    QString sensorSerialNo() const { return m_sensorSerialNo; }
    QString comment() const { return m_comment; }
    bool logCut() const { return m_logCut; }

    void setIsCal(bool value);
    void setIsSelected(bool value);
    void setComment(const QString& value);

    // Filled once by the page load; the sample identifier also by an edit written back.
    void setDate(const QString& value) { m_date = value; }
    void setUser(const QString& value) { m_user = value; }
    void setMethodName(const QString& value) { m_methodName = value; }
    void setSampleId(const QString& value) { m_sampleId = value; }
    void setSensorSerialNo(const QString& value) { m_sensorSerialNo = value; }
    void setResult(const GenericRequest& value) { m_result = value; }
    void setLogCut(bool value) { m_logCut = value; }

signals:
    void isCalChanged();
    void isSelectedChanged();
    void commentChanged();

private:
    GenericRequest m_result;
    bool m_logCut = false;
    QString m_date, m_user, m_methodName, m_sampleId;
    bool m_isSelected = false;
    bool m_isCal = false;
    QString m_sensorSerialNo, m_comment;
};
