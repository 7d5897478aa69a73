#include "entities/ApiAccess.h"

#include "orm/ClassRegistry.h"
#include "orm/LazyRelation.h"

struct ApiAccess::ApiAccess_impl {
    std::string ApiAccess_id;
    std::string current_version_id;
    std::string created_at_ts;
    std::string created_by_user_uuid;
    bool predefined = false;
    std::string user_uuid;
    std::string name;
    std::vector<std::shared_ptr<ApiAccess_version>> relationship_with_version;
};

ApiAccess::ApiAccess() : _PIMPL_(std::make_unique<ApiAccess_impl>()) {}
ApiAccess::ApiAccess(const std::string& id) : ApiAccess() { _PIMPL_->ApiAccess_id = id; }
ApiAccess::ApiAccess(const ApiAccess& other) : _PIMPL_(std::make_unique<ApiAccess_impl>(*other._PIMPL_)) {}
ApiAccess::ApiAccess(ApiAccess&& other) noexcept = default;
ApiAccess& ApiAccess::operator=(const ApiAccess& other) {
    if (this != &other) *_PIMPL_ = *other._PIMPL_;
    return *this;
}
ApiAccess& ApiAccess::operator=(ApiAccess&& other) noexcept = default;
ApiAccess::~ApiAccess() = default;

std::string ApiAccess::getApiAccess_id() const { return _PIMPL_->ApiAccess_id; }
std::string ApiAccess::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
std::string ApiAccess::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
std::string ApiAccess::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
bool ApiAccess::getpredefined() const { return _PIMPL_->predefined; }
std::string ApiAccess::getuser_uuid() const { return _PIMPL_->user_uuid; }
std::string ApiAccess::getname() const { return _PIMPL_->name; }
void ApiAccess::setApiAccess_id(const std::string& v) { _PIMPL_->ApiAccess_id = v; }
void ApiAccess::setcurrent_version_id(const std::string& v) { _PIMPL_->current_version_id = v; }
void ApiAccess::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void ApiAccess::setcreated_by_user_uuid(const std::string& v) { _PIMPL_->created_by_user_uuid = v; }
void ApiAccess::setpredefined(const bool& v) { _PIMPL_->predefined = v; }
void ApiAccess::setuser_uuid(const std::string& v) { _PIMPL_->user_uuid = v; }
void ApiAccess::setname(const std::string& v) { _PIMPL_->name = v; }

std::vector<std::shared_ptr<ApiAccess_version>> ApiAccess::getrelationship_with_version() const {
    return _PIMPL_->relationship_with_version;
}
std::vector<std::shared_ptr<ApiAccess_version>>& ApiAccess::relationship_with_version() {
    return _PIMPL_->relationship_with_version;
}
const std::vector<std::shared_ptr<ApiAccess_version>>& ApiAccess::relationship_with_version() const {
    return _PIMPL_->relationship_with_version;
}
void ApiAccess::setrelationship_with_version(const std::vector<std::shared_ptr<ApiAccess_version>>& v) {
    _PIMPL_->relationship_with_version = v;
}
std::vector<std::shared_ptr<ApiAccess_version>> ApiAccess::getrelationship_with_version(bool load,
                                                                                        const QString& append,
                                                                                        QSqlDatabase* db,
                                                                                        QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<ApiAccess_version>>& ApiAccess::relationship_with_version(bool load, const QString& append,
                                                                                      QSqlDatabase* db,
                                                                                      QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{ApiAccess_id} | relationship_with_version", append, db, error,
                               [this](const ApiAccess& fetched) {
                                   _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version;
                               });
    return _PIMPL_->relationship_with_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ApiAccess>& d) {
    d.table("t_ApiAccess");
    d.id("ApiAccess_id", &ApiAccess::getApiAccess_id, &ApiAccess::setApiAccess_id);
    d.column("current_version_id", &ApiAccess::getcurrent_version_id, &ApiAccess::setcurrent_version_id);
    d.column("created_at_ts", &ApiAccess::getcreated_at_ts, &ApiAccess::setcreated_at_ts);
    d.column("created_by_user_uuid", &ApiAccess::getcreated_by_user_uuid, &ApiAccess::setcreated_by_user_uuid);
    d.column("predefined", &ApiAccess::getpredefined, &ApiAccess::setpredefined);
    d.column("user_uuid", &ApiAccess::getuser_uuid, &ApiAccess::setuser_uuid);
    d.column("name", &ApiAccess::getname, &ApiAccess::setname);
    d.oneToMany("relationship_with_version", &ApiAccess::getrelationship_with_version,
                &ApiAccess::setrelationship_with_version, "ApiAccess_id");
}

static const korvane::orm::Factory<ApiAccess> factoryOfApiAccess("ApiAccess");

