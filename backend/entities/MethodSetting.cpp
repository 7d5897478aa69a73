#include "entities/MethodSetting.h"

#include "orm/ClassRegistry.h"
#include "orm/LazyRelation.h"

struct MethodSetting::MethodSetting_impl {
    QUuid MethodSetting_id;
    QUuid current_version_id;
    QUuid created_by_user_uuid;
    std::string created_at_ts;
    std::string method_name;
    bool predefined = false;
    std::vector<std::shared_ptr<MethodSetting_version>> relationship_with_version;
};

MethodSetting::MethodSetting() : _PIMPL_(std::make_unique<MethodSetting_impl>()) {}
MethodSetting::MethodSetting(const QUuid& id) : MethodSetting() { _PIMPL_->MethodSetting_id = id; }
MethodSetting::MethodSetting(const MethodSetting& other) : _PIMPL_(std::make_unique<MethodSetting_impl>(*other._PIMPL_)) {}
MethodSetting::MethodSetting(MethodSetting&& other) noexcept = default;
MethodSetting& MethodSetting::operator=(const MethodSetting& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<MethodSetting_impl>(*other._PIMPL_);
    return *this;
}
MethodSetting& MethodSetting::operator=(MethodSetting&& other) noexcept = default;
MethodSetting::~MethodSetting() = default;

QUuid MethodSetting::getMethodSetting_id() const { return _PIMPL_->MethodSetting_id; }
QUuid MethodSetting::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
QUuid MethodSetting::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string MethodSetting::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
std::string MethodSetting::getmethod_name() const { return _PIMPL_->method_name; }
bool MethodSetting::getpredefined() const { return _PIMPL_->predefined; }
void MethodSetting::setMethodSetting_id(const QUuid& v) { _PIMPL_->MethodSetting_id = v; }
void MethodSetting::setcurrent_version_id(const QUuid& v) { _PIMPL_->current_version_id = v; }
void MethodSetting::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void MethodSetting::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void MethodSetting::setmethod_name(const std::string& v) { _PIMPL_->method_name = v; }
void MethodSetting::setpredefined(const bool& v) { _PIMPL_->predefined = v; }

std::vector<std::shared_ptr<MethodSetting_version>> MethodSetting::getrelationship_with_version() const { return _PIMPL_->relationship_with_version; }
std::vector<std::shared_ptr<MethodSetting_version>>& MethodSetting::relationship_with_version() { return _PIMPL_->relationship_with_version; }
const std::vector<std::shared_ptr<MethodSetting_version>>& MethodSetting::relationship_with_version() const { return _PIMPL_->relationship_with_version; }
void MethodSetting::setrelationship_with_version(const std::vector<std::shared_ptr<MethodSetting_version>>& v) { _PIMPL_->relationship_with_version = v; }
std::vector<std::shared_ptr<MethodSetting_version>> MethodSetting::getrelationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<MethodSetting_version>>& MethodSetting::relationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{MethodSetting_id} | relationship_with_version", append, db, error,
                               [this](const MethodSetting& fetched) { _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version; });
    return _PIMPL_->relationship_with_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MethodSetting>& d) {
    d.table("t_MethodSetting");
    d.id("MethodSetting_id", &MethodSetting::getMethodSetting_id, &MethodSetting::setMethodSetting_id);
    d.column("current_version_id", &MethodSetting::getcurrent_version_id, &MethodSetting::setcurrent_version_id);
    d.column("created_by_user_uuid", &MethodSetting::getcreated_by_user_uuid, &MethodSetting::setcreated_by_user_uuid);
    d.column("created_at_ts", &MethodSetting::getcreated_at_ts, &MethodSetting::setcreated_at_ts);
    d.column("method_name", &MethodSetting::getmethod_name, &MethodSetting::setmethod_name);
    d.column("predefined", &MethodSetting::getpredefined, &MethodSetting::setpredefined);
    d.oneToMany("relationship_with_version", &MethodSetting::getrelationship_with_version, &MethodSetting::setrelationship_with_version, "MethodSetting_id");
}

