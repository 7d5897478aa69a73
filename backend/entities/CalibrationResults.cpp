#include "entities/CalibrationResults.h"

#include "entities/KnownDevices.h"
#include "orm/ClassRegistry.h"
#include "orm/LazyRelation.h"

struct CalibrationResults::CalibrationResults_impl {
    QUuid id;
    QUuid current_version_id;
    QUuid created_by_user_uuid;
    std::string created_at_ts;
    std::string type;
    std::string sensor_internal_calibration_id;
    std::vector<std::shared_ptr<CalibrationResults_version>> relationship_with_version;
    std::shared_ptr<Known_devices> relationship_with_known_device;
};

CalibrationResults::CalibrationResults() : _PIMPL_(std::make_unique<CalibrationResults_impl>()) {}
CalibrationResults::CalibrationResults(const QUuid& id) : CalibrationResults() { _PIMPL_->id = id; }
CalibrationResults::CalibrationResults(const CalibrationResults& other) : _PIMPL_(std::make_unique<CalibrationResults_impl>(*other._PIMPL_)) {}
CalibrationResults::CalibrationResults(CalibrationResults&& other) noexcept = default;
CalibrationResults& CalibrationResults::operator=(const CalibrationResults& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<CalibrationResults_impl>(*other._PIMPL_);
    return *this;
}
CalibrationResults& CalibrationResults::operator=(CalibrationResults&& other) noexcept = default;
CalibrationResults::~CalibrationResults() = default;

QUuid CalibrationResults::getid() const { return _PIMPL_->id; }
QUuid CalibrationResults::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
QUuid CalibrationResults::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string CalibrationResults::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
std::string CalibrationResults::gettype() const { return _PIMPL_->type; }
std::string CalibrationResults::getsensor_internal_calibration_id() const { return _PIMPL_->sensor_internal_calibration_id; }
void CalibrationResults::setid(const QUuid& v) { _PIMPL_->id = v; }
void CalibrationResults::setcurrent_version_id(const QUuid& v) { _PIMPL_->current_version_id = v; }
void CalibrationResults::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void CalibrationResults::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void CalibrationResults::settype(const std::string& v) { _PIMPL_->type = v; }
void CalibrationResults::setsensor_internal_calibration_id(const std::string& v) { _PIMPL_->sensor_internal_calibration_id = v; }

std::vector<std::shared_ptr<CalibrationResults_version>> CalibrationResults::getrelationship_with_version() const { return _PIMPL_->relationship_with_version; }
std::vector<std::shared_ptr<CalibrationResults_version>>& CalibrationResults::relationship_with_version() { return _PIMPL_->relationship_with_version; }
const std::vector<std::shared_ptr<CalibrationResults_version>>& CalibrationResults::relationship_with_version() const { return _PIMPL_->relationship_with_version; }
void CalibrationResults::setrelationship_with_version(const std::vector<std::shared_ptr<CalibrationResults_version>>& v) { _PIMPL_->relationship_with_version = v; }
std::vector<std::shared_ptr<CalibrationResults_version>> CalibrationResults::getrelationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<CalibrationResults_version>>& CalibrationResults::relationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{id} | relationship_with_version", append, db, error,
                               [this](const CalibrationResults& fetched) { _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version; });
    return _PIMPL_->relationship_with_version;
}

std::shared_ptr<Known_devices> CalibrationResults::getrelationship_with_known_device() const { return _PIMPL_->relationship_with_known_device; }
void CalibrationResults::setrelationship_with_known_device(const std::shared_ptr<Known_devices>& v) { _PIMPL_->relationship_with_known_device = v; }
std::shared_ptr<Known_devices> CalibrationResults::getrelationship_with_known_device(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_known_device;
    korvane::orm::loadRelation(*this, "{id} | relationship_with_known_device", append, db, error,
                               [this](const CalibrationResults& fetched) { _PIMPL_->relationship_with_known_device = fetched._PIMPL_->relationship_with_known_device; });
    return _PIMPL_->relationship_with_known_device;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<CalibrationResults>& d) {
    d.table("t_CalibrationResults");
    d.id("id", &CalibrationResults::getid, &CalibrationResults::setid);
    d.column("current_version_id", &CalibrationResults::getcurrent_version_id, &CalibrationResults::setcurrent_version_id);
    d.column("created_by_user_uuid", &CalibrationResults::getcreated_by_user_uuid, &CalibrationResults::setcreated_by_user_uuid);
    d.column("created_at_ts", &CalibrationResults::getcreated_at_ts, &CalibrationResults::setcreated_at_ts);
    d.column("type", &CalibrationResults::gettype, &CalibrationResults::settype);
    d.column("sensor_internal_calibration_id", &CalibrationResults::getsensor_internal_calibration_id, &CalibrationResults::setsensor_internal_calibration_id);
    d.oneToMany("relationship_with_version", &CalibrationResults::getrelationship_with_version, &CalibrationResults::setrelationship_with_version, "Item_id");
    d.manyToOne("relationship_with_known_device", &CalibrationResults::getrelationship_with_known_device, &CalibrationResults::setrelationship_with_known_device);
}

