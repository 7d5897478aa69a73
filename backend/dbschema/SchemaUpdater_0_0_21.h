#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// An append position for the authentication log and the measurement-log records: rows are
// read back in the order they were stored, which a clock set back cannot reorder. Stored
// rows are numbered in the order they were read until now (their time's instant, then
// their physical order or id).
class SchemaUpdater_0_0_21 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 21); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override {
        return "Add the append position of the authentication log and the measurement-log records.";
    }
};

}  // namespace korvane::tessaro::dblayer
