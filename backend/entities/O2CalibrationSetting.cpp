#include "entities/O2CalibrationSetting.h"

#include "orm/ClassRegistry.h"
#include "orm/LazyRelation.h"

struct O2CalibrationSetting::O2CalibrationSetting_impl {
    QUuid O2CalibrationSetting_id;
    QUuid current_version_id;
    QUuid created_by_user_uuid;
    std::string created_at_ts;
    bool predefined = false;
    std::vector<std::shared_ptr<O2CalibrationSetting_version>> relationship_with_version;
};

O2CalibrationSetting::O2CalibrationSetting() : _PIMPL_(std::make_unique<O2CalibrationSetting_impl>()) {}
O2CalibrationSetting::O2CalibrationSetting(const QUuid& id) : O2CalibrationSetting() { _PIMPL_->O2CalibrationSetting_id = id; }
O2CalibrationSetting::O2CalibrationSetting(const O2CalibrationSetting& other) : _PIMPL_(std::make_unique<O2CalibrationSetting_impl>(*other._PIMPL_)) {}
O2CalibrationSetting::O2CalibrationSetting(O2CalibrationSetting&& other) noexcept = default;
O2CalibrationSetting& O2CalibrationSetting::operator=(const O2CalibrationSetting& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<O2CalibrationSetting_impl>(*other._PIMPL_);
    return *this;
}
O2CalibrationSetting& O2CalibrationSetting::operator=(O2CalibrationSetting&& other) noexcept = default;
O2CalibrationSetting::~O2CalibrationSetting() = default;

QUuid O2CalibrationSetting::getO2CalibrationSetting_id() const { return _PIMPL_->O2CalibrationSetting_id; }
QUuid O2CalibrationSetting::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
QUuid O2CalibrationSetting::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string O2CalibrationSetting::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
bool O2CalibrationSetting::getpredefined() const { return _PIMPL_->predefined; }
void O2CalibrationSetting::setO2CalibrationSetting_id(const QUuid& v) { _PIMPL_->O2CalibrationSetting_id = v; }
void O2CalibrationSetting::setcurrent_version_id(const QUuid& v) { _PIMPL_->current_version_id = v; }
void O2CalibrationSetting::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void O2CalibrationSetting::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void O2CalibrationSetting::setpredefined(const bool& v) { _PIMPL_->predefined = v; }

std::vector<std::shared_ptr<O2CalibrationSetting_version>> O2CalibrationSetting::getrelationship_with_version() const { return _PIMPL_->relationship_with_version; }
std::vector<std::shared_ptr<O2CalibrationSetting_version>>& O2CalibrationSetting::relationship_with_version() { return _PIMPL_->relationship_with_version; }
const std::vector<std::shared_ptr<O2CalibrationSetting_version>>& O2CalibrationSetting::relationship_with_version() const { return _PIMPL_->relationship_with_version; }
void O2CalibrationSetting::setrelationship_with_version(const std::vector<std::shared_ptr<O2CalibrationSetting_version>>& v) { _PIMPL_->relationship_with_version = v; }
std::vector<std::shared_ptr<O2CalibrationSetting_version>> O2CalibrationSetting::getrelationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<O2CalibrationSetting_version>>& O2CalibrationSetting::relationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{O2CalibrationSetting_id} | relationship_with_version", append, db, error,
                               [this](const O2CalibrationSetting& fetched) { _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version; });
    return _PIMPL_->relationship_with_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<O2CalibrationSetting>& d) {
    d.table("t_O2CalibrationSetting");
    d.id("O2CalibrationSetting_id", &O2CalibrationSetting::getO2CalibrationSetting_id, &O2CalibrationSetting::setO2CalibrationSetting_id);
    d.column("current_version_id", &O2CalibrationSetting::getcurrent_version_id, &O2CalibrationSetting::setcurrent_version_id);
    d.column("created_by_user_uuid", &O2CalibrationSetting::getcreated_by_user_uuid, &O2CalibrationSetting::setcreated_by_user_uuid);
    d.column("created_at_ts", &O2CalibrationSetting::getcreated_at_ts, &O2CalibrationSetting::setcreated_at_ts);
    d.column("predefined", &O2CalibrationSetting::getpredefined, &O2CalibrationSetting::setpredefined);
    d.oneToMany("relationship_with_version", &O2CalibrationSetting::getrelationship_with_version, &O2CalibrationSetting::setrelationship_with_version, "O2CalibrationSetting_id");
}

static const korvane::orm::Factory<O2CalibrationSetting> factoryOfO2CalibrationSetting("O2CalibrationSetting");

struct O2CalibrationSetting_version::O2CalibrationSetting_version_impl {
    QUuid O2CalibrationSetting_version_id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    bool lyr_check = false;
    std::string calib_procedure;
    double reference_value = 0.0;
    bool zero_cal = false;
    std::shared_ptr<O2CalibrationSetting> O2CalibrationSetting_id;
};

O2CalibrationSetting_version::O2CalibrationSetting_version() : _PIMPL_(std::make_unique<O2CalibrationSetting_version_impl>()) {}
O2CalibrationSetting_version::O2CalibrationSetting_version(const QUuid& id) : O2CalibrationSetting_version() { _PIMPL_->O2CalibrationSetting_version_id = id; }
O2CalibrationSetting_version::O2CalibrationSetting_version(const O2CalibrationSetting_version& other) : _PIMPL_(std::make_unique<O2CalibrationSetting_version_impl>(*other._PIMPL_)) {}
O2CalibrationSetting_version::O2CalibrationSetting_version(O2CalibrationSetting_version&& other) noexcept = default;
O2CalibrationSetting_version& O2CalibrationSetting_version::operator=(const O2CalibrationSetting_version& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<O2CalibrationSetting_version_impl>(*other._PIMPL_);
    return *this;
}
O2CalibrationSetting_version& O2CalibrationSetting_version::operator=(O2CalibrationSetting_version&& other) noexcept = default;
O2CalibrationSetting_version::~O2CalibrationSetting_version() = default;

