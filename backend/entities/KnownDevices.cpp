#include "entities/KnownDevices.h"

#include "entities/CalibrationResults.h"
#include "orm/ClassRegistry.h"
#include "orm/LazyRelation.h"

struct Known_devices::Known_devices_impl {
    QString known_devices_id;
    std::string type;
    std::string serial_number;
    std::string model_name;
    std::string hw_version;
    std::string extended_info;
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>> list_of_Device_settings;
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>> list_of_CalibrationResults;
};

Known_devices::Known_devices() : _PIMPL_(std::make_unique<Known_devices_impl>()) {}
Known_devices::Known_devices(const QString& id) : Known_devices() { _PIMPL_->known_devices_id = id; }
Known_devices::Known_devices(const Known_devices& other) : _PIMPL_(std::make_unique<Known_devices_impl>(*other._PIMPL_)) {}
Known_devices::Known_devices(Known_devices&& other) noexcept = default;
Known_devices& Known_devices::operator=(const Known_devices& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<Known_devices_impl>(*other._PIMPL_);
    return *this;
}
Known_devices& Known_devices::operator=(Known_devices&& other) noexcept = default;
Known_devices::~Known_devices() = default;

QString Known_devices::getknown_devices_id() const { return _PIMPL_->known_devices_id; }
std::string Known_devices::gettype() const { return _PIMPL_->type; }
std::string Known_devices::getserial_number() const { return _PIMPL_->serial_number; }
std::string Known_devices::getmodel_name() const { return _PIMPL_->model_name; }
std::string Known_devices::gethw_version() const { return _PIMPL_->hw_version; }
std::string Known_devices::getextended_info() const { return _PIMPL_->extended_info; }
void Known_devices::setknown_devices_id(const QString& v) { _PIMPL_->known_devices_id = v; }
void Known_devices::settype(const std::string& v) { _PIMPL_->type = v; }
void Known_devices::setserial_number(const std::string& v) { _PIMPL_->serial_number = v; }
void Known_devices::setmodel_name(const std::string& v) { _PIMPL_->model_name = v; }
void Known_devices::sethw_version(const std::string& v) { _PIMPL_->hw_version = v; }
void Known_devices::setextended_info(const std::string& v) { _PIMPL_->extended_info = v; }

korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>> Known_devices::getlist_of_Device_settings() const { return _PIMPL_->list_of_Device_settings; }
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>>& Known_devices::list_of_Device_settings() { return _PIMPL_->list_of_Device_settings; }
const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>>& Known_devices::list_of_Device_settings() const { return _PIMPL_->list_of_Device_settings; }
void Known_devices::setlist_of_Device_settings(const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>>& v) { _PIMPL_->list_of_Device_settings = v; }
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>> Known_devices::getlist_of_Device_settings(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return list_of_Device_settings(load, append, db, error);
}
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings>>& Known_devices::list_of_Device_settings(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->list_of_Device_settings;
    korvane::orm::loadRelation(*this, "{known_devices_id} | list_of_Device_settings", append, db, error,
                               [this](const Known_devices& fetched) { _PIMPL_->list_of_Device_settings = fetched._PIMPL_->list_of_Device_settings; });
    return _PIMPL_->list_of_Device_settings;
}

korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>> Known_devices::getlist_of_CalibrationResults() const { return _PIMPL_->list_of_CalibrationResults; }
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>>& Known_devices::list_of_CalibrationResults() { return _PIMPL_->list_of_CalibrationResults; }
const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>>& Known_devices::list_of_CalibrationResults() const { return _PIMPL_->list_of_CalibrationResults; }
void Known_devices::setlist_of_CalibrationResults(const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>>& v) { _PIMPL_->list_of_CalibrationResults = v; }
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>> Known_devices::getlist_of_CalibrationResults(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return list_of_CalibrationResults(load, append, db, error);
}
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<CalibrationResults>>& Known_devices::list_of_CalibrationResults(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->list_of_CalibrationResults;
    korvane::orm::loadRelation(*this, "{known_devices_id} | list_of_CalibrationResults", append, db, error,
                               [this](const Known_devices& fetched) { _PIMPL_->list_of_CalibrationResults = fetched._PIMPL_->list_of_CalibrationResults; });
    return _PIMPL_->list_of_CalibrationResults;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<Known_devices>& d) {
    d.table("t_Known_devices");
    d.id("known_devices_id", &Known_devices::getknown_devices_id, &Known_devices::setknown_devices_id);
    d.column("type", &Known_devices::gettype, &Known_devices::settype);
    d.column("serial_number", &Known_devices::getserial_number, &Known_devices::setserial_number);
    d.column("model_name", &Known_devices::getmodel_name, &Known_devices::setmodel_name);
    d.column("hw_version", &Known_devices::gethw_version, &Known_devices::sethw_version);
    d.column("extended_info", &Known_devices::getextended_info, &Known_devices::setextended_info);
    d.oneToMany("list_of_Device_settings", &Known_devices::getlist_of_Device_settings, &Known_devices::setlist_of_Device_settings, "relationship_with_known_devices");
    d.oneToMany("list_of_CalibrationResults", &Known_devices::getlist_of_CalibrationResults, &Known_devices::setlist_of_CalibrationResults, "relationship_with_known_device");
}

