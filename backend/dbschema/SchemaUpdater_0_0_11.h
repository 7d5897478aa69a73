#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// New versions of predefined pH buffers and the buffer sets that hold them; no schema change.
class SchemaUpdater_0_0_11 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 11); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Fix predefined DIN/NIST 1.680 buffer name to DIN/NIST 1.679"; }
};

}  // namespace korvane::tessaro::dblayer