static const korvane::orm::Factory<CalibrationResults> factoryOfCalibrationResults("CalibrationResults");

struct CalibrationResults_version::CalibrationResults_version_impl {
    QUuid id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    std::string results_value;
    QUuid calib_setting_version_id;
    std::string username;
    std::string method_name;
    std::string sample_id;
    std::shared_ptr<CalibrationResults> Item_id;
};

CalibrationResults_version::CalibrationResults_version() : _PIMPL_(std::make_unique<CalibrationResults_version_impl>()) {}
CalibrationResults_version::CalibrationResults_version(const QUuid& id) : CalibrationResults_version() { _PIMPL_->id = id; }
CalibrationResults_version::CalibrationResults_version(const CalibrationResults_version& other) : _PIMPL_(std::make_unique<CalibrationResults_version_impl>(*other._PIMPL_)) {}
CalibrationResults_version::CalibrationResults_version(CalibrationResults_version&& other) noexcept = default;
CalibrationResults_version& CalibrationResults_version::operator=(const CalibrationResults_version& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<CalibrationResults_version_impl>(*other._PIMPL_);
    return *this;
}
CalibrationResults_version& CalibrationResults_version::operator=(CalibrationResults_version&& other) noexcept = default;
CalibrationResults_version::~CalibrationResults_version() = default;

QUuid CalibrationResults_version::getid() const { return _PIMPL_->id; }
std::string CalibrationResults_version::getversion() const { return _PIMPL_->version; }
QUuid CalibrationResults_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string CalibrationResults_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
std::string CalibrationResults_version::getresults_value() const { return _PIMPL_->results_value; }
QUuid CalibrationResults_version::getcalib_setting_version_id() const { return _PIMPL_->calib_setting_version_id; }
std::string CalibrationResults_version::getusername() const { return _PIMPL_->username; }
std::string CalibrationResults_version::getmethod_name() const { return _PIMPL_->method_name; }
std::string CalibrationResults_version::getsample_id() const { return _PIMPL_->sample_id; }
void CalibrationResults_version::setid(const QUuid& v) { _PIMPL_->id = v; }
void CalibrationResults_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void CalibrationResults_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void CalibrationResults_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void CalibrationResults_version::setresults_value(const std::string& v) { _PIMPL_->results_value = v; }
void CalibrationResults_version::setcalib_setting_version_id(const QUuid& v) { _PIMPL_->calib_setting_version_id = v; }
void CalibrationResults_version::setusername(const std::string& v) { _PIMPL_->username = v; }
void CalibrationResults_version::setmethod_name(const std::string& v) { _PIMPL_->method_name = v; }
void CalibrationResults_version::setsample_id(const std::string& v) { _PIMPL_->sample_id = v; }

std::shared_ptr<CalibrationResults> CalibrationResults_version::getItem_id() const { return _PIMPL_->Item_id; }
void CalibrationResults_version::setItem_id(const std::shared_ptr<CalibrationResults>& v) { _PIMPL_->Item_id = v; }
std::shared_ptr<CalibrationResults> CalibrationResults_version::getItem_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->Item_id;
    korvane::orm::loadRelation(*this, "{id} | Item_id", append, db, error,
                               [this](const CalibrationResults_version& fetched) { _PIMPL_->Item_id = fetched._PIMPL_->Item_id; });
    return _PIMPL_->Item_id;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<CalibrationResults_version>& d) {
    d.table("t_CalibrationResults_version");
    d.id("id", &CalibrationResults_version::getid, &CalibrationResults_version::setid);
    d.column("version", &CalibrationResults_version::getversion, &CalibrationResults_version::setversion);
    d.column("edited_by_user_uuid", &CalibrationResults_version::getedited_by_user_uuid, &CalibrationResults_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &CalibrationResults_version::getedited_at_ts, &CalibrationResults_version::setedited_at_ts);
    d.column("results_value", &CalibrationResults_version::getresults_value, &CalibrationResults_version::setresults_value);
    d.column("calib_setting_version_id", &CalibrationResults_version::getcalib_setting_version_id, &CalibrationResults_version::setcalib_setting_version_id);
    d.column("username", &CalibrationResults_version::getusername, &CalibrationResults_version::setusername);
    d.column("method_name", &CalibrationResults_version::getmethod_name, &CalibrationResults_version::setmethod_name);
    d.column("sample_id", &CalibrationResults_version::getsample_id, &CalibrationResults_version::setsample_id);
    d.manyToOne("Item_id", &CalibrationResults_version::getItem_id, &CalibrationResults_version::setItem_id);
}

static const korvane::orm::Factory<CalibrationResults_version> factoryOfCalibrationResults_version("CalibrationResults_version");