static const korvane::orm::Factory<Known_devices> factoryOfKnown_devices("Known_devices");

struct Device_settings::Device_settings_impl {
    QUuid Device_settings_id;
    QUuid current_version_id;
    QUuid created_by_user_uuid;
    std::string created_at_ts;
    bool predefined = false;
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>> relationship_with_version;
    std::shared_ptr<Known_devices> relationship_with_known_devices;
};

Device_settings::Device_settings() : _PIMPL_(std::make_unique<Device_settings_impl>()) {}
Device_settings::Device_settings(const QUuid& id) : Device_settings() { _PIMPL_->Device_settings_id = id; }
Device_settings::Device_settings(const Device_settings& other) : _PIMPL_(std::make_unique<Device_settings_impl>(*other._PIMPL_)) {}
Device_settings::Device_settings(Device_settings&& other) noexcept = default;
Device_settings& Device_settings::operator=(const Device_settings& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<Device_settings_impl>(*other._PIMPL_);
    return *this;
}
Device_settings& Device_settings::operator=(Device_settings&& other) noexcept = default;
Device_settings::~Device_settings() = default;

QUuid Device_settings::getDevice_settings_id() const { return _PIMPL_->Device_settings_id; }
QUuid Device_settings::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
QUuid Device_settings::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string Device_settings::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
bool Device_settings::getpredefined() const { return _PIMPL_->predefined; }
void Device_settings::setDevice_settings_id(const QUuid& v) { _PIMPL_->Device_settings_id = v; }
void Device_settings::setcurrent_version_id(const QUuid& v) { _PIMPL_->current_version_id = v; }
void Device_settings::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void Device_settings::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void Device_settings::setpredefined(const bool& v) { _PIMPL_->predefined = v; }

korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>> Device_settings::getrelationship_with_version() const { return _PIMPL_->relationship_with_version; }
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>>& Device_settings::relationship_with_version() { return _PIMPL_->relationship_with_version; }
const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>>& Device_settings::relationship_with_version() const { return _PIMPL_->relationship_with_version; }
void Device_settings::setrelationship_with_version(const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>>& v) { _PIMPL_->relationship_with_version = v; }
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>> Device_settings::getrelationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Device_settings_version>>& Device_settings::relationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{Device_settings_id} | relationship_with_version", append, db, error,
                               [this](const Device_settings& fetched) { _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version; });
    return _PIMPL_->relationship_with_version;
}

std::shared_ptr<Known_devices> Device_settings::getrelationship_with_known_devices() const { return _PIMPL_->relationship_with_known_devices; }
void Device_settings::setrelationship_with_known_devices(const std::shared_ptr<Known_devices>& v) { _PIMPL_->relationship_with_known_devices = v; }
std::shared_ptr<Known_devices> Device_settings::getrelationship_with_known_devices(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_known_devices;
    korvane::orm::loadRelation(*this, "{Device_settings_id} | relationship_with_known_devices", append, db, error,
                               [this](const Device_settings& fetched) { _PIMPL_->relationship_with_known_devices = fetched._PIMPL_->relationship_with_known_devices; });
    return _PIMPL_->relationship_with_known_devices;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<Device_settings>& d) {
    d.table("t_Device_settings");
    d.id("Device_settings_id", &Device_settings::getDevice_settings_id, &Device_settings::setDevice_settings_id);
    d.column("current_version_id", &Device_settings::getcurrent_version_id, &Device_settings::setcurrent_version_id);
    d.column("created_by_user_uuid", &Device_settings::getcreated_by_user_uuid, &Device_settings::setcreated_by_user_uuid);
    d.column("created_at_ts", &Device_settings::getcreated_at_ts, &Device_settings::setcreated_at_ts);
    d.column("predefined", &Device_settings::getpredefined, &Device_settings::setpredefined);
    d.oneToMany("relationship_with_version", &Device_settings::getrelationship_with_version, &Device_settings::setrelationship_with_version, "Device_settings_id");
    d.manyToOne("relationship_with_known_devices", &Device_settings::getrelationship_with_known_devices, &Device_settings::setrelationship_with_known_devices);
}

