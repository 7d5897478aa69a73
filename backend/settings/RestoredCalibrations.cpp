/*
 * Runs each stored calibration result of a restored database through the check for client results
 * and stops at the first one refused. An early return leaves `readable` false, which tells a
 * failed query from a refused result.
 */
#include "settings/RestoredCalibrations.h"

#include "calibration/ClientResultCheck.h"
#include "dblayer/CalibrationResultConverters.h"

#include <QSqlQuery>
#include <QVariant>

namespace korvane::applicationsettings {

RestoredCalibrationsVerdict restoredCalibrationsVerdict(QSqlDatabase& restored) {
    RestoredCalibrationsVerdict verdict;
    QSqlQuery q(restored);
    if (!q.exec("SELECT to_regclass('t_CalibrationResults_version') IS NOT NULL AND "
                "to_regclass('t_CalibrationResults') IS NOT NULL") ||
        !q.next())
        return verdict;
    // to_regclass gives NULL for a table that does not exist. Without both tables the join below
    // would fail, so their absence is settled here as readable with nothing to refuse.
    if (!q.value(0).toBool()) {
        verdict.readable = true;
        return verdict;
    }
    q.setForwardOnly(true);
    if (!q.exec("SELECT v.id, i.type, v.results_value FROM t_CalibrationResults_version v "
                "JOIN t_CalibrationResults i ON i.id = v.Item_id"))
        return verdict;
    while (q.next()) {
        auto payload = dblayer::CalibrationPayloadOf(
            dblayer::ConvertStringToCalibrationType(q.value(1).toString().toStdString()));
        // A type that maps to no payload has no rules to check against, so its row is passed over.
        if (!payload) continue;
        const std::string refusal = calib::clientResultRefusal(q.value(2).toString().toStdString(), *payload);
        if (refusal.empty()) continue;
        verdict.refusal = "The calibration result " + q.value(0).toString().left(64).toStdString() +
                          " of the export cannot be imported: " + refusal;
        break;
    }
    verdict.readable = true;
    return verdict;
}

}  // namespace korvane::applicationsettings
