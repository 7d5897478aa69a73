/*
 * Writes an oxygen calibration setting and its first version as two rows under ids the caller
 * chose. The version fields are set one by one on O2CalibrationSetting_version_v1, not through the
 * converters named in the header's traits. The response ends with either the SQL error in its
 * status or the two ids.
 */
#include "dblayer/DbO2CalibrationManagement.h"

#include "orm/Transaction.h"

namespace korvane::dblayer {

void DbO2CalibrationManagement::InsertO2CalibrationSetting(const O2CalibrationSetting& setting,
                                                           CreateUpateResponse* response, const QUuid& itemId,
                                                           const QUuid& versionId) {
    namespace utils = DbPhCalibrationManagementUtils;
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        Item item;
        utils::convert_o2CalibrationSetting_proto_to_item(setting, item);
        // The ids and the predefined flag are set after the conversion, so they win over whatever
        // the message put into the item.
        item.setO2CalibrationSetting_id(itemId);
        item.setcurrent_version_id(versionId);
        item.setpredefined(false);

        const auto& header = setting.header();
        O2CalibrationSetting_version_v1 version;
        version.O2CalibrationSetting_version_id = versionId;
        version.version = header.version();
        version.edited_by_user_uuid = utils::uuidFromText(header.editedbyuseruuid());
        version.edited_at_ts = header.editedatts();
        version.lyr_check = false;
        version.calib_procedure = utils::convert_o2CalibrationProcedure_enum_to_string(setting.calibprocedure());
        version.reference_value = setting.referencevalue();
        // The version holds the item's plain id and no linked object, so both rows are inserted
        // explicitly below.
        version.O2CalibrationSetting_id = itemId;

        orm::WriteScope scope(db);
        // The first failure is carried through the chain: each later step, the commit included,
        // runs only while e holds no error.
        QSqlError e = scope.openError();
        if (!e.isValid()) e = orm::insert(item, &db);
        if (!e.isValid()) e = orm::insert(version, &db);
        if (!e.isValid()) e = scope.commit();
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            logging::logWarning() << "Writing Calibration to DB FAILED!!!";
            return;
        }
        logging::logWarning() << "Writing Calibration to DB done successfully!";
        succeed(response, itemId, versionId);
    });
}

}  // namespace korvane::dblayer
