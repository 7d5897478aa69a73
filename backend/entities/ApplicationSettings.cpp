#include "entities/ApplicationSettings.h"

#include "orm/ClassRegistry.h"
#include "orm/LazyRelation.h"

struct ApplicationSettings::ApplicationSettings_impl {
    QUuid ApplicationSettings_id;
    std::string current_version_id;
    std::string created_at_ts;
    QUuid created_by_user_uuid;
    std::string settings_name;
    bool predefined = false;
    std::vector<std::shared_ptr<ApplicationSettings_version>> relationship_with_version;
};

ApplicationSettings::ApplicationSettings() : _PIMPL_(std::make_unique<ApplicationSettings_impl>()) {}
ApplicationSettings::ApplicationSettings(const QUuid& id) : ApplicationSettings() {
    _PIMPL_->ApplicationSettings_id = id;
}
ApplicationSettings::ApplicationSettings(const ApplicationSettings& other)
    : _PIMPL_(std::make_unique<ApplicationSettings_impl>(*other._PIMPL_)) {}
ApplicationSettings::ApplicationSettings(ApplicationSettings&& other) noexcept = default;
ApplicationSettings& ApplicationSettings::operator=(const ApplicationSettings& other) {
    if (this != &other) *_PIMPL_ = *other._PIMPL_;
    return *this;
}
ApplicationSettings& ApplicationSettings::operator=(ApplicationSettings&& other) noexcept = default;
ApplicationSettings::~ApplicationSettings() = default;

QUuid ApplicationSettings::getApplicationSettings_id() const { return _PIMPL_->ApplicationSettings_id; }
std::string ApplicationSettings::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
std::string ApplicationSettings::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
QUuid ApplicationSettings::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string ApplicationSettings::getsettings_name() const { return _PIMPL_->settings_name; }
bool ApplicationSettings::getpredefined() const { return _PIMPL_->predefined; }
void ApplicationSettings::setApplicationSettings_id(const QUuid& v) { _PIMPL_->ApplicationSettings_id = v; }
void ApplicationSettings::setcurrent_version_id(const std::string& v) { _PIMPL_->current_version_id = v; }
void ApplicationSettings::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void ApplicationSettings::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void ApplicationSettings::setsettings_name(const std::string& v) { _PIMPL_->settings_name = v; }
void ApplicationSettings::setpredefined(const bool& v) { _PIMPL_->predefined = v; }

std::vector<std::shared_ptr<ApplicationSettings_version>> ApplicationSettings::getrelationship_with_version() const {
    return _PIMPL_->relationship_with_version;
}
std::vector<std::shared_ptr<ApplicationSettings_version>>& ApplicationSettings::relationship_with_version() {
    return _PIMPL_->relationship_with_version;
}
const std::vector<std::shared_ptr<ApplicationSettings_version>>& ApplicationSettings::relationship_with_version()
    const {
    return _PIMPL_->relationship_with_version;
}
void ApplicationSettings::setrelationship_with_version(
    const std::vector<std::shared_ptr<ApplicationSettings_version>>& v) {
    _PIMPL_->relationship_with_version = v;
}
std::vector<std::shared_ptr<ApplicationSettings_version>> ApplicationSettings::getrelationship_with_version(
    bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<ApplicationSettings_version>>& ApplicationSettings::relationship_with_version(
    bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{ApplicationSettings_id} | relationship_with_version", append, db, error,
                               [this](const ApplicationSettings& fetched) {
                                   _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version;
                               });
    return _PIMPL_->relationship_with_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ApplicationSettings>& d) {
    d.table("t_ApplicationSettings");
    d.id("ApplicationSettings_id", &ApplicationSettings::getApplicationSettings_id,
         &ApplicationSettings::setApplicationSettings_id);
    d.column("current_version_id", &ApplicationSettings::getcurrent_version_id,
             &ApplicationSettings::setcurrent_version_id);
    d.column("created_at_ts", &ApplicationSettings::getcreated_at_ts, &ApplicationSettings::setcreated_at_ts);
    d.column("created_by_user_uuid", &ApplicationSettings::getcreated_by_user_uuid,
             &ApplicationSettings::setcreated_by_user_uuid);
    d.column("settings_name", &ApplicationSettings::getsettings_name, &ApplicationSettings::setsettings_name);
    d.column("predefined", &ApplicationSettings::getpredefined, &ApplicationSettings::setpredefined);
    d.oneToMany("relationship_with_version", &ApplicationSettings::getrelationship_with_version,
                &ApplicationSettings::setrelationship_with_version, "ApplicationSettings_id");
}

