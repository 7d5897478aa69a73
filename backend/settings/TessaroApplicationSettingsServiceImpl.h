#pragma once

#include <functional>
#include <memory>

#include "korvane_tessaro_applicationsettings_service.grpc.pb.h"
#include "dblayer/ApplicationSettingsDatabaseInterface.h"
#include "utils/grpc/BaseGrpcService.h"

// The instrument's miscellaneous and active-method settings, kept as the generic settings
// "MiscSettings" and "ActiveMethodSettings" of the settings store. A listener hears of every
// successful change of the miscellaneous settings.
class TessaroApplicationSettingsServiceImpl final
    : public grpc::korvane::tessaro::applicationsettings::TessaroApplicationSettingsManagement::Service,
      public korvane::utils::grpc::BaseGrpcService {
public:
    using Store = korvane::applicationsettings::ApplicationSettingsDatabaseInterface;
    using MiscSettings = proto::korvane::ds::tessaro::appsettings::MiscSettings;
    using MiscSettingsResponse = proto::korvane::ds::tessaro::appsettings::MiscSettingsResponse;
    using ActiveMethodSettings = proto::korvane::ds::tessaro::appsettings::ActiveMethodSettings;
    using ActiveMethodSettingsResponse = proto::korvane::ds::tessaro::appsettings::ActiveMethodSettingsResponse;
    using RequestStatus = Store::RequestStatus;
    using MiscSettingsListener = std::function<void(const MiscSettings&)>;

    TessaroApplicationSettingsServiceImpl(std::shared_ptr<Store> store, bool logPayloads);

    // Set before the server starts; called on the worker thread of the change.
    void setMiscSettingsListener(MiscSettingsListener listener);

    ::grpc::Status GetMiscSettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                   MiscSettingsResponse* response) override;
    ::grpc::Status UpdateMiscSettings(::grpc::ServerContext*, const MiscSettings* request,
                                      RequestStatus* response) override;
    ::grpc::Status CreateMiscSettings(::grpc::ServerContext*, const MiscSettings* request,
                                      RequestStatus* response) override;
    ::grpc::Status GetActiveMethodSettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                           ActiveMethodSettingsResponse* response) override;
    ::grpc::Status UpdateActiveMethodSettings(::grpc::ServerContext*, const ActiveMethodSettings* request,
                                              RequestStatus* response) override;
    ::grpc::Status CreateActiveMethodSettings(::grpc::ServerContext*, const ActiveMethodSettings* request,
                                              RequestStatus* response) override;

private:
    // Stores the setting as a new version, or with create as a new record.
    void write(const Store::GenericSetting& setting, RequestStatus* status, bool create);
    void writeMisc(const MiscSettings& settings, RequestStatus* status, bool create);

    std::shared_ptr<Store> store;
    MiscSettingsListener miscSettingsListener;
};
