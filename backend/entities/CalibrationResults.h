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

class CalibrationResults;
class CalibrationResults_version;
class Known_devices;

// A stored calibration result: what was calibrated, on which device, and the version in force.
class CalibrationResults {
public:
    struct CalibrationResults_impl;
    CalibrationResults();
    explicit CalibrationResults(const QUuid& id);
    CalibrationResults(const CalibrationResults& other);
    CalibrationResults(CalibrationResults&& other) noexcept;
    CalibrationResults& operator=(const CalibrationResults& other);
    CalibrationResults& operator=(CalibrationResults&& other) noexcept;
    virtual ~CalibrationResults();

    QUuid getid() const;
    QUuid getcurrent_version_id() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getcreated_at_ts() const;
    std::string gettype() const;
    std::string getsensor_internal_calibration_id() const;
    void setid(const QUuid& value);
    void setcurrent_version_id(const QUuid& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setcreated_at_ts(const std::string& value);
    void settype(const std::string& value);
    void setsensor_internal_calibration_id(const std::string& value);

    std::vector<std::shared_ptr<CalibrationResults_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<CalibrationResults_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<CalibrationResults_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<CalibrationResults_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{id} | relationship_with_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<CalibrationResults_version>> getrelationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<CalibrationResults_version>>& relationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

    std::shared_ptr<Known_devices> getrelationship_with_known_device() const;
    void setrelationship_with_known_device(const std::shared_ptr<Known_devices>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{id} | relationship_with_known_device".
    std::shared_ptr<Known_devices> getrelationship_with_known_device(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<CalibrationResults_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<CalibrationResults>& d);

// One version of a calibration result: the result (JSON) and what it was made with.
class CalibrationResults_version {
public:
    struct CalibrationResults_version_impl;
    CalibrationResults_version();
    explicit CalibrationResults_version(const QUuid& id);
    CalibrationResults_version(const CalibrationResults_version& other);
    CalibrationResults_version(CalibrationResults_version&& other) noexcept;
    CalibrationResults_version& operator=(const CalibrationResults_version& other);
    CalibrationResults_version& operator=(CalibrationResults_version&& other) noexcept;
    virtual ~CalibrationResults_version();

    QUuid getid() const;
    std::string getversion() const;
    QUuid getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    std::string getresults_value() const;
    QUuid getcalib_setting_version_id() const;
    std::string getusername() const;
    std::string getmethod_name() const;
    std::string getsample_id() const;
    void setid(const QUuid& value);
    void setversion(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setresults_value(const std::string& value);
    void setcalib_setting_version_id(const QUuid& value);
    void setusername(const std::string& value);
    void setmethod_name(const std::string& value);
    void setsample_id(const std::string& value);

    std::shared_ptr<CalibrationResults> getItem_id() const;
    void setItem_id(const std::shared_ptr<CalibrationResults>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{id} | Item_id".
    std::shared_ptr<CalibrationResults> getItem_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<CalibrationResults_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<CalibrationResults_version>& d);
