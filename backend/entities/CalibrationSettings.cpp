#include "entities/CalibrationSettings.h"

#include "entities/PhBuffer.h"
#include "orm/ClassRegistry.h"
#include "orm/LazyRelation.h"

struct PhCalibrationSetting::PhCalibrationSetting_impl {
    QUuid PhCalibrationSetting_id;
    QUuid current_version_id;
    QUuid created_by_user_uuid;
    std::string created_at_ts;
    bool predefined = false;
    std::vector<std::shared_ptr<PhCalibrationSetting_version>> relationship_with_version;
};

PhCalibrationSetting::PhCalibrationSetting() : _PIMPL_(std::make_unique<PhCalibrationSetting_impl>()) {}
PhCalibrationSetting::PhCalibrationSetting(const QUuid& id) : PhCalibrationSetting() { _PIMPL_->PhCalibrationSetting_id = id; }
PhCalibrationSetting::PhCalibrationSetting(const PhCalibrationSetting& other) : _PIMPL_(std::make_unique<PhCalibrationSetting_impl>(*other._PIMPL_)) {}
PhCalibrationSetting::PhCalibrationSetting(PhCalibrationSetting&& other) noexcept = default;
PhCalibrationSetting& PhCalibrationSetting::operator=(const PhCalibrationSetting& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<PhCalibrationSetting_impl>(*other._PIMPL_);
    return *this;
}
PhCalibrationSetting& PhCalibrationSetting::operator=(PhCalibrationSetting&& other) noexcept = default;
PhCalibrationSetting::~PhCalibrationSetting() = default;

QUuid PhCalibrationSetting::getPhCalibrationSetting_id() const { return _PIMPL_->PhCalibrationSetting_id; }
QUuid PhCalibrationSetting::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
QUuid PhCalibrationSetting::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string PhCalibrationSetting::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
bool PhCalibrationSetting::getpredefined() const { return _PIMPL_->predefined; }
void PhCalibrationSetting::setPhCalibrationSetting_id(const QUuid& v) { _PIMPL_->PhCalibrationSetting_id = v; }
void PhCalibrationSetting::setcurrent_version_id(const QUuid& v) { _PIMPL_->current_version_id = v; }
void PhCalibrationSetting::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void PhCalibrationSetting::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void PhCalibrationSetting::setpredefined(const bool& v) { _PIMPL_->predefined = v; }

std::vector<std::shared_ptr<PhCalibrationSetting_version>> PhCalibrationSetting::getrelationship_with_version() const { return _PIMPL_->relationship_with_version; }
std::vector<std::shared_ptr<PhCalibrationSetting_version>>& PhCalibrationSetting::relationship_with_version() { return _PIMPL_->relationship_with_version; }
const std::vector<std::shared_ptr<PhCalibrationSetting_version>>& PhCalibrationSetting::relationship_with_version() const { return _PIMPL_->relationship_with_version; }
void PhCalibrationSetting::setrelationship_with_version(const std::vector<std::shared_ptr<PhCalibrationSetting_version>>& v) { _PIMPL_->relationship_with_version = v; }
std::vector<std::shared_ptr<PhCalibrationSetting_version>> PhCalibrationSetting::getrelationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<PhCalibrationSetting_version>>& PhCalibrationSetting::relationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{PhCalibrationSetting_id} | relationship_with_version", append, db, error,
                               [this](const PhCalibrationSetting& fetched) { _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version; });
    return _PIMPL_->relationship_with_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhCalibrationSetting>& d) {
    d.table("t_PhCalibrationSetting");
    d.id("PhCalibrationSetting_id", &PhCalibrationSetting::getPhCalibrationSetting_id, &PhCalibrationSetting::setPhCalibrationSetting_id);
    d.column("current_version_id", &PhCalibrationSetting::getcurrent_version_id, &PhCalibrationSetting::setcurrent_version_id);
    d.column("created_by_user_uuid", &PhCalibrationSetting::getcreated_by_user_uuid, &PhCalibrationSetting::setcreated_by_user_uuid);
    d.column("created_at_ts", &PhCalibrationSetting::getcreated_at_ts, &PhCalibrationSetting::setcreated_at_ts);
    d.column("predefined", &PhCalibrationSetting::getpredefined, &PhCalibrationSetting::setpredefined);
    d.oneToMany("relationship_with_version", &PhCalibrationSetting::getrelationship_with_version, &PhCalibrationSetting::setrelationship_with_version, "PhCalibrationSetting_id");
}

