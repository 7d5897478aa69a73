/*
 * Serves reads and writes of two settings records over gRPC, each kept as a JSON payload in a
 * generic settings store. Every handler passes its work to serveAs as a lambda. Reads go through
 * readInto, which copies the store's status and parses the payload. Writes turn the message into a
 * generic setting and either update the record or create it under new ids. Only the miscellaneous
 * settings take a detour through writeMisc, which checks the temperature beforehand and tells the
 * listener afterwards.
 */
#include "settings/TessaroApplicationSettingsServiceImpl.h"

#include <QUuid>
#include <cmath>

#include "constants/ProductSettingsNames.h"
#include "dblayer/DbStatus.h"
#include "helpers/InstrumentSettingsPayload.h"

namespace {

// The name each handler's log lines begin with.
std::string logName(const char* rpc) { return std::string("TessaroApplicationSettingsServiceImpl::") + rpc; }

const char* const kUnreadablePayloadText = "Failed to convert json string to proto message";
const char* const kTemperatureNotFiniteText = "Manual temperature is not a finite number";
// Reported when the stored record does not parse, as opposed to the code below, which answers a
// request that cannot be stored.
constexpr int kUnreadablePayloadCode = 500;
constexpr int kBadRequestCode = 400;

// Reads the stored record of the name into the reply's settings; an unreadable payload is a
// failure and the reply carries no settings.
template <class Response, class Settings, class Read>
void readInto(TessaroApplicationSettingsServiceImpl::Store& store, const std::string& name, Response* response,
              Settings* (Response::*target)(), Read read) {
    // The target is a pointer to the reply's mutable accessor and read is the matching parser, so
    // one body serves both kinds of record.
    TessaroApplicationSettingsServiceImpl::Store::GenericSettingRequest request;
    request.set_name(name);
    TessaroApplicationSettingsServiceImpl::Store::GenericSettingResponse stored;
    store.GetGenericSetting(request, &stored);
    *response->mutable_status() = stored.status();
    // The store's own error is already in the reply at this point; returning keeps it and leaves
    // the settings unset.
    if (!stored.status().successfull()) return;
    // Parsed into a local first, so a payload that fails halfway puts no partial settings into the
    // reply.
    Settings settings;
    if (!read(stored.setting().json_payload(), stored.setting().header(), settings)) {
        // Replaces the success that was copied from the store: the record was found but could not
        // be read.
        korvane::dblayer::setStatusError(response->mutable_status(), kUnreadablePayloadText, kUnreadablePayloadCode,
                                         "");
        return;
    }
    *(response->*target)() = std::move(settings);
}

}  // namespace

// The store is shared with the caller and is used without a null check in each handler.
TessaroApplicationSettingsServiceImpl::TessaroApplicationSettingsServiceImpl(std::shared_ptr<Store> s, bool logPayloads)
    : BaseGrpcService(logPayloads), store(std::move(s)) {}

void TessaroApplicationSettingsServiceImpl::setMiscSettingsListener(MiscSettingsListener listener) {
    // Stored without a lock, which is why it has to be set before requests arrive. An empty
    // function means that nobody is told.
    miscSettingsListener = std::move(listener);
}

void TessaroApplicationSettingsServiceImpl::write(const Store::GenericSetting& setting, RequestStatus* status,
                                                  bool create) {
    // An update passes no ids, whereas a creation needs one for the item and one for its first
    // version.
    if (!create) return store->UpdateGenericSetting(setting, status);
    // Two separate UUIDs, so that the item and its version can be told apart by id.
    const QUuid itemId = QUuid::createUuid();
    const QUuid versionId = QUuid::createUuid();
    store->CreateGenericSetting(setting, status, itemId, versionId);
}

// Goes through check, write and notification in that order, so the listener hears only of settings
// that the store accepted.
void TessaroApplicationSettingsServiceImpl::writeMisc(const MiscSettings& settings, RequestStatus* status,
                                                      bool create) {
    // JSON has no form for it; such a request is refused rather than stored as null.
    if (!std::isfinite(settings.manual_temperature())) {
        // Leaves before the store is touched: NaN and both infinities end here with a 400, and the
        // record keeps its earlier value.
        return korvane::dblayer::setStatusError(status, kTemperatureNotFiniteText, kBadRequestCode, "");
    }
    write(korvane::tessaro::toGenericSetting(settings), status, create);
    // Relies on the status that write filled in. The listener runs synchronously and gets the
    // settings as requested, not read back from the store.
    if (status->successfull() && miscSettingsListener) miscSettingsListener(settings);
}

::grpc::Status TessaroApplicationSettingsServiceImpl::GetMiscSettings(::grpc::ServerContext*,
                                                                      const google::protobuf::Empty* request,
                                                                      MiscSettingsResponse* response) {
    // The name is taken outside the lambda, where __func__ is still GetMiscSettings; inside it
    // would name the lambda's call operator.
    return serveAs(logName(__func__), request, response, [&] {
        readInto(*store, korvane::constants::MISC_SETTINGS, response, &MiscSettingsResponse::mutable_misc_settings,
                 korvane::tessaro::miscSettingsFromJson);
    });
}

::grpc::Status TessaroApplicationSettingsServiceImpl::UpdateMiscSettings(::grpc::ServerContext*,
                                                                         const MiscSettings* request,
                                                                         RequestStatus* response) {
    // False selects the update path; the refusal of a non-finite temperature applies to updates
    // and creations alike.
    return serveAs(logName(__func__), request, response, [&] { writeMisc(*request, response, false); });
}

::grpc::Status TessaroApplicationSettingsServiceImpl::CreateMiscSettings(::grpc::ServerContext*,
                                                                         const MiscSettings* request,
                                                                         RequestStatus* response) {
    // True selects creation under fresh ids. The listener is told here as well.
    return serveAs(logName(__func__), request, response, [&] { writeMisc(*request, response, true); });
}

::grpc::Status TessaroApplicationSettingsServiceImpl::GetActiveMethodSettings(::grpc::ServerContext*,
                                                                              const google::protobuf::Empty* request,
                                                                              ActiveMethodSettingsResponse* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // The same reader as for the miscellaneous settings, with the other record name, reply
        // field and parser.
        readInto(*store, korvane::constants::ACTIVE_METHOD_SETTINGS, response,
                 &ActiveMethodSettingsResponse::mutable_activemethodsettings,
                 korvane::tessaro::activeMethodSettingsFromJson);
    });
}

::grpc::Status TessaroApplicationSettingsServiceImpl::UpdateActiveMethodSettings(::grpc::ServerContext*,
                                                                                 const ActiveMethodSettings* request,
                                                                                 RequestStatus* response) {
    // Calls write directly: these settings have no finite-number check and no listener.
    return serveAs(logName(__func__), request, response,
                      [&] { write(korvane::tessaro::toGenericSetting(*request), response, false); });
}

::grpc::Status TessaroApplicationSettingsServiceImpl::CreateActiveMethodSettings(::grpc::ServerContext*,
                                                                                 const ActiveMethodSettings* request,
                                                                                 RequestStatus* response) {
    return serveAs(logName(__func__), request, response,
                      [&] { write(korvane::tessaro::toGenericSetting(*request), response, true); });
}
