#include "entities/PhBuffer.h"

#include "entities/CalibrationSettings.h"
#include "orm/ClassRegistry.h"
#include "orm/LazyRelation.h"

struct PhBuffer::PhBuffer_impl {
    QUuid PhBuffer_id;
    QUuid current_version_id;
    bool predefined = false;
    QUuid created_by_user_uuid;
    std::string created_at_ts;
    std::vector<std::shared_ptr<PhBuffer_version>> relationship_with_version;
};

PhBuffer::PhBuffer() : _PIMPL_(std::make_unique<PhBuffer_impl>()) {}
PhBuffer::PhBuffer(const QUuid& id) : PhBuffer() { _PIMPL_->PhBuffer_id = id; }
PhBuffer::PhBuffer(const PhBuffer& other) : _PIMPL_(std::make_unique<PhBuffer_impl>(*other._PIMPL_)) {}
PhBuffer::PhBuffer(PhBuffer&& other) noexcept = default;
PhBuffer& PhBuffer::operator=(const PhBuffer& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<PhBuffer_impl>(*other._PIMPL_);
    return *this;
}
PhBuffer& PhBuffer::operator=(PhBuffer&& other) noexcept = default;
PhBuffer::~PhBuffer() = default;

QUuid PhBuffer::getPhBuffer_id() const { return _PIMPL_->PhBuffer_id; }
QUuid PhBuffer::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
bool PhBuffer::getpredefined() const { return _PIMPL_->predefined; }
QUuid PhBuffer::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string PhBuffer::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
void PhBuffer::setPhBuffer_id(const QUuid& v) { _PIMPL_->PhBuffer_id = v; }
void PhBuffer::setcurrent_version_id(const QUuid& v) { _PIMPL_->current_version_id = v; }
void PhBuffer::setpredefined(const bool& v) { _PIMPL_->predefined = v; }
void PhBuffer::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void PhBuffer::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }

std::vector<std::shared_ptr<PhBuffer_version>> PhBuffer::getrelationship_with_version() const { return _PIMPL_->relationship_with_version; }
std::vector<std::shared_ptr<PhBuffer_version>>& PhBuffer::relationship_with_version() { return _PIMPL_->relationship_with_version; }
const std::vector<std::shared_ptr<PhBuffer_version>>& PhBuffer::relationship_with_version() const { return _PIMPL_->relationship_with_version; }
void PhBuffer::setrelationship_with_version(const std::vector<std::shared_ptr<PhBuffer_version>>& v) { _PIMPL_->relationship_with_version = v; }
std::vector<std::shared_ptr<PhBuffer_version>> PhBuffer::getrelationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<PhBuffer_version>>& PhBuffer::relationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{PhBuffer_id} | relationship_with_version", append, db, error,
                               [this](const PhBuffer& fetched) { _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version; });
    return _PIMPL_->relationship_with_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhBuffer>& d) {
    d.table("t_PhBuffer");
    d.id("PhBuffer_id", &PhBuffer::getPhBuffer_id, &PhBuffer::setPhBuffer_id);
    d.column("current_version_id", &PhBuffer::getcurrent_version_id, &PhBuffer::setcurrent_version_id);
    d.column("predefined", &PhBuffer::getpredefined, &PhBuffer::setpredefined);
    d.column("created_by_user_uuid", &PhBuffer::getcreated_by_user_uuid, &PhBuffer::setcreated_by_user_uuid);
    d.column("created_at_ts", &PhBuffer::getcreated_at_ts, &PhBuffer::setcreated_at_ts);
    d.oneToMany("relationship_with_version", &PhBuffer::getrelationship_with_version, &PhBuffer::setrelationship_with_version, "PhBuffer_id");
}

static const korvane::orm::Factory<PhBuffer> factoryOfPhBuffer("PhBuffer");

struct PhBuffer_version::PhBuffer_version_impl {
    QUuid PhBuffer_version_id;
    std::string version;
    std::string name;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    unsigned int refrence_bufferpoint_index = 0;
    std::string bufferpoints_json;
    bool active = false;
    std::shared_ptr<PhBuffer> PhBuffer_id;
    std::vector<std::shared_ptr<PhBufferset_version>> list_of_PhBufferset_version;
};