static const korvane::orm::Factory<PhCalibrationSetting> factoryOfPhCalibrationSetting("PhCalibrationSetting");

struct PhCalibrationSetting_version::PhCalibrationSetting_version_impl {
    QUuid PhCalibrationSetting_version_id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    bool auto_cal = false;
    bool hmk = false;
    std::string calibration_type;
    std::string name;
    std::shared_ptr<PhCalibrationSetting> PhCalibrationSetting_id;
    std::shared_ptr<PhBufferset_version> relationship_with_bufferset;
};

PhCalibrationSetting_version::PhCalibrationSetting_version() : _PIMPL_(std::make_unique<PhCalibrationSetting_version_impl>()) {}
PhCalibrationSetting_version::PhCalibrationSetting_version(const QUuid& id) : PhCalibrationSetting_version() { _PIMPL_->PhCalibrationSetting_version_id = id; }
PhCalibrationSetting_version::PhCalibrationSetting_version(const PhCalibrationSetting_version& other) : _PIMPL_(std::make_unique<PhCalibrationSetting_version_impl>(*other._PIMPL_)) {}
PhCalibrationSetting_version::PhCalibrationSetting_version(PhCalibrationSetting_version&& other) noexcept = default;
PhCalibrationSetting_version& PhCalibrationSetting_version::operator=(const PhCalibrationSetting_version& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<PhCalibrationSetting_version_impl>(*other._PIMPL_);
    return *this;
}
PhCalibrationSetting_version& PhCalibrationSetting_version::operator=(PhCalibrationSetting_version&& other) noexcept = default;
PhCalibrationSetting_version::~PhCalibrationSetting_version() = default;

QUuid PhCalibrationSetting_version::getPhCalibrationSetting_version_id() const { return _PIMPL_->PhCalibrationSetting_version_id; }
std::string PhCalibrationSetting_version::getversion() const { return _PIMPL_->version; }
QUuid PhCalibrationSetting_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string PhCalibrationSetting_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
bool PhCalibrationSetting_version::getauto_cal() const { return _PIMPL_->auto_cal; }
bool PhCalibrationSetting_version::gethmk() const { return _PIMPL_->hmk; }
std::string PhCalibrationSetting_version::getcalibration_type() const { return _PIMPL_->calibration_type; }
std::string PhCalibrationSetting_version::getname() const { return _PIMPL_->name; }
void PhCalibrationSetting_version::setPhCalibrationSetting_version_id(const QUuid& v) { _PIMPL_->PhCalibrationSetting_version_id = v; }
void PhCalibrationSetting_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void PhCalibrationSetting_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void PhCalibrationSetting_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void PhCalibrationSetting_version::setauto_cal(const bool& v) { _PIMPL_->auto_cal = v; }
void PhCalibrationSetting_version::sethmk(const bool& v) { _PIMPL_->hmk = v; }
void PhCalibrationSetting_version::setcalibration_type(const std::string& v) { _PIMPL_->calibration_type = v; }
void PhCalibrationSetting_version::setname(const std::string& v) { _PIMPL_->name = v; }

std::shared_ptr<PhCalibrationSetting> PhCalibrationSetting_version::getPhCalibrationSetting_id() const { return _PIMPL_->PhCalibrationSetting_id; }
void PhCalibrationSetting_version::setPhCalibrationSetting_id(const std::shared_ptr<PhCalibrationSetting>& v) { _PIMPL_->PhCalibrationSetting_id = v; }
std::shared_ptr<PhCalibrationSetting> PhCalibrationSetting_version::getPhCalibrationSetting_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->PhCalibrationSetting_id;
    korvane::orm::loadRelation(*this, "{PhCalibrationSetting_version_id} | PhCalibrationSetting_id", append, db, error,
                               [this](const PhCalibrationSetting_version& fetched) { _PIMPL_->PhCalibrationSetting_id = fetched._PIMPL_->PhCalibrationSetting_id; });
    return _PIMPL_->PhCalibrationSetting_id;
}

