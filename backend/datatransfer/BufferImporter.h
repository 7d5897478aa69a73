#pragma once

#include "clients/PhCalibrationServiceClient.h"
#include "datatransfer/BaseImporter.h"
#include "utils/grpc/ClientChannel.h"

#include "korvane_datastructures_buffer_datatransfer.pb.h"
#include "korvane_datastructures_buffer_datatransfer_legacy.pb.h"

#include <string>

namespace korvane::datatransfer {

// Stores the buffers and buffer sets of a buffer file through the pH calibration service.
// Duplicates (by name) are refused unless overriding is asked for; predefined buffers must
// already exist by name and are not written. The whole file is stored in one transaction.
class BufferImportSteps : public BaseImporter {
public:
    BufferImportSteps(const dt::DataImportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                      const std::string& phCalibrationTarget);

    StatusType checkDuplicates() override;
    StatusType performImport() override;
    std::string failureReason() const override { return refusal; }

protected:
    // The file's lists, parsed by validateImportFile.
    virtual const proto::korvane::ds::phcal::PhBufferList& buffers() const = 0;
    virtual const proto::korvane::ds::phcal::PhBuffersetList& buffersets() const = 0;
    // kInvalidFile when the file cannot be read.
    StatusType readFile();

private:
    bool overriding() const;

    clients::PhCalibrationServiceClient phCalibration;
    std::string refusal;  // the pH calibration service's reason for storing nothing
};

// Current buffer files (format versions 1 and 2).
class BufferImporter : public BufferImportSteps {
public:
    using BufferImportSteps::BufferImportSteps;

    StatusType validateImportFile() override;
    StatusType verifyDataIntegrity() override;

private:
    const proto::korvane::ds::phcal::PhBufferList& buffers() const override;
    const proto::korvane::ds::phcal::PhBuffersetList& buffersets() const override;

    dt::BufferTransferDataFile file;
};

// Buffer files of the older layout; their format version plays no part.
class BufferLegacyImporter : public BufferImportSteps {
public:
    using BufferImportSteps::BufferImportSteps;

    StatusType validateImportFile() override;
    StatusType verifyDataIntegrity() override;

private:
    const proto::korvane::ds::phcal::PhBufferList& buffers() const override;
    const proto::korvane::ds::phcal::PhBuffersetList& buffersets() const override;

    dt::BufferTransferDataFileLegacy file;
};

// Chooses the importer by the file's layout; none for any other file.
class BufferDataImporterFactory : public IDataImporterFactory {
public:
    explicit BufferDataImporterFactory(std::shared_ptr<IProductInfo> productInfo,
                                       std::string phCalibrationTarget = utils::grpc::backendTarget());
    std::unique_ptr<IDataImporter> createImporter(const dt::DataImportRequest& request) override;
    bool supportsDataType(common::DataType type) const override { return type == common::kBuffer; }

private:
    std::shared_ptr<IProductInfo> productInfo;
    std::string phCalibrationTarget;
};

}  // namespace korvane::datatransfer
