#pragma once

#include "datatransfer/DataImporter.h"
#include "datatransfer/ProductInfo.h"

#include <memory>
#include <string>

namespace korvane::datatransfer {

// The import pipeline: user, location, validateImportFile, verifyDataIntegrity,
// checkDuplicates, performImport; the first step that fails ends the run with its code.
class BaseImporter : public IDataImporter {
public:
    BaseImporter(const dt::DataImportRequest& request, std::shared_ptr<IProductInfo> productInfo);

    StatusType importData() final;
    StatusType checkDuplicates() override { return common::kNoError; }
    bool outcomeUnknown() const override { return unknownOutcome; }

protected:
    // The master service was asked to restore and its answer did not come in time.
    void markOutcomeUnknown() { unknownOutcome = true; }
    const dt::DataImportRequest& getRequest() const { return request; }
    const std::shared_ptr<IProductInfo>& getProductInfo() const { return productInfo; }
    std::string& getDataBuffer() { return dataBuffer; }

private:
    dt::DataImportRequest request;
    std::shared_ptr<IProductInfo> productInfo;
    std::string dataBuffer;
    bool unknownOutcome = false;
};

}  // namespace korvane::datatransfer