std::shared_ptr<PhBufferset_version> PhCalibrationSetting_version::getrelationship_with_bufferset() const { return _PIMPL_->relationship_with_bufferset; }
void PhCalibrationSetting_version::setrelationship_with_bufferset(const std::shared_ptr<PhBufferset_version>& v) { _PIMPL_->relationship_with_bufferset = v; }
std::shared_ptr<PhBufferset_version> PhCalibrationSetting_version::getrelationship_with_bufferset(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_bufferset;
    korvane::orm::loadRelation(*this, "{PhCalibrationSetting_version_id} | relationship_with_bufferset", append, db, error,
                               [this](const PhCalibrationSetting_version& fetched) { _PIMPL_->relationship_with_bufferset = fetched._PIMPL_->relationship_with_bufferset; });
    return _PIMPL_->relationship_with_bufferset;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhCalibrationSetting_version>& d) {
    d.table("t_PhCalibrationSetting_version");
    d.id("PhCalibrationSetting_version_id", &PhCalibrationSetting_version::getPhCalibrationSetting_version_id, &PhCalibrationSetting_version::setPhCalibrationSetting_version_id);
    d.column("version", &PhCalibrationSetting_version::getversion, &PhCalibrationSetting_version::setversion);
    d.column("edited_by_user_uuid", &PhCalibrationSetting_version::getedited_by_user_uuid, &PhCalibrationSetting_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &PhCalibrationSetting_version::getedited_at_ts, &PhCalibrationSetting_version::setedited_at_ts);
    d.column("auto_cal", &PhCalibrationSetting_version::getauto_cal, &PhCalibrationSetting_version::setauto_cal);
    d.column("hmk", &PhCalibrationSetting_version::gethmk, &PhCalibrationSetting_version::sethmk);
    d.column("calibration_type", &PhCalibrationSetting_version::getcalibration_type, &PhCalibrationSetting_version::setcalibration_type);
    d.column("name", &PhCalibrationSetting_version::getname, &PhCalibrationSetting_version::setname);
    d.manyToOne("PhCalibrationSetting_id", &PhCalibrationSetting_version::getPhCalibrationSetting_id, &PhCalibrationSetting_version::setPhCalibrationSetting_id);
    d.manyToOne("relationship_with_bufferset", &PhCalibrationSetting_version::getrelationship_with_bufferset, &PhCalibrationSetting_version::setrelationship_with_bufferset);
}

static const korvane::orm::Factory<PhCalibrationSetting_version> factoryOfPhCalibrationSetting_version("PhCalibrationSetting_version");

struct ConductivityCalibrationSetting::ConductivityCalibrationSetting_impl {
    QUuid ConductivityCalibrationSetting_id;
    QUuid current_version_id;
    QUuid created_by_user_uuid;
    std::string created_at_ts;
    bool predefined = false;
    std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>> relationship_with_version;
};

ConductivityCalibrationSetting::ConductivityCalibrationSetting() : _PIMPL_(std::make_unique<ConductivityCalibrationSetting_impl>()) {}
ConductivityCalibrationSetting::ConductivityCalibrationSetting(const QUuid& id) : ConductivityCalibrationSetting() { _PIMPL_->ConductivityCalibrationSetting_id = id; }
ConductivityCalibrationSetting::ConductivityCalibrationSetting(const ConductivityCalibrationSetting& other) : _PIMPL_(std::make_unique<ConductivityCalibrationSetting_impl>(*other._PIMPL_)) {}
ConductivityCalibrationSetting::ConductivityCalibrationSetting(ConductivityCalibrationSetting&& other) noexcept = default;
ConductivityCalibrationSetting& ConductivityCalibrationSetting::operator=(const ConductivityCalibrationSetting& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<ConductivityCalibrationSetting_impl>(*other._PIMPL_);
    return *this;
}
ConductivityCalibrationSetting& ConductivityCalibrationSetting::operator=(ConductivityCalibrationSetting&& other) noexcept = default;
ConductivityCalibrationSetting::~ConductivityCalibrationSetting() = default;

