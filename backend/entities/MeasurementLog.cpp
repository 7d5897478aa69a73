#include "entities/MeasurementLog.h"

#include "orm/ClassRegistry.h"
#include "orm/LazyRelation.h"

struct MeasurementLogSession::MeasurementLogSession_impl {
    QUuid MeasurementLogSession_id;
    QUuid method_setting_id;
    std::string created_at_ts;
    QUuid created_by_user_uuid;
    std::string session_data;
    std::string status;
    korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>> list_of_MeasurementLogRecord;
};

MeasurementLogSession::MeasurementLogSession() : _PIMPL_(std::make_unique<MeasurementLogSession_impl>()) {}
MeasurementLogSession::MeasurementLogSession(const QUuid& id) : MeasurementLogSession() { _PIMPL_->MeasurementLogSession_id = id; }
MeasurementLogSession::MeasurementLogSession(const MeasurementLogSession& other) : _PIMPL_(std::make_unique<MeasurementLogSession_impl>(*other._PIMPL_)) {}
MeasurementLogSession::MeasurementLogSession(MeasurementLogSession&& other) noexcept = default;
MeasurementLogSession& MeasurementLogSession::operator=(const MeasurementLogSession& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<MeasurementLogSession_impl>(*other._PIMPL_);
    return *this;
}
MeasurementLogSession& MeasurementLogSession::operator=(MeasurementLogSession&& other) noexcept = default;
MeasurementLogSession::~MeasurementLogSession() = default;

QUuid MeasurementLogSession::getMeasurementLogSession_id() const { return _PIMPL_->MeasurementLogSession_id; }
QUuid MeasurementLogSession::getmethod_setting_id() const { return _PIMPL_->method_setting_id; }
std::string MeasurementLogSession::getcreated_at_ts() const { return _PIMPL_->created_at_ts; }
QUuid MeasurementLogSession::getcreated_by_user_uuid() const { return _PIMPL_->created_by_user_uuid; }
std::string MeasurementLogSession::getsession_data() const { return _PIMPL_->session_data; }
std::string MeasurementLogSession::getstatus() const { return _PIMPL_->status; }
void MeasurementLogSession::setMeasurementLogSession_id(const QUuid& v) { _PIMPL_->MeasurementLogSession_id = v; }
void MeasurementLogSession::setmethod_setting_id(const QUuid& v) { _PIMPL_->method_setting_id = v; }
void MeasurementLogSession::setcreated_at_ts(const std::string& v) { _PIMPL_->created_at_ts = v; }
void MeasurementLogSession::setcreated_by_user_uuid(const QUuid& v) { _PIMPL_->created_by_user_uuid = v; }
void MeasurementLogSession::setsession_data(const std::string& v) { _PIMPL_->session_data = v; }
void MeasurementLogSession::setstatus(const std::string& v) { _PIMPL_->status = v; }

korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>> MeasurementLogSession::getlist_of_MeasurementLogRecord() const { return _PIMPL_->list_of_MeasurementLogRecord; }
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>>& MeasurementLogSession::list_of_MeasurementLogRecord() { return _PIMPL_->list_of_MeasurementLogRecord; }
const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>>& MeasurementLogSession::list_of_MeasurementLogRecord() const { return _PIMPL_->list_of_MeasurementLogRecord; }
void MeasurementLogSession::setlist_of_MeasurementLogRecord(const korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>>& v) { _PIMPL_->list_of_MeasurementLogRecord = v; }
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>> MeasurementLogSession::getlist_of_MeasurementLogRecord(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    return list_of_MeasurementLogRecord(load, append, db, error);
}
korvane::orm::KeyedCollection<QUuid, std::shared_ptr<MeasurementLogRecord>>& MeasurementLogSession::list_of_MeasurementLogRecord(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->list_of_MeasurementLogRecord;
    korvane::orm::loadRelation(*this, "{MeasurementLogSession_id} | list_of_MeasurementLogRecord", append, db, error,
                               [this](const MeasurementLogSession& fetched) { _PIMPL_->list_of_MeasurementLogRecord = fetched._PIMPL_->list_of_MeasurementLogRecord; });
    return _PIMPL_->list_of_MeasurementLogRecord;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MeasurementLogSession>& d) {
    d.table("t_MeasurementLogSession");
    d.id("MeasurementLogSession_id", &MeasurementLogSession::getMeasurementLogSession_id, &MeasurementLogSession::setMeasurementLogSession_id);
    d.column("method_setting_id", &MeasurementLogSession::getmethod_setting_id, &MeasurementLogSession::setmethod_setting_id);
    d.column("created_at_ts", &MeasurementLogSession::getcreated_at_ts, &MeasurementLogSession::setcreated_at_ts);
    d.column("created_by_user_uuid", &MeasurementLogSession::getcreated_by_user_uuid, &MeasurementLogSession::setcreated_by_user_uuid);
    d.column("session_data", &MeasurementLogSession::getsession_data, &MeasurementLogSession::setsession_data);
    d.column("status", &MeasurementLogSession::getstatus, &MeasurementLogSession::setstatus);
    d.oneToMany("list_of_MeasurementLogRecord", &MeasurementLogSession::getlist_of_MeasurementLogRecord, &MeasurementLogSession::setlist_of_MeasurementLogRecord, "MeasurementLogSession_id");
}