PhBuffer_version::PhBuffer_version() : _PIMPL_(std::make_unique<PhBuffer_version_impl>()) {}
PhBuffer_version::PhBuffer_version(const QUuid& id) : PhBuffer_version() { _PIMPL_->PhBuffer_version_id = id; }
PhBuffer_version::PhBuffer_version(const PhBuffer_version& other) : _PIMPL_(std::make_unique<PhBuffer_version_impl>(*other._PIMPL_)) {}
PhBuffer_version::PhBuffer_version(PhBuffer_version&& other) noexcept = default;
PhBuffer_version& PhBuffer_version::operator=(const PhBuffer_version& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<PhBuffer_version_impl>(*other._PIMPL_);
    return *this;
}
PhBuffer_version& PhBuffer_version::operator=(PhBuffer_version&& other) noexcept = default;
PhBuffer_version::~PhBuffer_version() = default;

QUuid PhBuffer_version::getPhBuffer_version_id() const { return _PIMPL_->PhBuffer_version_id; }
std::string PhBuffer_version::getversion() const { return _PIMPL_->version; }
std::string PhBuffer_version::getname() const { return _PIMPL_->name; }
QUuid PhBuffer_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
std::string PhBuffer_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
unsigned int PhBuffer_version::getrefrence_bufferpoint_index() const { return _PIMPL_->refrence_bufferpoint_index; }
std::string PhBuffer_version::getbufferpoints_json() const { return _PIMPL_->bufferpoints_json; }
bool PhBuffer_version::getactive() const { return _PIMPL_->active; }
void PhBuffer_version::setPhBuffer_version_id(const QUuid& v) { _PIMPL_->PhBuffer_version_id = v; }
void PhBuffer_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void PhBuffer_version::setname(const std::string& v) { _PIMPL_->name = v; }
void PhBuffer_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void PhBuffer_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void PhBuffer_version::setrefrence_bufferpoint_index(const unsigned int& v) { _PIMPL_->refrence_bufferpoint_index = v; }
void PhBuffer_version::setbufferpoints_json(const std::string& v) { _PIMPL_->bufferpoints_json = v; }
void PhBuffer_version::setactive(const bool& v) { _PIMPL_->active = v; }

std::shared_ptr<PhBuffer> PhBuffer_version::getPhBuffer_id() const { return _PIMPL_->PhBuffer_id; }
void PhBuffer_version::setPhBuffer_id(const std::shared_ptr<PhBuffer>& v) { _PIMPL_->PhBuffer_id = v; }
std::shared_ptr<PhBuffer> PhBuffer_version::getPhBuffer_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->PhBuffer_id;
    korvane::orm::loadRelation(*this, "{PhBuffer_version_id} | PhBuffer_id", append, db, error,
                               [this](const PhBuffer_version& fetched) { _PIMPL_->PhBuffer_id = fetched._PIMPL_->PhBuffer_id; });
    return _PIMPL_->PhBuffer_id;
}

