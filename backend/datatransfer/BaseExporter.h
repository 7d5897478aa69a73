#pragma once

#include "datatransfer/DataExporter.h"
#include "datatransfer/ProductInfo.h"

#include <memory>
#include <string>

namespace korvane::datatransfer {

// The export pipeline: user, location, validateRequest, generateExportData,
// createExportDataFile; the first step that fails ends the run with its code. Also the file
// writers of every exporter: each writes below the export folder of the request's location,
// through a save file, so that a reader never sees half a file.
class BaseExporter : public IDataExporter {
public:
    BaseExporter(const dt::DataExportRequest& request, std::shared_ptr<IProductInfo> productInfo);

    StatusType exportData() final;
    StatusType validateRequest() override { return common::kNoError; }
    using IDataExporter::createExportDataFile;

protected:
    const dt::DataExportRequest& getRequest() const { return request; }
    const std::shared_ptr<IProductInfo>& getProductInfo() const { return productInfo; }
    std::string& getDataBuffer() { return dataBuffer; }

    // dataBuffer as the text file named by the pattern.
    StatusType createExportDataFile(const std::string& pattern);
    // A byte copy of the source file.
    StatusType writeBinaryExportFile(const std::string& pattern, const std::string& sourcePath);
    // The source file in the gzip format.
    StatusType writeCompressedExportFile(const std::string& pattern, const std::string& sourcePath);

private:
    dt::DataExportRequest request;
    std::shared_ptr<IProductInfo> productInfo;
    std::string dataBuffer;
};

}  // namespace korvane::datatransfer
