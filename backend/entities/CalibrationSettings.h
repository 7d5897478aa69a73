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

class ConductivityCalibrationSetting;
class ConductivityCalibrationSetting_version;
class PhBufferset_version;
class PhCalibrationSetting;
class PhCalibrationSetting_version;
class TurbidityCalibrationSetting;
class TurbidityCalibrationSetting_version;

// A pH calibration setting item and the version in force.
class PhCalibrationSetting {
public:
    struct PhCalibrationSetting_impl;
    PhCalibrationSetting();
    explicit PhCalibrationSetting(const QUuid& id);
    PhCalibrationSetting(const PhCalibrationSetting& other);
    PhCalibrationSetting(PhCalibrationSetting&& other) noexcept;
    PhCalibrationSetting& operator=(const PhCalibrationSetting& other);
    PhCalibrationSetting& operator=(PhCalibrationSetting&& other) noexcept;
    virtual ~PhCalibrationSetting();

    QUuid getPhCalibrationSetting_id() const;
    QUuid getcurrent_version_id() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getcreated_at_ts() const;
    bool getpredefined() const;
    void setPhCalibrationSetting_id(const QUuid& value);
    void setcurrent_version_id(const QUuid& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setcreated_at_ts(const std::string& value);
    void setpredefined(const bool& value);

    std::vector<std::shared_ptr<PhCalibrationSetting_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<PhCalibrationSetting_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<PhCalibrationSetting_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<PhCalibrationSetting_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{PhCalibrationSetting_id} | relationship_with_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<PhCalibrationSetting_version>> getrelationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<PhCalibrationSetting_version>>& relationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<PhCalibrationSetting_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhCalibrationSetting>& d);

// One version of a pH calibration setting, linked to the buffer-set version it works through.
class PhCalibrationSetting_version {
public:
    struct PhCalibrationSetting_version_impl;
    PhCalibrationSetting_version();
    explicit PhCalibrationSetting_version(const QUuid& id);
    PhCalibrationSetting_version(const PhCalibrationSetting_version& other);
    PhCalibrationSetting_version(PhCalibrationSetting_version&& other) noexcept;
    PhCalibrationSetting_version& operator=(const PhCalibrationSetting_version& other);
    PhCalibrationSetting_version& operator=(PhCalibrationSetting_version&& other) noexcept;
    virtual ~PhCalibrationSetting_version();

