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
class Device_settings;
class Device_settings_version;
class Known_devices;

// A sensor the backend has met, keyed by the sensor manager's identifier text.
class Known_devices {
public:
    struct Known_devices_impl;
    Known_devices();
    explicit Known_devices(const QString& id);
    Known_devices(const Known_devices& other);
    Known_devices(Known_devices&& other) noexcept;
    Known_devices& operator=(const Known_devices& other);
    Known_devices& operator=(Known_devices&& other) noexcept;
    virtual ~Known_devices();

    QString getknown_devices_id() const;
    std::string gettype() const;
    std::string getserial_number() const;
    std::string getmodel_name() const;
    std::string gethw_version() const;
    std::string getextended_info() const;
    void setknown_devices_id(const QString& value);
    void settype(const std::string& value);
    void setserial_number(const std::string& value);
    void setmodel_name(const std::string& value);
    void sethw_version(const std::string& value);
    void setextended_info(const std::string& value);

    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>> getlist_of_Device_settings() const;
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>>& list_of_Device_settings();
    const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>>& list_of_Device_settings() const;
    void setlist_of_Device_settings(const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{known_devices_id} | list_of_Device_settings"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>> getlist_of_Device_settings(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>>& list_of_Device_settings(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>> getlist_of_CalibrationResults() const;
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>>& list_of_CalibrationResults();
    const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>>& list_of_CalibrationResults() const;
    void setlist_of_CalibrationResults(const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{known_devices_id} | list_of_CalibrationResults"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>> getlist_of_CalibrationResults(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>>& list_of_CalibrationResults(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<Known_devices_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<Known_devices>& d);

// The settings record of a known sensor and the version in force.
class Device_settings {
public:
    struct Device_settings_impl;
    Device_settings();
    explicit Device_settings(const QUuid& id);
    Device_settings(const Device_settings& other);
    Device_settings(Device_settings&& other) noexcept;
    Device_settings& operator=(const Device_settings& other);
    Device_settings& operator=(Device_settings&& other) noexcept;
    virtual ~Device_settings();

    QUuid getDevice_settings_id() const;
    QUuid getcurrent_version_id() const;
    QUuid getcreated_by_user_uuid() const;
    std::string getcreated_at_ts() const;
    bool getpredefined() const;
    void setDevice_settings_id(const QUuid& value);
    void setcurrent_version_id(const QUuid& value);
    void setcreated_by_user_uuid(const QUuid& value);
    void setcreated_at_ts(const std::string& value);
    void setpredefined(const bool& value);

    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>> getrelationship_with_version() const;
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>>& relationship_with_version();
    const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>>& relationship_with_version() const;
    void setrelationship_with_version(const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>>& value);
    // Loading forms: with loadFromDatabase the relation is fetched with "{Device_settings_id} | relationship_with_version"
    // (plus appendRelations); on an error the held one stays and the error goes to daoError.
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>> getrelationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>>& relationship_with_version(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

    std::shared_ptr<Known_devices> getrelationship_with_known_devices() const;
    void setrelationship_with_known_devices(const std::shared_ptr<Known_devices>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{Device_settings_id} | relationship_with_known_devices".
    std::shared_ptr<Known_devices> getrelationship_with_known_devices(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<Device_settings_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<Device_settings>& d);

// One version of a sensor's settings and the calibration result in force for it.
class Device_settings_version {
public:
    struct Device_settings_version_impl;
    Device_settings_version();
    explicit Device_settings_version(const QUuid& id);
    Device_settings_version(const Device_settings_version& other);
    Device_settings_version(Device_settings_version&& other) noexcept;
    Device_settings_version& operator=(const Device_settings_version& other);
    Device_settings_version& operator=(Device_settings_version&& other) noexcept;
    virtual ~Device_settings_version();

    QUuid getDevice_settings_version_id() const;
    std::string getversion() const;
    QUuid getedited_by_user_uuid() const;
    std::string getedited_at_ts() const;
    std::string getdevice_name() const;
    std::string getextended_settings() const;
    QUuid getcurrent_internal_calibration_version() const;
    void setDevice_settings_version_id(const QUuid& value);
    void setversion(const std::string& value);
    void setedited_by_user_uuid(const QUuid& value);
    void setedited_at_ts(const std::string& value);
    void setdevice_name(const std::string& value);
    void setextended_settings(const std::string& value);
    void setcurrent_internal_calibration_version(const QUuid& value);

    std::shared_ptr<Device_settings> getDevice_settings_id() const;
    void setDevice_settings_id(const std::shared_ptr<Device_settings>& value);
    // Loading form: with loadFromDatabase the link is fetched with "{Device_settings_version_id} | Device_settings_id".
    std::shared_ptr<Device_settings> getDevice_settings_id(bool loadFromDatabase, const QString& appendRelations = QString(),
        QSqlDatabase* database = nullptr, QSqlError* daoError = nullptr);

private:
    std::unique_ptr<Device_settings_version_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<Device_settings_version>& d);
