#include "entities/MeasurementResults.h"

#include "orm/ClassRegistry.h"
#include "orm/LazyRelation.h"

struct MeasurementResults::MeasurementResults_impl {
    QUuid MeasurementResults_id;
    std::string current_version_id;
    QUuid created_by_user_uuid;
    std::string created_at_ts;
    std::vector<std::shared_ptr<MeasurementResults_version>> relationship_with_version;
};

MeasurementResults::MeasurementResults() : _PIMPL_(std::make_unique<MeasurementResults_impl>()) {}
MeasurementResults::MeasurementResults(const QUuid& id) : MeasurementResults() { _PIMPL_->MeasurementResults_id = id; }
MeasurementResults::MeasurementResults(const MeasurementResults& other) : _PIMPL_(std::make_unique<MeasurementResults_impl>(*other._PIMPL_)) {}
MeasurementResults::MeasurementResults(MeasurementResults&& other) noexcept = default;
MeasurementResults& MeasurementResults::operator=(const MeasurementResults& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<MeasurementResults_impl>(*other._PIMPL_);
    return *this;
}
MeasurementResults& MeasurementResults::operator=(MeasurementResults&& other) noexcept = default;
MeasurementResults::~MeasurementResults() = default;

QUuid MeasurementResults::getMeasurementResults_id() const { return _PIMPL_->MeasurementResults_id; }
std::string MeasurementResults::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
QUuid MeasurementResults::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string MeasurementResults::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
void MeasurementResults::setMeasurementResults_id(const QUuid& v) { _PIMPL_->MeasurementResults_id = v; }
void MeasurementResults::setcurrent_version_id(const std::string& v) { _PIMPL_->current_version_id = v; }
void MeasurementResults::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void MeasurementResults::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }

std::vector<std::shared_ptr<MeasurementResults_version>> MeasurementResults::getrelationship_with_version() const { return _PIMPL_->relationship_with_version; }
std::vector<std::shared_ptr<MeasurementResults_version>>& MeasurementResults::relationship_with_version() { return _PIMPL_->relationship_with_version; }
const std::vector<std::shared_ptr<MeasurementResults_version>>& MeasurementResults::relationship_with_version() const { return _PIMPL_->relationship_with_version; }
void MeasurementResults::setrelationship_with_version(const std::vector<std::shared_ptr<MeasurementResults_version>>& v) { _PIMPL_->relationship_with_version = v; }
std::vector<std::shared_ptr<MeasurementResults_version>> MeasurementResults::getrelationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<MeasurementResults_version>>& MeasurementResults::relationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{MeasurementResults_id} | relationship_with_version", append, db, error,
                               [this](const MeasurementResults& fetched) { _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version; });
    return _PIMPL_->relationship_with_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MeasurementResults>& d) {
    d.table("t_MeasurementResults");
    d.id("MeasurementResults_id", &MeasurementResults::getMeasurementResults_id, &MeasurementResults::setMeasurementResults_id);
    d.column("current_version_id", &MeasurementResults::getcurrent_version_id, &MeasurementResults::setcurrent_version_id);
    d.column("created_by_user_uuid", &MeasurementResults::getcreated_by_user_uuid, &MeasurementResults::setcreated_by_user_uuid);
    d.column("created_at_ts", &MeasurementResults::getcreated_at_ts, &MeasurementResults::setcreated_at_ts);
    d.oneToMany("relationship_with_version", &MeasurementResults::getrelationship_with_version, &MeasurementResults::setrelationship_with_version, "MeasurementResults_id");
}

static const korvane::orm::Factory<MeasurementResults> factoryOfMeasurementResults("MeasurementResults");

struct MeasurementResults_version::MeasurementResults_version_impl {
    QUuid MeasurementResults_version_id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    std::string results_value;
    std::string username;
    std::string method_name;
    std::string sample_id;
    std::shared_ptr<MeasurementResults> MeasurementResults_id;
};