std::vector<std::shared_ptr<PhBufferset_version>> PhBuffer_version::getlist_of_PhBufferset_version() const { return _PIMPL_->list_of_PhBufferset_version; }
std::vector<std::shared_ptr<PhBufferset_version>>& PhBuffer_version::list_of_PhBufferset_version() { return _PIMPL_->list_of_PhBufferset_version; }
const std::vector<std::shared_ptr<PhBufferset_version>>& PhBuffer_version::list_of_PhBufferset_version() const { return _PIMPL_->list_of_PhBufferset_version; }
void PhBuffer_version::setlist_of_PhBufferset_version(const std::vector<std::shared_ptr<PhBufferset_version>>& v) { _PIMPL_->list_of_PhBufferset_version = v; }
std::vector<std::shared_ptr<PhBufferset_version>> PhBuffer_version::getlist_of_PhBufferset_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return list_of_PhBufferset_version(load, append, db, error);
}
std::vector<std::shared_ptr<PhBufferset_version>>& PhBuffer_version::list_of_PhBufferset_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->list_of_PhBufferset_version;
    korvane::orm::loadRelation(*this, "{PhBuffer_version_id} | list_of_PhBufferset_version", append, db, error,
                               [this](const PhBuffer_version& fetched) { _PIMPL_->list_of_PhBufferset_version = fetched._PIMPL_->list_of_PhBufferset_version; });
    return _PIMPL_->list_of_PhBufferset_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhBuffer_version>& d) {
    d.table("t_PhBuffer_version");
    d.id("PhBuffer_version_id", &PhBuffer_version::getPhBuffer_version_id, &PhBuffer_version::setPhBuffer_version_id);
    d.column("version", &PhBuffer_version::getversion, &PhBuffer_version::setversion);
    d.column("name", &PhBuffer_version::getname, &PhBuffer_version::setname);
    d.column("edited_by_user_uuid", &PhBuffer_version::getedited_by_user_uuid, &PhBuffer_version::setedited_by_user_uuid);
    d.column("edited_at_ts", &PhBuffer_version::getedited_at_ts, &PhBuffer_version::setedited_at_ts);
    d.column("refrence_bufferpoint_index", &PhBuffer_version::getrefrence_bufferpoint_index, &PhBuffer_version::setrefrence_bufferpoint_index);
    d.column("bufferpoints_json", &PhBuffer_version::getbufferpoints_json, &PhBuffer_version::setbufferpoints_json);
    d.column("active", &PhBuffer_version::getactive, &PhBuffer_version::setactive);
    d.manyToOne("PhBuffer_id", &PhBuffer_version::getPhBuffer_id, &PhBuffer_version::setPhBuffer_id);
    d.manyToMany("list_of_PhBufferset_version", &PhBuffer_version::getlist_of_PhBufferset_version, &PhBuffer_version::setlist_of_PhBufferset_version, "t_qxee_PhBufferset_version_PhBuffer_version", "PhBuffer_version_id", "PhBufferset_version_id");
}

static const korvane::orm::Factory<PhBuffer_version> factoryOfPhBuffer_version("PhBuffer_version");

struct PhBufferset::PhBufferset_impl {
    QUuid PhBufferset_id;
    QUuid current_version_id;
    std::string created_at_ts;
    QUuid created_by_user_uuid;
    bool predefined = false;
    std::vector<std::shared_ptr<PhBufferset_version>> relationship_with_version;
};

PhBufferset::PhBufferset() : _PIMPL_(std::make_unique<PhBufferset_impl>()) {}
PhBufferset::PhBufferset(const QUuid& id) : PhBufferset() { _PIMPL_->PhBufferset_id = id; }
PhBufferset::PhBufferset(const PhBufferset& other) : _PIMPL_(std::make_unique<PhBufferset_impl>(*other._PIMPL_)) {}
PhBufferset::PhBufferset(PhBufferset&& other) noexcept = default;
PhBufferset& PhBufferset::operator=(const PhBufferset& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<PhBufferset_impl>(*other._PIMPL_);
    return *this;
}
PhBufferset& PhBufferset::operator=(PhBufferset&& other) noexcept = default;
PhBufferset::~PhBufferset() = default;

QUuid PhBufferset::getPhBufferset_id() const { return _PIMPL_->PhBufferset_id; }
QUuid PhBufferset::getcurrent_version_id() const { return _PIMPL_->current_version_id; }
std::string PhBufferset::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
QUuid PhBufferset::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
bool PhBufferset::getpredefined() const { return _PIMPL_->predefined; }
void PhBufferset::setPhBufferset_id(const QUuid& v) { _PIMPL_->PhBufferset_id = v; }
void PhBufferset::setcurrent_version_id(const QUuid& v) { _PIMPL_->current_version_id = v; }
void PhBufferset::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void PhBufferset::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void PhBufferset::setpredefined(const bool& v) { _PIMPL_->predefined = v; }

