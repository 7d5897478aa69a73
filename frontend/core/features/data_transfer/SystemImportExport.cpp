#include "frontend/core/features/data_transfer/SystemImportExport.h"

#include "clients/ApplicationSettingsServiceClient.h"
#include "utils/grpc/ClientChannel.h"

namespace common = proto::korvane::ds::common;

SystemImportExport::SystemImportExport(QObject* parent) : DataImportExport(parent, common::kSystem) {}

void SystemImportExport::loadData() {
    // A client of its own for this one read; a failed call leaves the reply empty (Daily).
    korvane::clients::ApplicationSettingsServiceClient client(korvane::utils::grpc::backendTarget());
    proto::korvane::ds::appsettings::DataTransferSettingRequest request;
    request.set_datatype(common::kSystem);
    proto::korvane::ds::appsettings::DataTransferSettingResponse reply;
    client.GetDataExportSettings(request, &reply);
    dataIntervalModel()->setSelectedIndex(intervalIndexOf(reply.datatransfer_setting().export_setting().datascheduletype()));
}