    QUuid getPhCalibrationSetting_version_id() const;
    std::string getversion() const;
    QUuid getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    bool getauto_cal() const;
    bool gethmk() const;
    std::string getcalibration_type() const;
    std::string getname() const;
    void setPhCalibrationSetting_version_id(const QUuid& value);
    void setversion(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setauto_cal(const bool& value);
    void sethmk(const bool& value);
    void setcalibration_type(const std::string& value);
    void setname(const std::string& value);

    std::shared_ptr<PhCalibrationSetting> getPhCalibrationSetting_id() const;
    void setPhCalibrationSetting_id(const std::shared_ptr<PhCalibrationSetting>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{PhCalibrationSetting_version_id} | PhCalibrationSetting_id".
    std::shared_ptr<PhCalibrationSetting> getPhCalibrationSetting_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

    std::shared_ptr<PhBufferset_version> getrelationship_with_bufferset() const;
    void setrelationship_with_bufferset(const std::shared_ptr<PhBufferset_version>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{PhCalibrationSetting_version_id} | relationship_with_bufferset".
    std::shared_ptr<PhBufferset_version> getrelationship_with_bufferset(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<PhCalibrationSetting_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhCalibrationSetting_version>& d);

// A conductivity calibration setting item and the version in force.
class ConductivityCalibrationSetting {
public:
    struct ConductivityCalibrationSetting_impl;
    ConductivityCalibrationSetting();
    explicit ConductivityCalibrationSetting(const QUuid& id);
    ConductivityCalibrationSetting(const ConductivityCalibrationSetting& other);
    ConductivityCalibrationSetting(ConductivityCalibrationSetting&& other) noexcept;
    ConductivityCalibrationSetting& operator=(const ConductivityCalibrationSetting& other);
    ConductivityCalibrationSetting& operator=(ConductivityCalibrationSetting&& other) noexcept;
    virtual ~ConductivityCalibrationSetting();

    QUuid getConductivityCalibrationSetting_id() const;
    QUuid getcurrent_version_id() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getcreated_at_ts() const;
    bool getpredefined() const;
    void setConductivityCalibrationSetting_id(const QUuid& value);
    void setcurrent_version_id(const QUuid& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setcreated_at_ts(const std::string& value);
    void setpredefined(const bool& value);

    std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{ConductivityCalibrationSetting_id} | relationship_with_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>> getrelationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>>& relationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<ConductivityCalibrationSetting_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ConductivityCalibrationSetting>& d);

// One version of a conductivity calibration setting (enumerations as value names).
class ConductivityCalibrationSetting_version {
public:
    struct ConductivityCalibrationSetting_version_impl;
    ConductivityCalibrationSetting_version();
    explicit ConductivityCalibrationSetting_version(const QUuid& id);
    ConductivityCalibrationSetting_version(const ConductivityCalibrationSetting_version& other);
    ConductivityCalibrationSetting_version(ConductivityCalibrationSetting_version&& other) noexcept;
    ConductivityCalibrationSetting_version& operator=(const ConductivityCalibrationSetting_version& other);
    ConductivityCalibrationSetting_version& operator=(ConductivityCalibrationSetting_version&& other) noexcept;
    virtual ~ConductivityCalibrationSetting_version();

    QUuid getConductivityCalibrationSetting_version_id() const;
    std::string getversion() const;
    QUuid getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    std::string getcalib_type() const;
    std::string getstandard() const;
    std::string getreference_temp() const;
    std::string gettemp_compensation() const;
    double getcell_constant() const;
    double gettemp_comp_in_percent() const;
    double gettemp_comp_factor() const;
    void setConductivityCalibrationSetting_version_id(const QUuid& value);
    void setversion(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setcalib_type(const std::string& value);
    void setstandard(const std::string& value);
    void setreference_temp(const std::string& value);
    void settemp_compensation(const std::string& value);
    void setcell_constant(const double& value);
    void settemp_comp_in_percent(const double& value);
    void settemp_comp_factor(const double& value);

    std::shared_ptr<ConductivityCalibrationSetting> getConductivityCalibrationSetting_id() const;
    void setConductivityCalibrationSetting_id(const std::shared_ptr<ConductivityCalibrationSetting>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{ConductivityCalibrationSetting_version_id} | ConductivityCalibrationSetting_id".
    std::shared_ptr<ConductivityCalibrationSetting> getConductivityCalibrationSetting_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<ConductivityCalibrationSetting_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ConductivityCalibrationSetting_version>& d);

// A turbidity calibration setting item and the version in force.
class TurbidityCalibrationSetting {
public:
    struct TurbidityCalibrationSetting_impl;
    TurbidityCalibrationSetting();
    explicit TurbidityCalibrationSetting(const QUuid& id);
    TurbidityCalibrationSetting(const TurbidityCalibrationSetting& other);
    TurbidityCalibrationSetting(TurbidityCalibrationSetting&& other) noexcept;
    TurbidityCalibrationSetting& operator=(const TurbidityCalibrationSetting& other);
    TurbidityCalibrationSetting& operator=(TurbidityCalibrationSetting&& other) noexcept;
    virtual ~TurbidityCalibrationSetting();

    QUuid getTurbidityCalibrationSetting_id() const;
    QUuid getcurrent_version_id() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getcreated_at_ts() const;
    bool getpredefined() const;
    void setTurbidityCalibrationSetting_id(const QUuid& value);
    void setcurrent_version_id(const QUuid& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setcreated_at_ts(const std::string& value);
    void setpredefined(const bool& value);

    std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{TurbidityCalibrationSetting_id} | relationship_with_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>> getrelationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>>& relationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<TurbidityCalibrationSetting_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<TurbidityCalibrationSetting>& d);

// One version of a turbidity calibration setting: its number of points.
class TurbidityCalibrationSetting_version {
public:
    struct TurbidityCalibrationSetting_version_impl;
    TurbidityCalibrationSetting_version();
    explicit TurbidityCalibrationSetting_version(const QUuid& id);
    TurbidityCalibrationSetting_version(const TurbidityCalibrationSetting_version& other);
    TurbidityCalibrationSetting_version(TurbidityCalibrationSetting_version&& other) noexcept;
    TurbidityCalibrationSetting_version& operator=(const TurbidityCalibrationSetting_version& other);
    TurbidityCalibrationSetting_version& operator=(TurbidityCalibrationSetting_version&& other) noexcept;
    virtual ~TurbidityCalibrationSetting_version();

    QUuid getTurbidityCalibrationSetting_version_id() const;
    std::string getversion() const;
    QUuid getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    std::string getcalib_type() const;
    void setTurbidityCalibrationSetting_version_id(const QUuid& value);
    void setversion(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setcalib_type(const std::string& value);

    std::shared_ptr<TurbidityCalibrationSetting> getTurbidityCalibrationSetting_id() const;
    void setTurbidityCalibrationSetting_id(const std::shared_ptr<TurbidityCalibrationSetting>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{TurbidityCalibrationSetting_version_id} | TurbidityCalibrationSetting_id".
    std::shared_ptr<TurbidityCalibrationSetting> getTurbidityCalibrationSetting_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<TurbidityCalibrationSetting_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<TurbidityCalibrationSetting_version>& d);