static const korvane::orm::Factory<Device_settings> factoryOfDevice_settings("Device_settings");

struct Device_settings_version::Device_settings_version_impl {
    QUuid Device_settings_version_id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    std::string device_name;
    std::string extended_settings;
    QUuid current_internal_calibration_version;
    std::shared_ptr<Device_settings> Device_settings_id;
};

Device_settings_version::Device_settings_version() : _PIMPL_(std::make_unique<Device_settings_version_impl>()) {}
Device_settings_version::Device_settings_version(const QUuid& id) : Device_settings_version() { _PIMPL_->Device_settings_version_id = id; }
Device_settings_version::Device_settings_version(const Device_settings_version& other) : _PIMPL_(std::make_unique<Device_settings_version_impl>(*other._PIMPL_)) {}
Device_settings_version::Device_settings_version(Device_settings_version&& other) noexcept = default;
Device_settings_version& Device_settings_version::operator=(const Device_settings_version& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<Device_settings_version_impl>(*other._PIMPL_);
    return *this;
}
Device_settings_version& Device_settings_version::operator=(Device_settings_version&& other) noexcept = default;
Device_settings_version::~Device_settings_version() = default;

QUuid Device_settings_version::getDevice_settings_version_id() const { return _PIMPL_->Device_settings_version_id; }
std::string Device_settings_version::getversion() const { return _PIMPL_->version; }
QUuid Device_settings_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string Device_settings_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
std::string Device_settings_version::getdevice_name() const { return _PIMPL_->device_name; }
std::string Device_settings_version::getextended_settings() const { return _PIMPL_->extended_settings; }
QUuid Device_settings_version::getcurrent_internal_calibration_version() const { return _PIMPL_->current_internal_calibration_version; }
void Device_settings_version::setDevice_settings_version_id(const QUuid& v) { _PIMPL_->Device_settings_version_id = v; }
void Device_settings_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void Device_settings_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void Device_settings_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void Device_settings_version::setdevice_name(const std::string& v) { _PIMPL_->device_name = v; }
void Device_settings_version::setextended_settings(const std::string& v) { _PIMPL_->extended_settings = v; }
void Device_settings_version::setcurrent_internal_calibration_version(const QUuid& v) { _PIMPL_->current_internal_calibration_version = v; }

std::shared_ptr<Device_settings> Device_settings_version::getDevice_settings_id() const { return _PIMPL_->Device_settings_id; }
void Device_settings_version::setDevice_settings_id(const std::shared_ptr<Device_settings>& v) { _PIMPL_->Device_settings_id = v; }
std::shared_ptr<Device_settings> Device_settings_version::getDevice_settings_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->Device_settings_id;
    korvane::orm::loadRelation(*this, "{Device_settings_version_id} | Device_settings_id", append, db, error,
                               [this](const Device_settings_version& fetched) { _PIMPL_->Device_settings_id = fetched._PIMPL_->Device_settings_id; });
    return _PIMPL_->Device_settings_id;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<Device_settings_version>& d) {
    d.table("t_Device_settings_version");
    d.id("Device_settings_version_id", &Device_settings_version::getDevice_settings_version_id, &Device_settings_version::setDevice_settings_version_id);
    d.column("version", &Device_settings_version::getversion, &Device_settings_version::setversion);
    d.column("edited_by_user_uuid", &Device_settings_version::getedited_by_user_uuid, &Device_settings_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &Device_settings_version::getedited_at_ts, &Device_settings_version::setedited_at_ts);
    d.column("device_name", &Device_settings_version::getdevice_name, &Device_settings_version::setdevice_name);
    d.column("extended_settings", &Device_settings_version::getextended_settings, &Device_settings_version::setextended_settings);
    d.column("current_internal_calibration_version", &Device_settings_version::getcurrent_internal_calibration_version, &Device_settings_version::setcurrent_internal_calibration_version);
    d.manyToOne("Device_settings_id", &Device_settings_version::getDevice_settings_id, &Device_settings_version::setDevice_settings_id);
}

static const korvane::orm::Factory<Device_settings_version> factoryOfDevice_settings_version("Device_settings_version");
