#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QUuid>
#include <memory>
#include <string>
#include <vector>

#include "orm/ClassDef.h"

class ApiAccess_version;

// An API access secret item: its name, owner and the version in force.
class ApiAccess {
public:
    struct ApiAccess_impl;
    ApiAccess();
    explicit ApiAccess(const std::string& id);
    ApiAccess(const ApiAccess& other);
    ApiAccess(ApiAccess&& other) noexcept;
    ApiAccess& operator=(const ApiAccess& other);
    ApiAccess& operator=(ApiAccess&& other) noexcept;
    virtual ~ApiAccess();

    std::string getApiAccess_id() const;
    std::string getcurrent_version_id() const;
    std::string getcreated_at_ts() const;
    std::string getcreated_by_user_uuid() const;
    bool getpredefined() const;
    std::string getuser_uuid() const;
    std::string getname() const;
    void setApiAccess_id(const std::string& value);
    void setcurrent_version_id(const std::string& value);
    void setcreated_at_ts(const std::string& value);
    void setcreated_by_user_uuid(const std::string& value);
    void setpredefined(const bool& value);
    void setuser_uuid(const std::string& value);
    void setname(const std::string& value);

    std::vector<std::shared_ptr<ApiAccess_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<ApiAccess_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<ApiAccess_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<ApiAccess_version>>& value);
    // Loading forms: with loadFromDatabase the list is fetched with "{ApiAccess_id} | relationship_with_version"
    // (plus appendRelations); on an error the held list stays and the error goes to daoError.
    std::vector<std::shared_ptr<ApiAccess_version>> getrelationship_with_version(
        bool loadFromDatabase, const QString& appendRelations = QString(), QSqlDatabase* database = nullptr,
        QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<ApiAccess_version>>& relationship_with_version(
        bool loadFromDatabase, const QString& appendRelations = QString(), QSqlDatabase* database = nullptr,
        QSqlError* daoError = nullptr);

private:
    std::unique_ptr<ApiAccess_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ApiAccess>& d);

// One version of an API access: encrypted secret, permissions and active flag.
class ApiAccess_version {
public:
    struct ApiAccess_version_impl;
    ApiAccess_version();
    explicit ApiAccess_version(const std::string& id);
    ApiAccess_version(const ApiAccess_version& other);
    ApiAccess_version(ApiAccess_version&& other) noexcept;
    ApiAccess_version& operator=(const ApiAccess_version& other);
    ApiAccess_version& operator=(ApiAccess_version&& other) noexcept;
    virtual ~ApiAccess_version();

    std::string getApiAccess_version_id() const;
    std::string getversion() const;
    std::string getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    std::string getencrypted_secret() const;
    std::string getpermissions() const;
    std::string getexpiry_date() const;
    bool getis_active() const;
    void setApiAccess_version_id(const std::string& value);
    void setversion(const std::string& value);
    void setedited_by_user_uuid(const std::string& value);
    void setedited_at_ts(const std::string& value);
    void setencrypted_secret(const std::string& value);
    void setpermissions(const std::string& value);
    void setexpiry_date(const std::string& value);
    void setis_active(const bool& value);

    std::shared_ptr<ApiAccess> getApiAccess_id() const;
    void setApiAccess_id(const std::shared_ptr<ApiAccess>& value);
    // Loading form: with loadFromDatabase the item is fetched with "{ApiAccess_version_id} | ApiAccess_id".
    std::shared_ptr<ApiAccess> getApiAccess_id(bool loadFromDatabase, const QString& appendRelations = QString(),
                                               QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<ApiAccess_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ApiAccess_version>& d);
