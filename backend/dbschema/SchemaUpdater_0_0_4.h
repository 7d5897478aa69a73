#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// A default version of the CSV export settings.
class SchemaUpdater_0_0_4 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 4); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "updating csv export setting"; }
};

}  // namespace korvane::tessaro::dblayer
