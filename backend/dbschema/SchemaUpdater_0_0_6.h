/*
 * Gives version 0.0.6 its number, its description and the update that creates the language
 * settings; the constructors come from the base class.
 */
#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// Adds the language settings record.
class SchemaUpdater_0_0_6 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 6); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Add Language Settings update"; }
};

}  // namespace korvane::tessaro::dblayer
