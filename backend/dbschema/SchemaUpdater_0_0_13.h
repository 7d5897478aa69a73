#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// The zero-point flag of the oxygen calibration setting versions.
class SchemaUpdater_0_0_13 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 13); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Add zero_cal column to t_O2CalibrationSetting_version"; }
};

}  // namespace korvane::tessaro::dblayer