static const korvane::orm::Factory<ApplicationSettings> factoryOfApplicationSettings("ApplicationSettings");

struct ApplicationSettings_version::ApplicationSettings_version_impl {
    QUuid ApplicationSettings_version_id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    std::string settings_value;
    std::shared_ptr<ApplicationSettings> ApplicationSettings_id;
};

ApplicationSettings_version::ApplicationSettings_version()
    : _PIMPL_(std::make_unique<ApplicationSettings_version_impl>()) {}
ApplicationSettings_version::ApplicationSettings_version(const QUuid& id) : ApplicationSettings_version() {
    _PIMPL_->ApplicationSettings_version_id = id;
}
ApplicationSettings_version::ApplicationSettings_version(const ApplicationSettings_version& other)
    : _PIMPL_(std::make_unique<ApplicationSettings_version_impl>(*other._PIMPL_)) {}
ApplicationSettings_version::ApplicationSettings_version(ApplicationSettings_version&& other) noexcept = default;
ApplicationSettings_version& ApplicationSettings_version::operator=(const ApplicationSettings_version& other) {
    if (this != &other) *_PIMPL_ = *other._PIMPL_;
    return *this;
}
ApplicationSettings_version& ApplicationSettings_version::operator=(ApplicationSettings_version&& other) noexcept =
    default;
ApplicationSettings_version::~ApplicationSettings_version() = default;

QUuid ApplicationSettings_version::getApplicationSettings_version_id() const {
    return _PIMPL_->ApplicationSettings_version_id;
}
std::string ApplicationSettings_version::getversion() const { return _PIMPL_->version; }
QUuid ApplicationSettings_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string ApplicationSettings_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
std::string ApplicationSettings_version::getsettings_value() const { return _PIMPL_->settings_value; }
void ApplicationSettings_version::setApplicationSettings_version_id(const QUuid& v) {
    _PIMPL_->ApplicationSettings_version_id = v;
}
void ApplicationSettings_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void ApplicationSettings_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void ApplicationSettings_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void ApplicationSettings_version::setsettings_value(const std::string& v) { _PIMPL_->settings_value = v; }

std::shared_ptr<ApplicationSettings> ApplicationSettings_version::getApplicationSettings_id() const {
    return _PIMPL_->ApplicationSettings_id;
}
void ApplicationSettings_version::setApplicationSettings_id(const std::shared_ptr<ApplicationSettings>& v) {
    _PIMPL_->ApplicationSettings_id = v;
}
std::shared_ptr<ApplicationSettings> ApplicationSettings_version::getApplicationSettings_id(bool load,
                                                                                            const QString& append,
                                                                                            QSqlDatabase* db,
                                                                                            QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->ApplicationSettings_id;
    korvane::orm::loadRelation(*this, "{ApplicationSettings_version_id} | ApplicationSettings_id", append, db, error,
                               [this](const ApplicationSettings_version& fetched) {
                                   _PIMPL_->ApplicationSettings_id = fetched._PIMPL_->ApplicationSettings_id;
                               });
    return _PIMPL_->ApplicationSettings_id;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ApplicationSettings_version>& d) {
    d.table("t_ApplicationSettings_version");
    d.id("ApplicationSettings_version_id", &ApplicationSettings_version::getApplicationSettings_version_id,
         &ApplicationSettings_version::setApplicationSettings_version_id);
    d.column("version", &ApplicationSettings_version::getversion, &ApplicationSettings_version::setversion);
    d.column("edited_by_user_uuid", &ApplicationSettings_version::getedited_by_user_uuid,
             &ApplicationSettings_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &ApplicationSettings_version::getedited_at_ts,
             &ApplicationSettings_version::setedited_at_ts);
    d.column("settings_value", &ApplicationSettings_version::getsettings_value,
             &ApplicationSettings_version::setsettings_value);
    d.manyToOne("ApplicationSettings_id", &ApplicationSettings_version::getApplicationSettings_id,
                &ApplicationSettings_version::setApplicationSettings_id);
}

static const korvane::orm::Factory<ApplicationSettings_version> factoryOfApplicationSettings_version(
    "ApplicationSettings_version");