QUuid ConductivityCalibrationSetting::getConductivityCalibrationSetting_id() const { return _PIMPL_->ConductivityCalibrationSetting_id; }
QUuid ConductivityCalibrationSetting::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
QUuid ConductivityCalibrationSetting::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string ConductivityCalibrationSetting::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
bool ConductivityCalibrationSetting::getpredefined() const { return _PIMPL_->predefined; }
void ConductivityCalibrationSetting::setConductivityCalibrationSetting_id(const QUuid& v) { _PIMPL_->ConductivityCalibrationSetting_id = v; }
void ConductivityCalibrationSetting::setcurrent_version_id(const QUuid& v) { _PIMPL_->current_version_id = v; }
void ConductivityCalibrationSetting::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void ConductivityCalibrationSetting::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void ConductivityCalibrationSetting::setpredefined(const bool& v) { _PIMPL_->predefined = v; }

std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>> ConductivityCalibrationSetting::getrelationship_with_version() const { return _PIMPL_->relationship_with_version; }
std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>>& ConductivityCalibrationSetting::relationship_with_version() { return _PIMPL_->relationship_with_version; }
const std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>>& ConductivityCalibrationSetting::relationship_with_version() const { return _PIMPL_->relationship_with_version; }
void ConductivityCalibrationSetting::setrelationship_with_version(const std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>>& v) { _PIMPL_->relationship_with_version = v; }
std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>> ConductivityCalibrationSetting::getrelationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<ConductivityCalibrationSetting_version>>& ConductivityCalibrationSetting::relationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{ConductivityCalibrationSetting_id} | relationship_with_version", append, db, error,
                               [this](const ConductivityCalibrationSetting& fetched) { _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version; });
    return _PIMPL_->relationship_with_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ConductivityCalibrationSetting>& d) {
    d.table("t_ConductivityCalibrationSetting");
    d.id("ConductivityCalibrationSetting_id", &ConductivityCalibrationSetting::getConductivityCalibrationSetting_id, &ConductivityCalibrationSetting::setConductivityCalibrationSetting_id);
    d.column("current_version_id", &ConductivityCalibrationSetting::getcurrent_version_id, &ConductivityCalibrationSetting::setcurrent_version_id);
    d.column("created_by_user_uuid", &ConductivityCalibrationSetting::getcreated_by_user_uuid, &ConductivityCalibrationSetting::setcreated_by_user_uuid);
    d.column("created_at_ts", &ConductivityCalibrationSetting::getcreated_at_ts, &ConductivityCalibrationSetting::setcreated_at_ts);
    d.column("predefined", &ConductivityCalibrationSetting::getpredefined, &ConductivityCalibrationSetting::setpredefined);
    d.oneToMany("relationship_with_version", &ConductivityCalibrationSetting::getrelationship_with_version, &ConductivityCalibrationSetting::setrelationship_with_version, "ConductivityCalibrationSetting_id");
}

static const korvane::orm::Factory<ConductivityCalibrationSetting> factoryOfConductivityCalibrationSetting("ConductivityCalibrationSetting");

struct ConductivityCalibrationSetting_version::ConductivityCalibrationSetting_version_impl {
    QUuid ConductivityCalibrationSetting_version_id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    std::string calib_type;
    std::string standard;
    std::string reference_temp;
    std::string temp_compensation;
    double cell_constant = 0.0;
    double temp_comp_in_percent = 0.0;
    double temp_comp_factor = 0.0;
    std::shared_ptr<ConductivityCalibrationSetting> ConductivityCalibrationSetting_id;
};