std::vector<std::shared_ptr<PhBufferset_version>> PhBufferset::getrelationship_with_version() const { return _PIMPL_->relationship_with_version; }
std::vector<std::shared_ptr<PhBufferset_version>>& PhBufferset::relationship_with_version() { return _PIMPL_->relationship_with_version; }
const std::vector<std::shared_ptr<PhBufferset_version>>& PhBufferset::relationship_with_version() const { return _PIMPL_->relationship_with_version; }
void PhBufferset::setrelationship_with_version(const std::vector<std::shared_ptr<PhBufferset_version>>& v) { _PIMPL_->relationship_with_version = v; }
std::vector<std::shared_ptr<PhBufferset_version>> PhBufferset::getrelationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_version(load, append, db, error);
}
std::vector<std::shared_ptr<PhBufferset_version>>& PhBufferset::relationship_with_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_version;
    korvane::orm::loadRelation(*this, "{PhBufferset_id} | relationship_with_version", append, db, error,
                               [this](const PhBufferset& fetched) { _PIMPL_->relationship_with_version = fetched._PIMPL_->relationship_with_version; });
    return _PIMPL_->relationship_with_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhBufferset>& d) {
    d.table("t_PhBufferset");
    d.id("PhBufferset_id", &PhBufferset::getPhBufferset_id, &PhBufferset::setPhBufferset_id);
    d.column("current_version_id", &PhBufferset::getcurrent_version_id, &PhBufferset::setcurrent_version_id);
    d.column("created_at_ts", &PhBufferset::getcreated_at_ts, &PhBufferset::setcreated_at_ts);
    d.column("created_by_user_uuid", &PhBufferset::getcreated_by_user_uuid, &PhBufferset::setcreated_by_user_uuid);
    d.column("predefined", &PhBufferset::getpredefined, &PhBufferset::setpredefined);
    d.oneToMany("relationship_with_version", &PhBufferset::getrelationship_with_version, &PhBufferset::setrelationship_with_version, "PhBufferset_id");
}

static const korvane::orm::Factory<PhBufferset> factoryOfPhBufferset("PhBufferset");

struct PhBufferset_version::PhBufferset_version_impl {
    QUuid PhBufferset_version_id;
    std::string version;
    std::string name;
    std::string edited_at_ts;
    QUuid edited_by_user_uuid;
    bool active = false;
    std::shared_ptr<PhBufferset> PhBufferset_id;
    std::vector<std::shared_ptr<PhBuffer_version>> relationship_with_buffers;
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>> list_of_PhCalibrationSetting_version;
};

PhBufferset_version::PhBufferset_version() : _PIMPL_(std::make_unique<PhBufferset_version_impl>()) {}
PhBufferset_version::PhBufferset_version(const QUuid& id) : PhBufferset_version() { _PIMPL_->PhBufferset_version_id = id; }
PhBufferset_version::PhBufferset_version(const PhBufferset_version& other) : _PIMPL_(std::make_unique<PhBufferset_version_impl>(*other._PIMPL_)) {}
PhBufferset_version::PhBufferset_version(PhBufferset_version&& other) noexcept = default;
PhBufferset_version& PhBufferset_version::operator=(const PhBufferset_version& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<PhBufferset_version_impl>(*other._PIMPL_);
    return *this;
}
PhBufferset_version& PhBufferset_version::operator=(PhBufferset_version&& other) noexcept = default;
PhBufferset_version::~PhBufferset_version() = default;

QUuid PhBufferset_version::getPhBufferset_version_id() const { return _PIMPL_->PhBufferset_version_id; }
std::string PhBufferset_version::getversion() const { return _PIMPL_->version; }
std::string PhBufferset_version::getname() const { return _PIMPL_->name; }
std::string PhBufferset_version::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
QUuid PhBufferset_version::getedited_by_user_uuid() const { return _PIMPL_->edited_by_user_uuid; }
bool PhBufferset_version::getactive() const { return _PIMPL_->active; }
void PhBufferset_version::setPhBufferset_version_id(const QUuid& v) { _PIMPL_->PhBufferset_version_id = v; }
void PhBufferset_version::setversion(const std::string& v) { _PIMPL_->version = v; }
void PhBufferset_version::setname(const std::string& v) { _PIMPL_->name = v; }
void PhBufferset_version::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void PhBufferset_version::setedited_by_user_uuid(const QUuid& v) { _PIMPL_->edited_by_user_uuid = v; }
void PhBufferset_version::setactive(const bool& v) { _PIMPL_->active = v; }

std::shared_ptr<PhBufferset> PhBufferset_version::getPhBufferset_id() const { return _PIMPL_->PhBufferset_id; }
void PhBufferset_version::setPhBufferset_id(const std::shared_ptr<PhBufferset>& v) { _PIMPL_->PhBufferset_id = v; }
std::shared_ptr<PhBufferset> PhBufferset_version::getPhBufferset_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->PhBufferset_id;
    korvane::orm::loadRelation(*this, "{PhBufferset_version_id} | PhBufferset_id", append, db, error,
                               [this](const PhBufferset_version& fetched) { _PIMPL_->PhBufferset_id = fetched._PIMPL_->PhBufferset_id; });
    return _PIMPL_->PhBufferset_id;
}

