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

class PhBuffer;
class PhBuffer_version;
class PhBufferset;
class PhBufferset_version;
class PhCalibrationSetting_version;

// A pH buffer item and the version in force.
class PhBuffer {
public:
    struct PhBuffer_impl;
    PhBuffer();
    explicit PhBuffer(const QUuid& id);
    PhBuffer(const PhBuffer& other);
    PhBuffer(PhBuffer&& other) noexcept;
    PhBuffer& operator=(const PhBuffer& other);
    PhBuffer& operator=(PhBuffer&& other) noexcept;
    virtual ~PhBuffer();

    QUuid getPhBuffer_id() const;
    QUuid getcurrent_version_id() const;
    bool getpredefined() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getcreated_at_ts() const;
    void setPhBuffer_id(const QUuid& value);
    void setcurrent_version_id(const QUuid& value);
    void setpredefined(const bool& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setcreated_at_ts(const std::string& value);

    std::vector<std::shared_ptr<PhBuffer_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<PhBuffer_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<PhBuffer_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<PhBuffer_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{PhBuffer_id} | relationship_with_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<PhBuffer_version>> getrelationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<PhBuffer_version>>& relationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<PhBuffer_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhBuffer>& d);

// One version of a pH buffer: name, points (JSON) and reference point.
class PhBuffer_version {
public:
    struct PhBuffer_version_impl;
    PhBuffer_version();
    explicit PhBuffer_version(const QUuid& id);
    PhBuffer_version(const PhBuffer_version& other);
    PhBuffer_version(PhBuffer_version&& other) noexcept;
    PhBuffer_version& operator=(const PhBuffer_version& other);
    PhBuffer_version& operator=(PhBuffer_version&& other) noexcept;
    virtual ~PhBuffer_version();

    QUuid getPhBuffer_version_id() const;
    std::string getversion() const;
    std::string getname() const;
    QUuid getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    unsigned int getrefrence_bufferpoint_index() const;
    std::string getbufferpoints_json() const;
    bool getactive() const;
    void setPhBuffer_version_id(const QUuid& value);
    void setversion(const std::string& value);
    void setname(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setrefrence_bufferpoint_index(const unsigned int& value);
    void setbufferpoints_json(const std::string& value);
    void setactive(const bool& value);

    std::shared_ptr<PhBuffer> getPhBuffer_id() const;
    void setPhBuffer_id(const std::shared_ptr<PhBuffer>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{PhBuffer_version_id} | PhBuffer_id".
    std::shared_ptr<PhBuffer> getPhBuffer_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

    std::vector<std::shared_ptr<PhBufferset_version>> getlist_of_PhBufferset_version() const;
    std::vector<std::shared_ptr<PhBufferset_version>>& list_of_PhBufferset_version();
    const std::vector<std::shared_ptr<PhBufferset_version>>& list_of_PhBufferset_version() const;
    void setlist_of_PhBufferset_version(const std::vector<std::shared_ptr<PhBufferset_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{PhBuffer_version_id} | list_of_PhBufferset_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<PhBufferset_version>> getlist_of_PhBufferset_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<PhBufferset_version>>& list_of_PhBufferset_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<PhBuffer_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhBuffer_version>& d);

// A pH buffer-set item and the version in force.
class PhBufferset {
public:
    struct PhBufferset_impl;
    PhBufferset();
    explicit PhBufferset(const QUuid& id);
    PhBufferset(const PhBufferset& other);
    PhBufferset(PhBufferset&& other) noexcept;
    PhBufferset& operator=(const PhBufferset& other);
    PhBufferset& operator=(PhBufferset&& other) noexcept;
    virtual ~PhBufferset();

    QUuid getPhBufferset_id() const;
    QUuid getcurrent_version_id() const;
    std::string getcreated_at_ts() const;
    QUuid getcreated_by_user_uuid() const;
    bool getpredefined() const;
    void setPhBufferset_id(const QUuid& value);
    void setcurrent_version_id(const QUuid& value);
    void setcreated_at_ts(const std::string& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setpredefined(const bool& value);

    std::vector<std::shared_ptr<PhBufferset_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<PhBufferset_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<PhBufferset_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<PhBufferset_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{PhBufferset_id} | relationship_with_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<PhBufferset_version>> getrelationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<PhBufferset_version>>& relationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<PhBufferset_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhBufferset>& d);

// One version of a buffer set: its name and the buffer versions it holds, in the order they were saved.
class PhBufferset_version {
public:
    struct PhBufferset_version_impl;
    PhBufferset_version();
    explicit PhBufferset_version(const QUuid& id);
    PhBufferset_version(const PhBufferset_version& other);
    PhBufferset_version(PhBufferset_version&& other) noexcept;
    PhBufferset_version& operator=(const PhBufferset_version& other);
    PhBufferset_version& operator=(PhBufferset_version&& other) noexcept;
    virtual ~PhBufferset_version();

    QUuid getPhBufferset_version_id() const;
    std::string getversion() const;
    std::string getname() const;
    std::string getedited_at_ts() const;
    QUuid getedited_by_user_uuid() const;
    bool getactive() const;
    void setPhBufferset_version_id(const QUuid& value);
    void setversion(const std::string& value);
    void setname(const std::string& value);
    void setedited_at_ts(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setactive(const bool& value);

    std::shared_ptr<PhBufferset> getPhBufferset_id() const;
    void setPhBufferset_id(const std::shared_ptr<PhBufferset>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{PhBufferset_version_id} | PhBufferset_id".
    std::shared_ptr<PhBufferset> getPhBufferset_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

    std::vector<std::shared_ptr<PhBuffer_version>> getrelationship_with_buffers() const;
    std::vector<std::shared_ptr<PhBuffer_version>>& relationship_with_buffers();
    const std::vector<std::shared_ptr<PhBuffer_version>>& relationship_with_buffers() const;
    void setrelationship_with_buffers(const std::vector<std::shared_ptr<PhBuffer_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{PhBufferset_version_id} | relationship_with_buffers"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<PhBuffer_version>> getrelationship_with_buffers(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<PhBuffer_version>>& relationship_with_buffers(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>> getlist_of_PhCalibrationSetting_version() const;
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>>& list_of_PhCalibrationSetting_version();
    const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>>& list_of_PhCalibrationSetting_version() const;
    void setlist_of_PhCalibrationSetting_version(const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{PhBufferset_version_id} | list_of_PhCalibrationSetting_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>> getlist_of_PhCalibrationSetting_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>>& list_of_PhCalibrationSetting_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<PhBufferset_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhBufferset_version>& d);