ConductivityCalibrationSetting_version::ConductivityCalibrationSetting_version() : _PIMPL_(std::make_unique<ConductivityCalibrationSetting_version_impl>()) {}
ConductivityCalibrationSetting_version::ConductivityCalibrationSetting_version(const QUuid& id) : ConductivityCalibrationSetting_version() { _PIMPL_->ConductivityCalibrationSetting_version_id = id; }
ConductivityCalibrationSetting_version::ConductivityCalibrationSetting_version(const ConductivityCalibrationSetting_version& other) : _PIMPL_(std::make_unique<ConductivityCalibrationSetting_version_impl>(*other._PIMPL_)) {}
ConductivityCalibrationSetting_version::ConductivityCalibrationSetting_version(ConductivityCalibrationSetting_version&& other) noexcept = default;
ConductivityCalibrationSetting_version& ConductivityCalibrationSetting_version::operator=(const ConductivityCalibrationSetting_version& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<ConductivityCalibrationSetting_version_impl>(*other._PIMPL_);
    return *this;
}
ConductivityCalibrationSetting_version& ConductivityCalibrationSetting_version::operator=(ConductivityCalibrationSetting_version&& other) noexcept = default;
ConductivityCalibrationSetting_version::~ConductivityCalibrationSetting_version() = default;

QUuid ConductivityCalibrationSetting_version::getConductivityCalibrationSetting_version_id() const { return _PIMPL_->ConductivityCalibrationSetting_version_id; }
std::string ConductivityCalibrationSetting_version::getversion() const { return _PIMPL_->version; }
QUuid ConductivityCalibrationSetting_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string ConductivityCalibrationSetting_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
std::string ConductivityCalibrationSetting_version::getcalib_type() const { return _PIMPL_->calib_type; }
std::string ConductivityCalibrationSetting_version::getstandard() const { return _PIMPL_->standard; }
std::string ConductivityCalibrationSetting_version::getreference_temp() const { return _PIMPL_->reference_temp; }
std::string ConductivityCalibrationSetting_version::gettemp_compensation() const { return _PIMPL_->temp_compensation; }
double ConductivityCalibrationSetting_version::getcell_constant() const { return _PIMPL_->cell_constant; }
double ConductivityCalibrationSetting_version::gettemp_comp_in_percent() const { return _PIMPL_->temp_comp_in_percent; }
double ConductivityCalibrationSetting_version::gettemp_comp_factor() const { return _PIMPL_->temp_comp_factor; }
void ConductivityCalibrationSetting_version::setConductivityCalibrationSetting_version_id(const QUuid& v) { _PIMPL_->ConductivityCalibrationSetting_version_id = v; }
void ConductivityCalibrationSetting_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void ConductivityCalibrationSetting_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void ConductivityCalibrationSetting_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void ConductivityCalibrationSetting_version::setcalib_type(const std::string& v) { _PIMPL_->calib_type = v; }
void ConductivityCalibrationSetting_version::setstandard(const std::string& v) { _PIMPL_->standard = v; }
void ConductivityCalibrationSetting_version::setreference_temp(const std::string& v) { _PIMPL_->reference_temp = v; }
void ConductivityCalibrationSetting_version::settemp_compensation(const std::string& v) { _PIMPL_->temp_compensation = v; }
void ConductivityCalibrationSetting_version::setcell_constant(const double& v) { _PIMPL_->cell_constant = v; }
void ConductivityCalibrationSetting_version::settemp_comp_in_percent(const double& v) { _PIMPL_->temp_comp_in_percent = v; }
void ConductivityCalibrationSetting_version::settemp_comp_factor(const double& v) { _PIMPL_->temp_comp_factor = v; }

