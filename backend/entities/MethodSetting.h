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

class MethodSetting;
class MethodSetting_version;

// A stored measuring method: its name, creator and the version in force.
class MethodSetting {
public:
    struct MethodSetting_impl;
    MethodSetting();
    explicit MethodSetting(const QUuid& id);
    MethodSetting(const MethodSetting& other);
    MethodSetting(MethodSetting&& other) noexcept;
    MethodSetting& operator=(const MethodSetting& other);
    MethodSetting& operator=(MethodSetting&& other) noexcept;
    virtual ~MethodSetting();

    QUuid getMethodSetting_id() const;
    QUuid getcurrent_version_id() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getcreated_at_ts() const;
    std::string getmethod_name() const;
    bool getpredefined() const;
    void setMethodSetting_id(const QUuid& value);
    void setcurrent_version_id(const QUuid& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setcreated_at_ts(const std::string& value);
    void setmethod_name(const std::string& value);
    void setpredefined(const bool& value);

    std::vector<std::shared_ptr<MethodSetting_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<MethodSetting_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<MethodSetting_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<MethodSetting_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{MethodSetting_id} | relationship_with_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    std::vector<std::shared_ptr<MethodSetting_version>> getrelationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<MethodSetting_version>>& relationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<MethodSetting_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MethodSetting>& d);

// One version of a method: its payload (JSON) and active flag.
class MethodSetting_version {
public:
    struct MethodSetting_version_impl;
    MethodSetting_version();
    explicit MethodSetting_version(const QUuid& id);
    MethodSetting_version(const MethodSetting_version& other);
    MethodSetting_version(MethodSetting_version&& other) noexcept;
    MethodSetting_version& operator=(const MethodSetting_version& other);
    MethodSetting_version& operator=(MethodSetting_version&& other) noexcept;
    virtual ~MethodSetting_version();

    QUuid getMethodSetting_version_id() const;
    std::string getversion() const;
    QUuid getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    std::string getmethod_setting_data() const;
    bool getactive() const;
    void setMethodSetting_version_id(const QUuid& value);
    void setversion(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setmethod_setting_data(const std::string& value);
    void setactive(const bool& value);

    std::shared_ptr<MethodSetting> getMethodSetting_id() const;
    void setMethodSetting_id(const std::shared_ptr<MethodSetting>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{MethodSetting_version_id} | MethodSetting_id".
    std::shared_ptr<MethodSetting> getMethodSetting_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<MethodSetting_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MethodSetting_version>& d);
