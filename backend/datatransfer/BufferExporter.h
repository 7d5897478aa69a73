#pragma once

#include "clients/PhCalibrationServiceClient.h"
#include "datatransfer/BaseExporter.h"
#include "utils/grpc/ClientChannel.h"

namespace korvane::datatransfer {

// The buffer sets of the export list with every buffer version they use, once each, read from
// the pH calibration service and sealed by the message hash, as "Bufferset_Data_<stamp>.json".
// A set or buffer the service does not deliver fails the export; nothing is written then.
class BufferExporter : public BaseExporter {
public:
    BufferExporter(const dt::DataExportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                   const std::string& phCalibrationTarget);

    StatusType validateRequest() override;
    StatusType generateExportData() override;
    StatusType createExportDataFile() override;

private:
    clients::PhCalibrationServiceClient phCalibration;
};

class BufferDataExporterFactory : public IDataExporterFactory {
public:
    explicit BufferDataExporterFactory(std::shared_ptr<IProductInfo> productInfo,
                                       std::string phCalibrationTarget = utils::grpc::backendTarget());
    std::unique_ptr<IDataExporter> createExporter(const dt::DataExportRequest& request) override;
    bool supportsDataType(common::DataType type) const override { return type == common::kBuffer; }

private:
    std::shared_ptr<IProductInfo> productInfo;
    std::string phCalibrationTarget;
};

}  // namespace korvane::datatransfer
