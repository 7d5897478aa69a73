#include "frontend/measurement/RidUridMethodSettingController.h"

#include "frontend/clients/MethodSettingServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"
#include "utils/ProtoJsonReader.h"

#include <QCoreApplication>

#include <google/protobuf/util/json_util.h>

using korvane::logging::logError;

namespace korvane::frontend {

namespace ms = proto::korvane::ds::methodsetting;

namespace {

int intOption(const QVariantMap& options, const char* key) {
    bool ok = false;
    const int value = options.value(QLatin1String(key)).toInt(&ok);
    return ok ? value : 0;
}

double doubleOption(const QVariantMap& options, const char* key) {
    bool ok = false;
    const double value = options.value(QLatin1String(key)).toDouble(&ok);
    return ok ? value : 0.0;
}

template <class T, class Signal>
void assign(T& member, T value, RidUridMethodSettingController* controller, Signal signal) {
    if (member == value) return;
    member = value;
    emit(controller->*signal)();
}

}  // namespace

ms::RidUridMethodSetting ridUridSettingsFromOptions(const QVariantMap& options) {
    ms::RidUridMethodSetting setting;
    setting.set_method_type(intOption(options, "type") == 0 ? "OUR" : "SOUR");
    setting.set_dilution_factor(intOption(options, "dilution_factor"));
    setting.set_min_time(intOption(options, "min_time"));
    setting.set_max_time(intOption(options, "max_time"));
    setting.set_min_beginning_do(doubleOption(options, "min_beginning_do"));
    setting.set_min_ending_do(doubleOption(options, "min_ending_do"));
    setting.set_solid_weight(doubleOption(options, "solid_weight"));
    setting.set_temp_correction(intOption(options, "temp_correction") == 0 ? "OFF" : "20");
    return setting;
}

RidUridMethodSettingController::RidUridMethodSettingController(
    UserMangementController* users, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
    QObject* parent)
    : BaseController(QStringLiteral("RiduridMethodSettingController"), parent, std::move(auditTrailClient)),
      userManagement(users),
      client(std::make_unique<MethodSettingServiceClient>()) {}

RidUridMethodSettingController::~RidUridMethodSettingController() = default;

bool RidUridMethodSettingController::fetchBackendData(bool) { return true; }

std::string RidUridMethodSettingController::settingsJson(const ms::RidUridMethodSetting& setting) {
    google::protobuf::util::JsonPrintOptions print;
    print.add_whitespace = true;
    print.always_print_primitive_fields = true;
    print.preserve_proto_field_names = true;
    std::string json;
    google::protobuf::util::MessageToJsonString(setting, &json, print);
    return json;
}

void RidUridMethodSettingController::apply(const ms::RidUridMethodSetting& setting) {
    using Self = RidUridMethodSettingController;
    assign(type, setting.method_type() == "SOUR" ? METHOD_SOUR : METHOD_OUR, this, &Self::method_type_Changed);
    assign(dilution, int(setting.dilution_factor()), this, &Self::dilution_factor_Changed);
    assign(minTime, int(setting.min_time()), this, &Self::minimum_time_Changed);
    assign(maxTime, int(setting.max_time()), this, &Self::maximum_time_Changed);
    assign(beginningDo, setting.min_beginning_do(), this, &Self::min_beginning_do_Changed);
    assign(endingDo, setting.min_ending_do(), this, &Self::min_ending_do_Changed);
    assign(solids, setting.solid_weight(), this, &Self::solid_weight_Changed);
    assign(correction, setting.temp_correction() == "OFF" ? TEMP_CORRECTION_OFF : TEMP_CORRECTION_20, this,
           &Self::temp_correction_Changed);
}

void RidUridMethodSettingController::setRidUridMethodDefaultSettings(const QString& method_settings_uuid) {
    if (!methodId.isEmpty() && method_settings_uuid == methodId) return;
    // Until the load succeeds no method is held, so a save cannot write these values elsewhere.
    methodId.clear();
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(method_settings_uuid.toStdString());
    proto::korvane::ds::common::GenericResponse reply;
    if (!client->GetASpecificMethodSetting(id, &reply)) {
        setError(true, QCoreApplication::translate("korvane::frontend::RidUridMethodSettingController", "T_Connection_error_with_backend_", "Connection error with backend."));
        logError() << "connection error with backend while loading Method settings";
        return;
    }
    ms::MethodSetting fetched;
    reply.data().UnpackTo(&fetched);
    ms::RidUridMethodSetting setting;
    const bool read = static_cast<bool>(korvane::utils::readProtoJson(fetched.methodsetting(), setting));
    if (!read || setting.method_type().empty()) {
        logError() << "Failed to convert MethodSetting to RidUridMethodSetting!";
        return;
    }
    apply(setting);
    record = fetched;
    methodId = method_settings_uuid;
}

bool RidUridMethodSettingController::updateRidUridMethodSetting(const QVariantMap& options) {
    const ms::RidUridMethodSetting setting = ridUridSettingsFromOptions(options);
    apply(setting);
    if (methodId.isEmpty()) {
        logError() << "RidUridMethodSettingController: no method loaded, settings not saved";
        return false;
    }
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(methodId.toStdString());
    proto::korvane::ds::common::GenericResponse fetchedReply;
    client->GetASpecificMethodSetting(id, &fetchedReply);
    ms::MethodSetting fetched;
    fetchedReply.data().UnpackTo(&fetched);
    fetched.set_methodsetting(settingsJson(setting));
    fetched.mutable_header()->set_editedbyuseruuid(
        userManagement ? userManagement->currentUserUuid().toStdString() : std::string());

    proto::korvane::ds::status::RequestStatus status;
    if (!client->UpdateMethodSettings(fetched, &status)) {
        setError(true, QCoreApplication::translate("korvane::frontend::RidUridMethodSettingController", "T_Connection_error_with_backend_", "Connection error with backend."));
        logError() << "connection error with backend while updating Method settings";
        return false;
    }
    if (!status.successfull()) {
        setError(true, QCoreApplication::translate("korvane::frontend::RidUridMethodSettingController", "T_Communication_error_with_backend_", "Communication error with backend."));
        logError() << "Communication error with backend while updating Method settings: " << status.error().text();
        return false;
    }
    proto::korvane::ds::common::GenericResponse again;
    if (client->GetASpecificMethodSetting(id, &again) && again.status().successfull()) {
        ms::MethodSetting saved;
        if (again.data().UnpackTo(&saved)) record = saved;
    }
    proto::korvane::ds::common::ItemVersionUuidPair user;
    if (userManagement && userManagement->currentUserUuidPair(user)) {
        proto::korvane::ds::common::ItemVersionUuidPair item;
        item.set_itemuuid(fetched.header().itemuuid());
        item.set_versionuuid(fetched.header().itemversionuuid());
        logProductAuditTrail(user, item, "Method Setting Updated", "Method",
                             {{"Comment", "-"},
                              {"Method Name", "OUR and SOUR"},
                              {"Method Version", fetched.header().version()},
                              {"Status", "-"},
                              {"UUID Method", fetched.header().itemuuid()}});
    }
    return true;
}

}  // namespace korvane::frontend
