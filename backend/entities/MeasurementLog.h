#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QUuid>
#include <memory>
#include <string>
#include <vector>

#include "orm/ClassDef.h"
#include "orm/KeyedCollection.h"

class MeasurementLogRecord;
class MeasurementLogSession;

// A measurement-log session: its method, creator, data (JSON) and status.
class MeasurementLogSession {
public:
    struct MeasurementLogSession_impl;
    MeasurementLogSession();
    explicit MeasurementLogSession(const QUuid& id);
    MeasurementLogSession(const MeasurementLogSession& other);
    MeasurementLogSession(MeasurementLogSession&& other) noexcept;
    MeasurementLogSession& operator=(const MeasurementLogSession& other);
    MeasurementLogSession& operator=(MeasurementLogSession&& other) noexcept;
    virtual ~MeasurementLogSession();

    QUuid getMeasurementLogSession_id() const;
    QUuid getmethod_setting_id() const;
    std::string getcreated_at_ts() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getsession_data() const;
    std::string getstatus() const;
    void setMeasurementLogSession_id(const QUuid& value);
    void setmethod_setting_id(const QUuid& value);
    void setcreated_at_ts(const std::string& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setsession_data(const std::string& value);
    void setstatus(const std::string& value);

    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>> getlist_of_MeasurementLogRecord() const;
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>>& list_of_MeasurementLogRecord();
    const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>>& list_of_MeasurementLogRecord() const;
    void setlist_of_MeasurementLogRecord(const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{MeasurementLogSession_id} | list_of_MeasurementLogRecord"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>> getlist_of_MeasurementLogRecord(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>>& list_of_MeasurementLogRecord(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<MeasurementLogSession_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MeasurementLogSession>& d);

// One set of values appended to a measurement-log session.
class MeasurementLogRecord {
public:
    struct MeasurementLogRecord_impl;
    MeasurementLogRecord();
    explicit MeasurementLogRecord(const QUuid& id);
    MeasurementLogRecord(const MeasurementLogRecord& other);
    MeasurementLogRecord(MeasurementLogRecord&& other) noexcept;
    MeasurementLogRecord& operator=(const MeasurementLogRecord& other);
    MeasurementLogRecord& operator=(MeasurementLogRecord&& other) noexcept;
    virtual ~MeasurementLogRecord();

    QUuid getMeasurementLogRecord_id() const;
    std::string getedited_at_ts() const;
    std::string getrecord_data() const;
    void setMeasurementLogRecord_id(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setrecord_data(const std::string& value);

    std::shared_ptr<MeasurementLogSession> getMeasurementLogSession_id() const;
    void setMeasurementLogSession_id(const std::shared_ptr<MeasurementLogSession>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{MeasurementLogRecord_id} | MeasurementLogSession_id".
    std::shared_ptr<MeasurementLogSession> getMeasurementLogSession_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<MeasurementLogRecord_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MeasurementLogRecord>& d);
