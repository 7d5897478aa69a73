#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// Adds the CSV export settings record and a default version of the display settings.
class SchemaUpdater_0_0_3 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 3); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Add csv export setting & display setting update"; }
};

}  // namespace korvane::tessaro::dblayer