std::vector<std::shared_ptr<PhBuffer_version>> PhBufferset_version::getrelationship_with_buffers() const { return _PIMPL_->relationship_with_buffers; }
std::vector<std::shared_ptr<PhBuffer_version>>& PhBufferset_version::relationship_with_buffers() { return _PIMPL_->relationship_with_buffers; }
const std::vector<std::shared_ptr<PhBuffer_version>>& PhBufferset_version::relationship_with_buffers() const { return _PIMPL_->relationship_with_buffers; }
void PhBufferset_version::setrelationship_with_buffers(const std::vector<std::shared_ptr<PhBuffer_version>>& v) { _PIMPL_->relationship_with_buffers = v; }
std::vector<std::shared_ptr<PhBuffer_version>> PhBufferset_version::getrelationship_with_buffers(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return relationship_with_buffers(load, append, db, error);
}
std::vector<std::shared_ptr<PhBuffer_version>>& PhBufferset_version::relationship_with_buffers(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->relationship_with_buffers;
    korvane::orm::loadRelation(*this, "{PhBufferset_version_id} | relationship_with_buffers", append, db, error,
                               [this](const PhBufferset_version& fetched) { _PIMPL_->relationship_with_buffers = fetched._PIMPL_->relationship_with_buffers; });
    return _PIMPL_->relationship_with_buffers;
}

korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>> PhBufferset_version::getlist_of_PhCalibrationSetting_version() const { return _PIMPL_->list_of_PhCalibrationSetting_version; }
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>>& PhBufferset_version::list_of_PhCalibrationSetting_version() { return _PIMPL_->list_of_PhCalibrationSetting_version; }
const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>>& PhBufferset_version::list_of_PhCalibrationSetting_version() const { return _PIMPL_->list_of_PhCalibrationSetting_version; }
void PhBufferset_version::setlist_of_PhCalibrationSetting_version(const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>>& v) { _PIMPL_->list_of_PhCalibrationSetting_version = v; }
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>> PhBufferset_version::getlist_of_PhCalibrationSetting_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return list_of_PhCalibrationSetting_version(load, append, db, error);
}
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<PhCalibrationSetting_version>>& PhBufferset_version::list_of_PhCalibrationSetting_version(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->list_of_PhCalibrationSetting_version;
    korvane::orm::loadRelation(*this, "{PhBufferset_version_id} | list_of_PhCalibrationSetting_version", append, db, error,
                               [this](const PhBufferset_version& fetched) { _PIMPL_->list_of_PhCalibrationSetting_version = fetched._PIMPL_->list_of_PhCalibrationSetting_version; });
    return _PIMPL_->list_of_PhCalibrationSetting_version;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<PhBufferset_version>& d) {
    d.table("t_PhBufferset_version");
    d.id("PhBufferset_version_id", &PhBufferset_version::getPhBufferset_version_id, &PhBufferset_version::setPhBufferset_version_id);
    d.column("version", &PhBufferset_version::getversion, &PhBufferset_version::setversion);
    d.column("name", &PhBufferset_version::getname, &PhBufferset_version::setname);
    d.column("edited_at_ts", &PhBufferset_version::getedited_at_ts, &PhBufferset_version::setedited_at_ts);
    d.column("edited_by_user_uuid", &PhBufferset_version::getedited_by_user_uuid, &PhBufferset_version::setedited_by_user_uuid);
    d.column("active", &PhBufferset_version::getactive, &PhBufferset_version::setactive);
    d.manyToOne("PhBufferset_id", &PhBufferset_version::getPhBufferset_id, &PhBufferset_version::setPhBufferset_id);
    d.manyToMany("relationship_with_buffers", &PhBufferset_version::getrelationship_with_buffers, &PhBufferset_version::setrelationship_with_buffers, "t_qxee_PhBufferset_version_PhBuffer_version", "PhBufferset_version_id", "PhBuffer_version_id");
    d.oneToMany("list_of_PhCalibrationSetting_version", &PhBufferset_version::getlist_of_PhCalibrationSetting_version, &PhBufferset_version::setlist_of_PhCalibrationSetting_version, "relationship_with_bufferset");
}

static const korvane::orm::Factory<PhBufferset_version> factoryOfPhBufferset_version("PhBufferset_version");
