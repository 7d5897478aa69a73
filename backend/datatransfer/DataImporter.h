#pragma once

#include "datatransfer/TransferTypes.h"

#include <memory>
#include <string>

namespace korvane::datatransfer {

// One import, run once by the data transfer manager and then destroyed.
class IDataImporter {
public:
    virtual ~IDataImporter() = default;
    // The whole pipeline (BaseImporter's; not overridden).
    virtual StatusType importData() = 0;
    virtual StatusType validateImportFile() = 0;
    virtual StatusType verifyDataIntegrity() = 0;
    virtual StatusType checkDuplicates() = 0;
    virtual StatusType performImport() = 0;
    // Why the last run failed, when a step knows more than its status; empty otherwise.
    virtual std::string failureReason() const { return {}; }
    // True when the last run failed without knowing its outcome: the master service was asked to
    // restore and did not answer in time, so the restore may go ahead.
    virtual bool outcomeUnknown() const { return false; }
};

class IDataImporterFactory {
public:
    virtual ~IDataImporterFactory() = default;
    // None when the type is not served or this file cannot be; never an error code.
    virtual std::unique_ptr<IDataImporter> createImporter(const dt::DataImportRequest& request) = 0;
    virtual bool supportsDataType(common::DataType type) const = 0;
};

}  // namespace korvane::datatransfer
