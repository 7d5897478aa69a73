#pragma once

#include "clients/MasterServiceClient.h"
#include "datatransfer/BaseImporter.h"
#include "datatransfer/LegacySystemFile.h"

#include <QByteArray>
#include <QSaveFile>

#include <memory>

namespace korvane::datatransfer {

namespace TessaroSystemLegacyFileUtil {
// Decodes Base64 text given in pieces (characters outside the alphabet skipped) into a file that
// replaces the target only at commit; cancelled, or failed, it leaves the target as it was.
class Base64FileWriter {
public:
    explicit Base64FileWriter(const std::string& targetPath);
    void append(const char* text, std::size_t size);
    // False, logged, when nothing decodes or the file cannot be written.
    bool commit();
    void cancel() { target.cancelWriting(); }

private:
    void decode(int characters);

    QSaveFile target;
    bool opened = false;
    bool sawText = false;
    bool writeFailed = false;
    qint64 written = 0;
    QByteArray pending;
};

// Writes the decoded bytes of the Base64 text (characters outside the alphabet skipped) to
// the target; false, logged, when nothing decodes or the file cannot be written.
bool createFileFromBase64(const std::string& base64, const std::string& targetPath);
}  // namespace TessaroSystemLegacyFileUtil

// A system export of the older single-file format: the dump in Base64 inside the JSON, sealed by
// the message hash. The file is read as a stream, never whole: its members first, then once more
// for the hash, decoding the dump as it goes; the dump takes the fixed dump path only once the
// hash matched, and the restore goes to the master service.
class TessaroSystemLegacyImporter : public BaseImporter {
public:
    TessaroSystemLegacyImporter(const dt::DataImportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                                std::string masterTarget);
    ~TessaroSystemLegacyImporter() override;

    StatusType validateImportFile() override;
    StatusType verifyDataIntegrity() override;
    StatusType performImport() override;

private:
    LegacySystemFile read;  // without the dump
    std::unique_ptr<TessaroSystemLegacyFileUtil::Base64FileWriter> dump;
    std::string masterTarget;
};

// Takes a system file that parses as the older format and states format version 0 or none.
class TessaroSystemLegacyDataImporterFactory : public IDataImporterFactory {
public:
    explicit TessaroSystemLegacyDataImporterFactory(std::shared_ptr<IProductInfo> productInfo,
                                                    std::string masterTarget = utils::grpc::masterServiceTarget());
    std::unique_ptr<IDataImporter> createImporter(const dt::DataImportRequest& request) override;
    bool supportsDataType(common::DataType type) const override { return type == common::kSystem; }

private:
    std::shared_ptr<IProductInfo> productInfo;
    std::string masterTarget;
};

}  // namespace korvane::datatransfer
