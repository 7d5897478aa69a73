/*
 * Gives version 0.0.17 its number, its description and the update that creates the tables; it
 * inherits its constructors and holds no fields of its own.
 */
#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// The tables of measurement-log sessions and their records.
class SchemaUpdater_0_0_17 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 17); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override {
        return "Create t_MeasurementLogSession and t_MeasurementLogRecord tables";
    }
};

}  // namespace korvane::tessaro::dblayer
