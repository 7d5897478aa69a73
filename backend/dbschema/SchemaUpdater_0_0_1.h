#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// The initial schema: every table of version 0.0.1 with its foreign keys.
class SchemaUpdater_0_0_1 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 1); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Initial Version with Default Values"; }
};

}  // namespace korvane::tessaro::dblayer
