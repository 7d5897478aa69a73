/*
 * Ties version 0.0.15 and its description to an update that reports its outcome as a bool; the
 * constructors are inherited and the class adds no fields.
 */
#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// The tables of the API access secrets.
class SchemaUpdater_0_0_15 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 15); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override {
        return "Add immutable t_ApiAccess/t_ApiAccess_version tables without automatic token provisioning.";
    }
};

}  // namespace korvane::tessaro::dblayer