struct ApiAccess_version::ApiAccess_version_impl {
    std::string ApiAccess_version_id;
    std::string version;
    std::string edited_by_user_uuid;
    std::string edited_at_ts;
    std::string encrypted_secret;
    std::string permissions;
    std::string expiry_date;
    bool is_active = false;
    std::shared_ptr<ApiAccess> ApiAccess_id;
};

ApiAccess_version::ApiAccess_version() : _PIMPL_(std::make_unique<ApiAccess_version_impl>()) {}
ApiAccess_version::ApiAccess_version(const std::string& id) : ApiAccess_version() {
    _PIMPL_->ApiAccess_version_id = id;
}
ApiAccess_version::ApiAccess_version(const ApiAccess_version& other)
    : _PIMPL_(std::make_unique<ApiAccess_version_impl>(*other._PIMPL_)) {}
ApiAccess_version::ApiAccess_version(ApiAccess_version&& other) noexcept = default;
ApiAccess_version& ApiAccess_version::operator=(const ApiAccess_version& other) {
    if (this != &other) *_PIMPL_ = *other._PIMPL_;
    return *this;
}
ApiAccess_version& ApiAccess_version::operator=(ApiAccess_version&& other) noexcept = default;
ApiAccess_version::~ApiAccess_version() = default;

std::string ApiAccess_version::getApiAccess_version_id() const { return _PIMPL_->ApiAccess_version_id; }
std::string ApiAccess_version::getversion() const { return _PIMPL_->version; }
std::string ApiAccess_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string ApiAccess_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
std::string ApiAccess_version::getencrypted_secret() const { return _PIMPL_->encrypted_secret; }
std::string ApiAccess_version::getpermissions() const { return _PIMPL_->permissions; }
std::string ApiAccess_version::getexpiry_date() const { return _PIMPL_->expiry_date; }
bool ApiAccess_version::getis_active() const { return _PIMPL_->is_active; }
void ApiAccess_version::setApiAccess_version_id(const std::string& v) { _PIMPL_->ApiAccess_version_id = v; }
void ApiAccess_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void ApiAccess_version::setedited_by_user_uuid(const std::string& v) { _PIMPL_->edited_by_user_uuid = v; }
void ApiAccess_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void ApiAccess_version::setencrypted_secret(const std::string& v) { _PIMPL_->encrypted_secret = v; }
void ApiAccess_version::setpermissions(const std::string& v) { _PIMPL_->permissions = v; }
void ApiAccess_version::setexpiry_date(const std::string& v) { _PIMPL_->expiry_date = v; }
void ApiAccess_version::setis_active(const bool& v) { _PIMPL_->is_active = v; }

std::shared_ptr<ApiAccess> ApiAccess_version::getApiAccess_id() const { return _PIMPL_->ApiAccess_id; }
void ApiAccess_version::setApiAccess_id(const std::shared_ptr<ApiAccess>& v) { _PIMPL_->ApiAccess_id = v; }
std::shared_ptr<ApiAccess> ApiAccess_version::getApiAccess_id(bool load, const QString& append, QSqlDatabase* db,
                                                              QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->ApiAccess_id;
    korvane::orm::loadRelation(
        *this, "{ApiAccess_version_id} | ApiAccess_id", append, db, error,
        [this](const ApiAccess_version& fetched) { _PIMPL_->ApiAccess_id = fetched._PIMPL_->ApiAccess_id; });
    return _PIMPL_->ApiAccess_id;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ApiAccess_version>& d) {
    d.table("t_ApiAccess_version");
    d.id("ApiAccess_version_id", &ApiAccess_version::getApiAccess_version_id,
         &ApiAccess_version::setApiAccess_version_id);
    d.column("version", &ApiAccess_version::getversion, &ApiAccess_version::setversion);
    d.column("edited_by_user_uuid", &ApiAccess_version::getedited_by_user_uuid,
             &ApiAccess_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &ApiAccess_version::getedited_at_ts, &ApiAccess_version::setedited_at_ts);
    d.column("encrypted_secret", &ApiAccess_version::getencrypted_secret, &ApiAccess_version::setencrypted_secret);
    d.column("permissions", &ApiAccess_version::getpermissions, &ApiAccess_version::setpermissions);
    d.column("expiry_date", &ApiAccess_version::getexpiry_date, &ApiAccess_version::setexpiry_date);
    d.column("is_active", &ApiAccess_version::getis_active, &ApiAccess_version::setis_active);
    d.manyToOne("ApiAccess_id", &ApiAccess_version::getApiAccess_id, &ApiAccess_version::setApiAccess_id);
}

static const korvane::orm::Factory<ApiAccess_version> factoryOfApiAccess_version("ApiAccess_version");