static const korvane::orm::Factory<MethodSetting> factoryOfMethodSetting("MethodSetting");

struct MethodSetting_version::MethodSetting_version_impl {
    QUuid MethodSetting_version_id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    std::string method_setting_data;
    bool active = false;
    std::shared_ptr<MethodSetting> MethodSetting_id;
};

MethodSetting_version::MethodSetting_version() : _PIMPL_(std::make_unique<MethodSetting_version_impl>()) {}
MethodSetting_version::MethodSetting_version(const QUuid& id) : MethodSetting_version() { _PIMPL_->MethodSetting_version_id = id; }
MethodSetting_version::MethodSetting_version(const MethodSetting_version& other) : _PIMPL_(std::make_unique<MethodSetting_version_impl>(*other._PIMPL_)) {}
MethodSetting_version::MethodSetting_version(MethodSetting_version&& other) noexcept = default;
MethodSetting_version& MethodSetting_version::operator=(const MethodSetting_version& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<MethodSetting_version_impl>(*other._PIMPL_);
    return *this;
}
MethodSetting_version& MethodSetting_version::operator=(MethodSetting_version&& other) noexcept = default;
MethodSetting_version::~MethodSetting_version() = default;

QUuid MethodSetting_version::getMethodSetting_version_id() const { return _PIMPL_->MethodSetting_version_id; }
std::string MethodSetting_version::getversion() const { return _PIMPL_->version; }
QUuid MethodSetting_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string MethodSetting_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
std::string MethodSetting_version::getmethod_setting_data() const { return _PIMPL_->method_setting_data; }
bool MethodSetting_version::getactive() const { return _PIMPL_->active; }
void MethodSetting_version::setMethodSetting_version_id(const QUuid& v) { _PIMPL_->MethodSetting_version_id = v; }
void MethodSetting_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void MethodSetting_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void MethodSetting_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void MethodSetting_version::setmethod_setting_data(const std::string& v) { _PIMPL_->method_setting_data = v; }
void MethodSetting_version::setactive(const bool& v) { _PIMPL_->active = v; }

std::shared_ptr<MethodSetting> MethodSetting_version::getMethodSetting_id() const { return _PIMPL_->MethodSetting_id; }
void MethodSetting_version::setMethodSetting_id(const std::shared_ptr<MethodSetting>& v) { _PIMPL_->MethodSetting_id = v; }
std::shared_ptr<MethodSetting> MethodSetting_version::getMethodSetting_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->MethodSetting_id;
    korvane::orm::loadRelation(*this, "{MethodSetting_version_id} | MethodSetting_id", append, db, error,
                               [this](const MethodSetting_version& fetched) { _PIMPL_->MethodSetting_id = fetched._PIMPL_->MethodSetting_id; });
    return _PIMPL_->MethodSetting_id;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MethodSetting_version>& d) {
    d.table("t_MethodSetting_version");
    d.id("MethodSetting_version_id", &MethodSetting_version::getMethodSetting_version_id, &MethodSetting_version::setMethodSetting_version_id);
    d.column("version", &MethodSetting_version::getversion, &MethodSetting_version::setversion);
    d.column("edited_by_user_uuid", &MethodSetting_version::getedited_by_user_uuid, &MethodSetting_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &MethodSetting_version::getedited_at_ts, &MethodSetting_version::setedited_at_ts);
    d.column("method_setting_data", &MethodSetting_version::getmethod_setting_data, &MethodSetting_version::setmethod_setting_data);
    d.column("active", &MethodSetting_version::getactive, &MethodSetting_version::setactive);
    d.manyToOne("MethodSetting_id", &MethodSetting_version::getMethodSetting_id, &MethodSetting_version::setMethodSetting_id);
}

static const korvane::orm::Factory<MethodSetting_version> factoryOfMethodSetting_version("MethodSetting_version");
