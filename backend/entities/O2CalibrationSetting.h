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

class O2CalibrationSetting;
class O2CalibrationSetting_version;

// The oxygen calibration setting item and the version in force.
class O2CalibrationSetting {
public:
    struct O2CalibrationSetting_impl;
    O2CalibrationSetting();
    explicit O2CalibrationSetting(const QUuid& id);
    O2CalibrationSetting(const O2CalibrationSetting& other);
    O2CalibrationSetting(O2CalibrationSetting&& other) noexcept;
    O2CalibrationSetting& operator=(const O2CalibrationSetting& other);
    O2CalibrationSetting& operator=(O2CalibrationSetting&& other) noexcept;
    virtual ~O2CalibrationSetting();

    QUuid getO2CalibrationSetting_id() const;
    QUuid getcurrent_version_id() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getcreated_at_ts() const;
    bool getpredefined() const;
    void setO2CalibrationSetting_id(const QUuid& value);
    void setcurrent_version_id(const QUuid& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setcreated_at_ts(const std::string& value);
    void setpredefined(const bool& value);

    std::vector<std::shared_ptr<O2CalibrationSetting_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<O2CalibrationSetting_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<O2CalibrationSetting_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<O2CalibrationSetting_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{O2CalibrationSetting_id} | relationship_with_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<O2CalibrationSetting_version>> getrelationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<O2CalibrationSetting_version>>& relationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<O2CalibrationSetting_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<O2CalibrationSetting>& d);

// One version of the oxygen calibration setting.
class O2CalibrationSetting_version {
public:
    struct O2CalibrationSetting_version_impl;
    O2CalibrationSetting_version();
    explicit O2CalibrationSetting_version(const QUuid& id);
    O2CalibrationSetting_version(const O2CalibrationSetting_version& other);
    O2CalibrationSetting_version(O2CalibrationSetting_version&& other) noexcept;
    O2CalibrationSetting_version& operator=(const O2CalibrationSetting_version& other);
    O2CalibrationSetting_version& operator=(O2CalibrationSetting_version&& other) noexcept;
    virtual ~O2CalibrationSetting_version();

    QUuid getO2CalibrationSetting_version_id() const;
    std::string getversion() const;
    QUuid getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    bool getlyr_check() const;
    std::string getcalib_procedure() const;
    double getreference_value() const;
    bool getzero_cal() const;
    void setO2CalibrationSetting_version_id(const QUuid& value);
    void setversion(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setlyr_check(const bool& value);
    void setcalib_procedure(const std::string& value);
    void setreference_value(const double& value);
    void setzero_cal(const bool& value);

    std::shared_ptr<O2CalibrationSetting> getO2CalibrationSetting_id() const;
    void setO2CalibrationSetting_id(const std::shared_ptr<O2CalibrationSetting>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{O2CalibrationSetting_version_id} | O2CalibrationSetting_id".
    std::shared_ptr<O2CalibrationSetting> getO2CalibrationSetting_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<O2CalibrationSetting_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<O2CalibrationSetting_version>& d);
// The version table as it was before zero_cal existed: used only to insert the predefined
// default setting while a database is built, before that column is added.
struct O2CalibrationSetting_version_v1 {
    QUuid O2CalibrationSetting_version_id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    bool lyr_check = false;
    std::string calib_procedure;
    double reference_value = 0.0;
    QUuid O2CalibrationSetting_id;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<O2CalibrationSetting_version_v1>& d);
