#include "NetworkControllerBase.h"

namespace korvane::system {

namespace {
void notSupported(proto::korvane::ds::status::RequestStatus* status) {
    status->set_successfull(false);
    status->mutable_error()->set_code(405);
    status->mutable_error()->set_text("Not Supported");
}
}  // namespace

void NetworkControllerBase::GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* reply) {
    notSupported(reply->mutable_status());
}

void NetworkControllerBase::SetNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings&,
                                               proto::korvane::ds::status::RequestStatus* status) {
    notSupported(status);
}

}  // namespace korvane::system