QUuid O2CalibrationSetting_version::getO2CalibrationSetting_version_id() const { return _PIMPL_->O2CalibrationSetting_version_id; }
std::string O2CalibrationSetting_version::getversion() const { return _PIMPL_->version; }
QUuid O2CalibrationSetting_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string O2CalibrationSetting_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
bool O2CalibrationSetting_version::getlyr_check() const { return _PIMPL_->lyr_check; }
std::string O2CalibrationSetting_version::getcalib_procedure() const { return _PIMPL_->calib_procedure; }
double O2CalibrationSetting_version::getreference_value() const { return _PIMPL_->reference_value; }
bool O2CalibrationSetting_version::getzero_cal() const { return _PIMPL_->zero_cal; }
void O2CalibrationSetting_version::setO2CalibrationSetting_version_id(const QUuid& v) { _PIMPL_->O2CalibrationSetting_version_id = v; }
void O2CalibrationSetting_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void O2CalibrationSetting_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void O2CalibrationSetting_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void O2CalibrationSetting_version::setlyr_check(const bool& v) { _PIMPL_->lyr_check = v; }
void O2CalibrationSetting_version::setcalib_procedure(const std::string& v) { _PIMPL_->calib_procedure = v; }
void O2CalibrationSetting_version::setreference_value(const double& v) { _PIMPL_->reference_value = v; }
void O2CalibrationSetting_version::setzero_cal(const bool& v) { _PIMPL_->zero_cal = v; }

std::shared_ptr<O2CalibrationSetting> O2CalibrationSetting_version::getO2CalibrationSetting_id() const { return _PIMPL_->O2CalibrationSetting_id; }
void O2CalibrationSetting_version::setO2CalibrationSetting_id(const std::shared_ptr<O2CalibrationSetting>& v) { _PIMPL_->O2CalibrationSetting_id = v; }
std::shared_ptr<O2CalibrationSetting> O2CalibrationSetting_version::getO2CalibrationSetting_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->O2CalibrationSetting_id;
    korvane::orm::loadRelation(*this, "{O2CalibrationSetting_version_id} | O2CalibrationSetting_id", append, db, error,
                               [this](const O2CalibrationSetting_version& fetched) { _PIMPL_->O2CalibrationSetting_id = fetched._PIMPL_->O2CalibrationSetting_id; });
    return _PIMPL_->O2CalibrationSetting_id;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<O2CalibrationSetting_version>& d) {
    d.table("t_O2CalibrationSetting_version");
    d.id("O2CalibrationSetting_version_id", &O2CalibrationSetting_version::getO2CalibrationSetting_version_id, &O2CalibrationSetting_version::setO2CalibrationSetting_version_id);
    d.column("version", &O2CalibrationSetting_version::getversion, &O2CalibrationSetting_version::setversion);
    d.column("edited_by_user_uuid", &O2CalibrationSetting_version::getedited_by_user_uuid, &O2CalibrationSetting_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &O2CalibrationSetting_version::getedited_at_ts, &O2CalibrationSetting_version::setedited_at_ts);
    d.column("lyr_check", &O2CalibrationSetting_version::getlyr_check, &O2CalibrationSetting_version::setlyr_check);
    d.column("calib_procedure", &O2CalibrationSetting_version::getcalib_procedure, &O2CalibrationSetting_version::setcalib_procedure);
    d.column("reference_value", &O2CalibrationSetting_version::getreference_value, &O2CalibrationSetting_version::setreference_value);
    d.column("zero_cal", &O2CalibrationSetting_version::getzero_cal, &O2CalibrationSetting_version::setzero_cal);
    d.manyToOne("O2CalibrationSetting_id", &O2CalibrationSetting_version::getO2CalibrationSetting_id, &O2CalibrationSetting_version::setO2CalibrationSetting_id);
}

static const korvane::orm::Factory<O2CalibrationSetting_version> factoryOfO2CalibrationSetting_version("O2CalibrationSetting_version");
namespace {
template <class V>
korvane::orm::Column<O2CalibrationSetting_version_v1> fieldColumn(const QString& name,
                                                                   V O2CalibrationSetting_version_v1::*field) {
    return {name, [field](const O2CalibrationSetting_version_v1& o) { return korvane::orm::toVariant(o.*field); },
            [field](O2CalibrationSetting_version_v1& o, const QVariant& v) { korvane::orm::fromVariant(v, o.*field); }};
}
}  // namespace

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<O2CalibrationSetting_version_v1>& d) {
    using V1 = O2CalibrationSetting_version_v1;
    d.table("t_O2CalibrationSetting_version");
    d.idColumn = fieldColumn("O2CalibrationSetting_version_id", &V1::O2CalibrationSetting_version_id);
    d.keyFromColumn = [](const QVariant& v) { return QUuid::fromString(v.toString()).toString(); };
    d.columns = {fieldColumn("version", &V1::version),
                 fieldColumn("edited_by_user_uuid", &V1::edited_by_user_uuid),
                 fieldColumn("edited_at_ts", &V1::edited_at_ts),
                 fieldColumn("lyr_check", &V1::lyr_check),
                 fieldColumn("calib_procedure", &V1::calib_procedure),
                 fieldColumn("reference_value", &V1::reference_value),
                 fieldColumn("O2CalibrationSetting_id", &V1::O2CalibrationSetting_id)};
}

static const korvane::orm::Factory<O2CalibrationSetting_version_v1> factoryOfO2CalibrationSetting_version_v1(
    "O2CalibrationSetting_version_v1");
