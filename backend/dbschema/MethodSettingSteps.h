#pragma once

#include "dbcore/SchemaUpdaterBase.h"

#include <string>

namespace korvane::tessaro::dblayer {

// The method-setting tables with the predefined OUR/SOUR method.
class SchemaUpdater_0_0_7 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 7); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Add MethodSetting"; }
};

// The versions' active column where it is missing, the other predefined methods and a new
// version of the OUR/SOUR method.
class SchemaUpdater_0_0_9 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 9); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Update MethodSetting version table"; }
};

// Brings the sensor tables to their schema version 1, then records the kind inside every
// stored generic method that has none.
class SchemaUpdater_0_0_19 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 19); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override {
        return "Adopt the sensor middleware schema and store the kind of every generic method.";
    }
};

// The predefined Data Logger method, where it is missing.
class SchemaUpdater_0_0_20 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 20); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Add the predefined Data logger method."; }
};

}  // namespace korvane::tessaro::dblayer