std::shared_ptr<ConductivityCalibrationSetting> ConductivityCalibrationSetting_version::getConductivityCalibrationSetting_id() const { return _PIMPL_->ConductivityCalibrationSetting_id; }
void ConductivityCalibrationSetting_version::setConductivityCalibrationSetting_id(const std::shared_ptr<ConductivityCalibrationSetting>& v) { _PIMPL_->ConductivityCalibrationSetting_id = v; }
std::shared_ptr<ConductivityCalibrationSetting> ConductivityCalibrationSetting_version::getConductivityCalibrationSetting_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->ConductivityCalibrationSetting_id;
    korvane::orm::loadRelation(*this, "{ConductivityCalibrationSetting_version_id} | ConductivityCalibrationSetting_id", append, db, error,
                               [this](const ConductivityCalibrationSetting_version& fetched) { _PIMPL_->ConductivityCalibrationSetting_id = fetched._PIMPL_->ConductivityCalibrationSetting_id; });
    return _PIMPL_->ConductivityCalibrationSetting_id;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<ConductivityCalibrationSetting_version>& d) {
    d.table("t_ConductivityCalibrationSetting_version");
    d.id("ConductivityCalibrationSetting_version_id", &ConductivityCalibrationSetting_version::getConductivityCalibrationSetting_version_id, &ConductivityCalibrationSetting_version::setConductivityCalibrationSetting_version_id);
    d.column("version", &ConductivityCalibrationSetting_version::getversion, &ConductivityCalibrationSetting_version::setversion);
    d.column("edited_by_user_uuid", &ConductivityCalibrationSetting_version::getedited_by_user_uuid, &ConductivityCalibrationSetting_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &ConductivityCalibrationSetting_version::getedited_at_ts, &ConductivityCalibrationSetting_version::setedited_at_ts);
    d.column("calib_type", &ConductivityCalibrationSetting_version::getcalib_type, &ConductivityCalibrationSetting_version::setcalib_type);
    d.column("standard", &ConductivityCalibrationSetting_version::getstandard, &ConductivityCalibrationSetting_version::setstandard);
    d.column("reference_temp", &ConductivityCalibrationSetting_version::getreference_temp, &ConductivityCalibrationSetting_version::setreference_temp);
    d.column("temp_compensation", &ConductivityCalibrationSetting_version::gettemp_compensation, &ConductivityCalibrationSetting_version::settemp_compensation);
    d.column("cell_constant", &ConductivityCalibrationSetting_version::getcell_constant, &ConductivityCalibrationSetting_version::setcell_constant);
    d.column("temp_comp_in_percent", &ConductivityCalibrationSetting_version::gettemp_comp_in_percent, &ConductivityCalibrationSetting_version::settemp_comp_in_percent);
    d.column("temp_comp_factor", &ConductivityCalibrationSetting_version::gettemp_comp_factor, &ConductivityCalibrationSetting_version::settemp_comp_factor);
    d.manyToOne("ConductivityCalibrationSetting_id", &ConductivityCalibrationSetting_version::getConductivityCalibrationSetting_id, &ConductivityCalibrationSetting_version::setConductivityCalibrationSetting_id);
}

static const korvane::orm::Factory<ConductivityCalibrationSetting_version> factoryOfConductivityCalibrationSetting_version("ConductivityCalibrationSetting_version");

struct TurbidityCalibrationSetting::TurbidityCalibrationSetting_impl {
    QUuid TurbidityCalibrationSetting_id;
    QUuid current_version_id;
    QUuid created_by_user_uuid;
    std::string created_at_ts;
    bool predefined = false;
    std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>> relationship_with_version;
};

TurbidityCalibrationSetting::TurbidityCalibrationSetting() : _PIMPL_(std::make_unique<TurbidityCalibrationSetting_impl>()) {}
TurbidityCalibrationSetting::TurbidityCalibrationSetting(const QUuid& id) : TurbidityCalibrationSetting() { _PIMPL_->TurbidityCalibrationSetting_id = id; }
TurbidityCalibrationSetting::TurbidityCalibrationSetting(const TurbidityCalibrationSetting& other) : _PIMPL_(std::make_unique<TurbidityCalibrationSetting_impl>(*other._PIMPL_)) {}
TurbidityCalibrationSetting::TurbidityCalibrationSetting(TurbidityCalibrationSetting&& other) noexcept = default;
TurbidityCalibrationSetting& TurbidityCalibrationSetting::operator=(const TurbidityCalibrationSetting& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<TurbidityCalibrationSetting_impl>(*other._PIMPL_);
    return *this;
}
TurbidityCalibrationSetting& TurbidityCalibrationSetting::operator=(TurbidityCalibrationSetting&& other) noexcept = default;
TurbidityCalibrationSetting::~TurbidityCalibrationSetting() = default;

