#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// New versions of predefined pH buffers and the buffer sets that hold them; no schema change.
class SchemaUpdater_0_0_10 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 10); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Fix predefined DIN/NIST pH buffer values (4.006, 6.865, 9.180)"; }
};

}  // namespace korvane::tessaro::dblayer