static const korvane::orm::Factory<MeasurementLogSession> factoryOfMeasurementLogSession("MeasurementLogSession");

struct MeasurementLogRecord::MeasurementLogRecord_impl {
    QUuid MeasurementLogRecord_id;
    std::string edited_at_ts;
    std::string record_data;
    std::shared_ptr<MeasurementLogSession> MeasurementLogSession_id;
};

MeasurementLogRecord::MeasurementLogRecord() : _PIMPL_(std::make_unique<MeasurementLogRecord_impl>()) {}
MeasurementLogRecord::MeasurementLogRecord(const QUuid& id) : MeasurementLogRecord() { _PIMPL_->MeasurementLogRecord_id = id; }
MeasurementLogRecord::MeasurementLogRecord(const MeasurementLogRecord& other) : _PIMPL_(std::make_unique<MeasurementLogRecord_impl>(*other._PIMPL_)) {}
MeasurementLogRecord::MeasurementLogRecord(MeasurementLogRecord&& other) noexcept = default;
MeasurementLogRecord& MeasurementLogRecord::operator=(const MeasurementLogRecord& other) {
    if (this == &other) return *this;
    if (_PIMPL_)
        *_PIMPL_ = *other._PIMPL_;
    else
        _PIMPL_ = std::make_unique<MeasurementLogRecord_impl>(*other._PIMPL_);
    return *this;
}
MeasurementLogRecord& MeasurementLogRecord::operator=(MeasurementLogRecord&& other) noexcept = default;
MeasurementLogRecord::~MeasurementLogRecord() = default;

QUuid MeasurementLogRecord::getMeasurementLogRecord_id() const { return _PIMPL_->MeasurementLogRecord_id; }
std::string MeasurementLogRecord::getedited_at_ts() const { return _PIMPL_->edited_at_ts; }
std::string MeasurementLogRecord::getrecord_data() const { return _PIMPL_->record_data; }
void MeasurementLogRecord::setMeasurementLogRecord_id(const QUuid& v) { _PIMPL_->MeasurementLogRecord_id = v; }
void MeasurementLogRecord::setedited_at_ts(const std::string& v) { _PIMPL_->edited_at_ts = v; }
void MeasurementLogRecord::setrecord_data(const std::string& v) { _PIMPL_->record_data = v; }

std::shared_ptr<MeasurementLogSession> MeasurementLogRecord::getMeasurementLogSession_id() const { return _PIMPL_->MeasurementLogSession_id; }
void MeasurementLogRecord::setMeasurementLogSession_id(const std::shared_ptr<MeasurementLogSession>& v) { _PIMPL_->MeasurementLogSession_id = v; }
std::shared_ptr<MeasurementLogSession> MeasurementLogRecord::getMeasurementLogSession_id(bool load, const QString& append, QSqlDatabase* db, QSqlError* error) {
    if (error) *error = QSqlError();
    if (!load) return _PIMPL_->MeasurementLogSession_id;
    korvane::orm::loadRelation(*this, "{MeasurementLogRecord_id} | MeasurementLogSession_id", append, db, error,
                               [this](const MeasurementLogRecord& fetched) { _PIMPL_->MeasurementLogSession_id = fetched._PIMPL_->MeasurementLogSession_id; });
    return _PIMPL_->MeasurementLogSession_id;
}

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<MeasurementLogRecord>& d) {
    d.table("t_MeasurementLogRecord");
    d.id("MeasurementLogRecord_id", &MeasurementLogRecord::getMeasurementLogRecord_id, &MeasurementLogRecord::setMeasurementLogRecord_id);
    d.column("edited_at_ts", &MeasurementLogRecord::getedited_at_ts, &MeasurementLogRecord::setedited_at_ts);
    d.column("record_data", &MeasurementLogRecord::getrecord_data, &MeasurementLogRecord::setrecord_data);
    d.manyToOne("MeasurementLogSession_id", &MeasurementLogRecord::getMeasurementLogSession_id, &MeasurementLogRecord::setMeasurementLogSession_id);
}

static const korvane::orm::Factory<MeasurementLogRecord> factoryOfMeasurementLogRecord("MeasurementLogRecord");
