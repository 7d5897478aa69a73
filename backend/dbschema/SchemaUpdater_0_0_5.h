#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// A default version of the display settings.
class SchemaUpdater_0_0_5 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 5); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Add display setting update"; }
};

}  // namespace korvane::tessaro::dblayer
