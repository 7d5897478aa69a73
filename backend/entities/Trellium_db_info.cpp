#include "entities/Trellium_db_info.h"

#include "orm/ClassRegistry.h"

struct Trellium_db_info::Trellium_db_info_impl {
    QUuid Trellium_db_info_id;
    std::string property_key;
    std::string property_value;
};

Trellium_db_info::Trellium_db_info() : _PIMPL_(std::make_unique<Trellium_db_info_impl>()) {}
Trellium_db_info::Trellium_db_info(const QUuid& id) : Trellium_db_info() { _PIMPL_->Trellium_db_info_id = id; }
Trellium_db_info::Trellium_db_info(const Trellium_db_info& other)
    : _PIMPL_(std::make_unique<Trellium_db_info_impl>(*other._PIMPL_)) {}
Trellium_db_info::Trellium_db_info(Trellium_db_info&& other) noexcept = default;
Trellium_db_info& Trellium_db_info::operator=(const Trellium_db_info& other) {
    if (this != &other) *_PIMPL_ = *other._PIMPL_;
    return *this;
}
Trellium_db_info& Trellium_db_info::operator=(Trellium_db_info&& other) noexcept = default;
Trellium_db_info::~Trellium_db_info() = default;

QUuid Trellium_db_info::getTrellium_db_info_id() const { return _PIMPL_->Trellium_db_info_id; }
std::string Trellium_db_info::getproperty_key() const { return _PIMPL_->property_key; }
std::string Trellium_db_info::getproperty_value() const { return _PIMPL_->property_value; }
void Trellium_db_info::setTrellium_db_info_id(const QUuid& v) { _PIMPL_->Trellium_db_info_id = v; }
void Trellium_db_info::setproperty_key(const std::string& v) { _PIMPL_->property_key = v; }
void Trellium_db_info::setproperty_value(const std::string& v) { _PIMPL_->property_value = v; }

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<Trellium_db_info>& d) {
    d.table("t_Trellium_db_info");
    d.id("Trellium_db_info_id", &Trellium_db_info::getTrellium_db_info_id, &Trellium_db_info::setTrellium_db_info_id);
    d.column("property_key", &Trellium_db_info::getproperty_key, &Trellium_db_info::setproperty_key);
    d.column("property_value", &Trellium_db_info::getproperty_value, &Trellium_db_info::setproperty_value);
}

static const korvane::orm::Factory<Trellium_db_info> trelliumDbInfoFactory("Trellium_db_info");
