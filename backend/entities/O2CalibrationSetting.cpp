/*
 * Registers the oxygen calibration setting and its version, then maps a second class by hand onto
 * the same version table for the time before zero_cal exists.
 */
#include "entities/O2CalibrationSetting.h"

#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(O2CalibrationSetting, "t_O2CalibrationSetting")

KORVANE_ENTITY_REGISTRATION(O2CalibrationSetting_version, "t_O2CalibrationSetting_version")
namespace {
// Pairs a column name with a reader and a writer. Both lambdas capture the member pointer by
// value, so they stay usable after this call returns.
template <class V>
korvane::orm::Column<O2CalibrationSetting_version_v1> fieldColumn(const QString& name,
                                                                   V O2CalibrationSetting_version_v1::*field) {
    return {name, [field](const O2CalibrationSetting_version_v1& o) { return korvane::orm::toVariant(o.*field); },
            [field](O2CalibrationSetting_version_v1& o, const QVariant& v) { korvane::orm::fromVariant(v, o.*field); }};
}
}  // namespace

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<O2CalibrationSetting_version_v1>& d) {
    using V1 = O2CalibrationSetting_version_v1;
    d.table("t_O2CalibrationSetting_version");
    d.idColumn = fieldColumn("O2CalibrationSetting_version_id", &V1::O2CalibrationSetting_version_id);
    // Parsing and printing again gives one spelling per id: upper-case text without braces comes
    // out in lower case with braces.
    d.keyFromColumn = [](const QVariant& v) { return QUuid::fromString(v.toString()).toString(); };
    // zero_cal is left out, since an insert naming it would fail before the column is added.
    d.columns = {fieldColumn("version", &V1::version),
                 fieldColumn("edited_by_user_uuid", &V1::edited_by_user_uuid),
                 fieldColumn("edited_at_ts", &V1::edited_at_ts),
                 fieldColumn("lyr_check", &V1::lyr_check),
                 fieldColumn("calib_procedure", &V1::calib_procedure),
                 fieldColumn("reference_value", &V1::reference_value),
                 fieldColumn("O2CalibrationSetting_id", &V1::O2CalibrationSetting_id)};
}

static const korvane::orm::Factory<O2CalibrationSetting_version_v1> factoryOfO2CalibrationSetting_version_v1(
    "O2CalibrationSetting_version_v1");