MeasurementResults_version::MeasurementResults_version() : _PIMPL_(std::make_unique<MeasurementResults_version_impl>()) {}
MeasurementResults_version::MeasurementResults_version(const QUuid& id) : MeasurementResults_version() { _PIMPL_->MeasurementResults_version_id = id; }
MeasurementResults_version::MeasurementResults_version(const MeasurementResults_version& other) : _PIMPL_(std::make_unique<MeasurementResults_version_impl>(*other._PIMPL_)) {}
MeasurementResults_version::MeasurementResults_version(MeasurementResults_version&& other) noexcept = default;
MeasurementResults_version& MeasurementResults_version::operator=(const MeasurementResults_version& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<MeasurementResults_version_impl>(*other._PIMPL_);
    return *this;
}
MeasurementResults_version& MeasurementResults_version::operator=(MeasurementResults_version&& other) noexcept = default;
MeasurementResults_version::~MeasurementResults_version() = default;

QUuid MeasurementResults_version::getMeasurementResults_version_id() const { return _PIMPL_->MeasurementResults_version_id; }
std::string MeasurementResults_version::getversion() const { return _PIMPL_->version; }
QUuid MeasurementResults_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string MeasurementResults_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
std::string MeasurementResults_version::getresults_value() const { return _PIMPL_->results_value; }
std::string MeasurementResults_version::getusername() const { return _PIMPL_->username; }
std::string MeasurementResults_version::getmethod_name() const { return _PIMPL_->method_name; }
std::string MeasurementResults_version::getsample_id() const { return _PIMPL_->sample_id; }
void MeasurementResults_version::setMeasurementResults_version_id(const QUuid& v) { _PIMPL_->MeasurementResults_version_id = v; }
void MeasurementResults_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void MeasurementResults_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void MeasurementResults_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void MeasurementResults_version::setresults_value(const std::string& v) { _PIMPL_->results_value = v; }
void MeasurementResults_version::setusername(const std::string& v) { _PIMPL_->username = v; }
void MeasurementResults_version::setmethod_name(const std::string& v) { _PIMPL_->method_name = v; }
void MeasurementResults_version::setsample_id(const std::string& v) { _PIMPL_->sample_id = v; }

std::shared_ptr<MeasurementResults> MeasurementResults_version::getMeasurementResults_id() const { return _PIMPL_->MeasurementResults_id; }
void MeasurementResults_version::setMeasurementResults_id(const std::shared_ptr<MeasurementResults>& v) { _PIMPL_->MeasurementResults_id = v; }
std::shared_ptr<MeasurementResults> MeasurementResults_version::getMeasurementResults_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->MeasurementResults_id;
    korvane::orm::loadRelation(*this, "{MeasurementResults_version_id} | MeasurementResults_id", append, db, error,
                               [this](const MeasurementResults_version& fetched) { _PIMPL_->MeasurementResults_id = fetched._PIMPL_->MeasurementResults_id; });
    return _PIMPL_->MeasurementResults_id;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MeasurementResults_version>& d) {
    d.table("t_MeasurementResults_version");
    d.id("MeasurementResults_version_id", &MeasurementResults_version::getMeasurementResults_version_id, &MeasurementResults_version::setMeasurementResults_version_id);
    d.column("version", &MeasurementResults_version::getversion, &MeasurementResults_version::setversion);
    d.column("edited_by_user_uuid", &MeasurementResults_version::getedited_by_user_uuid, &MeasurementResults_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &MeasurementResults_version::getedited_at_ts, &MeasurementResults_version::setedited_at_ts);
    d.column("results_value", &MeasurementResults_version::getresults_value, &MeasurementResults_version::setresults_value);
    d.column("username", &MeasurementResults_version::getusername, &MeasurementResults_version::setusername);
    d.column("method_name", &MeasurementResults_version::getmethod_name, &MeasurementResults_version::setmethod_name);
    d.column("sample_id", &MeasurementResults_version::getsample_id, &MeasurementResults_version::setsample_id);
    d.manyToOne("MeasurementResults_id", &MeasurementResults_version::getMeasurementResults_id, &MeasurementResults_version::setMeasurementResults_id);
}

static const korvane::orm::Factory<MeasurementResults_version> factoryOfMeasurementResults_version("MeasurementResults_version");
