#pragma once

#include <QUuid>
#include <memory>
#include <string>

#include "orm/ClassDef.h"

// A property of the database as key and value; holds the schema version.
class Trellium_db_info {
public:
    struct Trellium_db_info_impl;

    Trellium_db_info();
    explicit Trellium_db_info(const QUuid& id);
    Trellium_db_info(const Trellium_db_info& other);
    Trellium_db_info(Trellium_db_info&& other) noexcept;
    Trellium_db_info& operator=(const Trellium_db_info& other);
    Trellium_db_info& operator=(Trellium_db_info&& other) noexcept;
    virtual ~Trellium_db_info();

    QUuid getTrellium_db_info_id() const;
    std::string getproperty_key() const;
    std::string getproperty_value() const;
    void setTrellium_db_info_id(const QUuid& value);
    void setproperty_key(const std::string& value);
    void setproperty_value(const std::string& value);

private:
    std::unique_ptr<Trellium_db_info_impl> _PIMPL_;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<Trellium_db_info>& d);