QUuid TurbidityCalibrationSetting::getTurbidityCalibrationSetting_id() const { return _PIMPL_->TurbidityCalibrationSetting_id; }
QUuid TurbidityCalibrationSetting::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
QUuid TurbidityCalibrationSetting::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string TurbidityCalibrationSetting::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
bool TurbidityCalibrationSetting::getpredefined() const { return _PIMPL_->predefined; }
void TurbidityCalibrationSetting::setTurbidityCalibrationSetting_id(const QUuid& v) { _PIMPL_->TurbidityCalibrationSetting_id = v; }
void TurbidityCalibrationSetting::setcurrent_version_id(const QUuid& v) { _PIMPL_->current_version_id = v; }
void TurbidityCalibrationSetting::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void TurbidityCalibrationSetting::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void TurbidityCalibrationSetting::setpredefined(const bool& v) { _PIMPL_->predefined = v; }

std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>> TurbidityCalibrationSetting::getrelationship_with_version() const { return _PIMPL_->relationship_with_version; }
std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>>& TurbidityCalibrationSetting::relationship_with_version() { return _PIMPL_->relationship_with_version; }
const std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>>& TurbidityCalibrationSetting::relationship_with_version() const { return _PIMPL_->relationship_with_version; }
void TurbidityCalibrationSetting::setrelationship_with_version(const std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>>& v) { _PIMPL_->relationship_with_version = v; }
std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>> TurbidityCalibrationSetting::getrelationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<TurbidityCalibrationSetting_version>>& TurbidityCalibrationSetting::relationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{TurbidityCalibrationSetting_id} | relationship_with_version", append, db, error,
                               [this](const TurbidityCalibrationSetting& fetched) { _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version; });
    return _PIMPL_->relationship_with_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<TurbidityCalibrationSetting>& d) {
    d.table("t_TurbidityCalibrationSetting");
    d.id("TurbidityCalibrationSetting_id", &TurbidityCalibrationSetting::getTurbidityCalibrationSetting_id, &TurbidityCalibrationSetting::setTurbidityCalibrationSetting_id);
    d.column("current_version_id", &TurbidityCalibrationSetting::getcurrent_version_id, &TurbidityCalibrationSetting::setcurrent_version_id);
    d.column("created_by_user_uuid", &TurbidityCalibrationSetting::getcreated_by_user_uuid, &TurbidityCalibrationSetting::setcreated_by_user_uuid);
    d.column("created_at_ts", &TurbidityCalibrationSetting::getcreated_at_ts, &TurbidityCalibrationSetting::setcreated_at_ts);
    d.column("predefined", &TurbidityCalibrationSetting::getpredefined, &TurbidityCalibrationSetting::setpredefined);
    d.oneToMany("relationship_with_version", &TurbidityCalibrationSetting::getrelationship_with_version, &TurbidityCalibrationSetting::setrelationship_with_version, "TurbidityCalibrationSetting_id");
}

static const korvane::orm::Factory<TurbidityCalibrationSetting> factoryOfTurbidityCalibrationSetting("TurbidityCalibrationSetting");

struct TurbidityCalibrationSetting_version::TurbidityCalibrationSetting_version_impl {
    QUuid TurbidityCalibrationSetting_version_id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    std::string calib_type;
    std::shared_ptr<TurbidityCalibrationSetting> TurbidityCalibrationSetting_id;
};

