#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QUuid>
#include <memory>
#include <string>
#include <vector>

#include "orm/ClassDef.h"

class ApplicationSettings_version;

// A named application setting and the version in force.
class ApplicationSettings {
public:
    struct ApplicationSettings_impl;
    ApplicationSettings();
    explicit ApplicationSettings(const QUuid& id);
    ApplicationSettings(const ApplicationSettings& other);
    ApplicationSettings(ApplicationSettings&& other) noexcept;
    ApplicationSettings& operator=(const ApplicationSettings& other);
    ApplicationSettings& operator=(ApplicationSettings&& other) noexcept;
    virtual ~ApplicationSettings();

    QUuid getApplicationSettings_id() const;
    std::string getcurrent_version_id() const;
    std::string getcreated_at_ts() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getsettings_name() const;
    bool getpredefined() const;
    void setApplicationSettings_id(const QUuid& value);
    void setcurrent_version_id(const std::string& value);
    void setcreated_at_ts(const std::string& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setsettings_name(const std::string& value);
    void setpredefined(const bool& value);

    std::vector<std::shared_ptr<ApplicationSettings_version>> getrelationship_with_version() const;
    std::vector<std::shared_ptr<ApplicationSettings_version>>& relationship_with_version();
    const std::vector<std::shared_ptr<ApplicationSettings_version>>& relationship_with_version() const;
    void setrelationship_with_version(const std::vector<std::shared_ptr<ApplicationSettings_version>>& value);
    // Loading forms: with loadFromDatabase the list is fetched with "{ApplicationSettings_id} |
    // relationship_with_version" (plus appendRelations); on an error the held list stays and the error goes to
    // daoError.
    std::vector<std::shared_ptr<ApplicationSettings_version>> getrelationship_with_version(
        bool loadFromDatabase, const QString& appendRelations = QString(), QSqlDatabase* database = nullptr,
        QSqlError* daoError = nullptr);
    std::vector<std::shared_ptr<ApplicationSettings_version>>& relationship_with_version(
        bool loadFromDatabase, const QString& appendRelations = QString(), QSqlDatabase* database = nullptr,
        QSqlError* daoError = nullptr);

private:
    std::unique_ptr<ApplicationSettings_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ApplicationSettings>& d);

// One version of an application setting: its value as JSON text.
class ApplicationSettings_version {
public:
    struct ApplicationSettings_version_impl;
    ApplicationSettings_version();
    explicit ApplicationSettings_version(const QUuid& id);
    ApplicationSettings_version(const ApplicationSettings_version& other);
    ApplicationSettings_version(ApplicationSettings_version&& other) noexcept;
    ApplicationSettings_version& operator=(const ApplicationSettings_version& other);
    ApplicationSettings_version& operator=(ApplicationSettings_version&& other) noexcept;
    virtual ~ApplicationSettings_version();

    QUuid getApplicationSettings_version_id() const;
    std::string getversion() const;
    QUuid getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    std::string getsettings_value() const;
    void setApplicationSettings_version_id(const QUuid& value);
    void setversion(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setsettings_value(const std::string& value);

    std::shared_ptr<ApplicationSettings> getApplicationSettings_id() const;
    void setApplicationSettings_id(const std::shared_ptr<ApplicationSettings>& value);
    // Loading form: with loadFromDatabase the item is fetched with "{ApplicationSettings_version_id} |
    // ApplicationSettings_id".
    std::shared_ptr<ApplicationSettings> getApplicationSettings_id(bool loadFromDatabase,
                                                                   const QString& appendRelations = QString(),
                                                                   QSqlDatabase* database = nullptr,
                                                                   QSqlError* daoError = nullptr);

private:
    std::unique_ptr<ApplicationSettings_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ApplicationSettings_version>& d);
