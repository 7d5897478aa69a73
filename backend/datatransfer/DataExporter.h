#pragma once

#include "datatransfer/TransferTypes.h"

#include <memory>

namespace korvane::datatransfer {

// One export, run once by the data transfer manager and then destroyed.
class IDataExporter {
public:
    virtual ~IDataExporter() = default;
    // The whole pipeline (BaseExporter's; not overridden).
    virtual StatusType exportData() = 0;
    virtual StatusType validateRequest() = 0;
    virtual StatusType generateExportData() = 0;
    virtual StatusType createExportDataFile() = 0;
};

class IDataExporterFactory {
public:
    virtual ~IDataExporterFactory() = default;
    // None when the type is not served or this request cannot be; never an error code.
    virtual std::unique_ptr<IDataExporter> createExporter(const dt::DataExportRequest& request) = 0;
    virtual bool supportsDataType(common::DataType type) const = 0;
};

}  // namespace korvane::datatransfer