TurbidityCalibrationSetting_version::TurbidityCalibrationSetting_version() : _PIMPL_(std::make_unique<TurbidityCalibrationSetting_version_impl>()) {}
TurbidityCalibrationSetting_version::TurbidityCalibrationSetting_version(const QUuid& id) : TurbidityCalibrationSetting_version() { _PIMPL_->TurbidityCalibrationSetting_version_id = id; }
TurbidityCalibrationSetting_version::TurbidityCalibrationSetting_version(const TurbidityCalibrationSetting_version& other) : _PIMPL_(std::make_unique<TurbidityCalibrationSetting_version_impl>(*other._PIMPL_)) {}
TurbidityCalibrationSetting_version::TurbidityCalibrationSetting_version(TurbidityCalibrationSetting_version&& other) noexcept = default;
TurbidityCalibrationSetting_version& TurbidityCalibrationSetting_version::operator=(const TurbidityCalibrationSetting_version& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<TurbidityCalibrationSetting_version_impl>(*other._PIMPL_);
    return *this;
}
TurbidityCalibrationSetting_version& TurbidityCalibrationSetting_version::operator=(TurbidityCalibrationSetting_version&& other) noexcept = default;
TurbidityCalibrationSetting_version::~TurbidityCalibrationSetting_version() = default;

QUuid TurbidityCalibrationSetting_version::getTurbidityCalibrationSetting_version_id() const { return _PIMPL_->TurbidityCalibrationSetting_version_id; }
std::string TurbidityCalibrationSetting_version::getversion() const { return _PIMPL_->version; }
QUuid TurbidityCalibrationSetting_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string TurbidityCalibrationSetting_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
std::string TurbidityCalibrationSetting_version::getcalib_type() const { return _PIMPL_->calib_type; }
void TurbidityCalibrationSetting_version::setTurbidityCalibrationSetting_version_id(const QUuid& v) { _PIMPL_->TurbidityCalibrationSetting_version_id = v; }
void TurbidityCalibrationSetting_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void TurbidityCalibrationSetting_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void TurbidityCalibrationSetting_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void TurbidityCalibrationSetting_version::setcalib_type(const std::string& v) { _PIMPL_->calib_type = v; }

std::shared_ptr<TurbidityCalibrationSetting> TurbidityCalibrationSetting_version::getTurbidityCalibrationSetting_id() const { return _PIMPL_->TurbidityCalibrationSetting_id; }
void TurbidityCalibrationSetting_version::setTurbidityCalibrationSetting_id(const std::shared_ptr<TurbidityCalibrationSetting>& v) { _PIMPL_->TurbidityCalibrationSetting_id = v; }
std::shared_ptr<TurbidityCalibrationSetting> TurbidityCalibrationSetting_version::getTurbidityCalibrationSetting_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->TurbidityCalibrationSetting_id;
    korvane::orm::loadRelation(*this, "{TurbidityCalibrationSetting_version_id} | TurbidityCalibrationSetting_id", append, db, error,
                               [this](const TurbidityCalibrationSetting_version& fetched) { _PIMPL_->TurbidityCalibrationSetting_id = fetched._PIMPL_->TurbidityCalibrationSetting_id; });
    return _PIMPL_->TurbidityCalibrationSetting_id;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<TurbidityCalibrationSetting_version>& d) {
    d.table("t_TurbidityCalibrationSetting_version");
    d.id("TurbidityCalibrationSetting_version_id", &TurbidityCalibrationSetting_version::getTurbidityCalibrationSetting_version_id, &TurbidityCalibrationSetting_version::setTurbidityCalibrationSetting_version_id);
    d.column("version", &TurbidityCalibrationSetting_version::getversion, &TurbidityCalibrationSetting_version::setversion);
    d.column("edited_by_user_uuid", &TurbidityCalibrationSetting_version::getedited_by_user_uuid, &TurbidityCalibrationSetting_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &TurbidityCalibrationSetting_version::getedited_at_ts, &TurbidityCalibrationSetting_version::setedited_at_ts);
    d.column("calib_type", &TurbidityCalibrationSetting_version::getcalib_type, &TurbidityCalibrationSetting_version::setcalib_type);
    d.manyToOne("TurbidityCalibrationSetting_id", &TurbidityCalibrationSetting_version::getTurbidityCalibrationSetting_id, &TurbidityCalibrationSetting_version::setTurbidityCalibrationSetting_id);
}

static const korvane::orm::Factory<TurbidityCalibrationSetting_version> factoryOfTurbidityCalibrationSetting_version("TurbidityCalibrationSetting_version");
