// System exports from a stick: the check every import file passes first (size, encoding, JSON
// and its nesting), then the metadata file and its compressed data file as the current importer
// checks them (format, product, data version, companion file, decompression and the two-level
// hash) up to the hand-over to the master service, and the legacy format's file.
#include "FuzzInput.h"
#include "PrivateFile.h"

#include "datatransfer/ImportFileCheck.h"
#include "datatransfer/SystemImporter.h"
#include "helpers/TransferFiles.h"

#include <cstdlib>

using namespace korvane;
using datatransfer::common::kSystem;
using datatransfer::common::kNoError;

namespace {

class FixedProduct final : public datatransfer::IProductInfo {
public:
    const std::string& getProductId() const override { return id; }
    const std::string& getProductName() const override { return name; }
    std::string getBrand() const override { return "Korvane"; }
    std::string getDeviceSerial() const override { return "SN1"; }
    bool isCompatible(const std::string& fileProductId, const std::string&) const override { return fileProductId == id; }

private:
    std::string id = "BM-1";
    std::string name = "Bench meter";
};

class FixedSchema final : public dbcore::DbInfoManagementInterface {
public:
    TlVersion getSchemaVersion() override { return TlVersion::fromString("0.0.20"); }
    void initializeSchemaVersion() override {}
    void setSchemaVersion(const TlVersion&) override {}
    void setSchemaVersion(const TlVersion&, QSqlDatabase&) override {}
};

// Temporary files (the decompressed dump among them) stay in the private directory.
const std::string& privateRoot() {
    static const std::string root = [] {
        const std::string directory = fuzzing::privateDirectory();
        ::setenv("TMPDIR", directory.c_str(), 1);
        return directory;
    }();
    return root;
}

void currentFormat(const std::string& metadata, const std::string& archive) {
    const std::string& path = fuzzing::writePrivateFile("export.json", metadata);
    if (datatransfer::findImportFileDamage(path)) return;
    fuzzing::writePrivateFile("export.data", archive);
    datatransfer::dt::DataImportRequest request;
    request.set_datatype(kSystem);
    request.set_datalocation(path);
    datatransfer::SystemImporter importer(request, std::make_shared<FixedProduct>(), std::make_shared<FixedSchema>(),
                                          "127.0.0.1:1");
    if (importer.validateImportFile() == kNoError) (void)importer.verifyDataIntegrity();
}

void legacyFormat(const std::string& text) {
    if (datatransfer::findImportFileDamage(fuzzing::writePrivateFile("legacy.json", text))) return;
    tessaro::datatransfer::SystemTransferDataFileLegacy file;
    if (tessaro::checkLegacySystemFile(text, file) == kNoError &&
        !tessaro::validateHashFromProtoMessage(file.systemdata(), file.hash()))
        __builtin_trap();
}

}  // namespace

// The metadata text, a NUL, then the data file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)privateRoot();
    const FuzzInput input(data, size);
    if (input.selector % 2 == 1) {
        legacyFormat(input.rest);
        return 0;
    }
    const std::size_t split = input.rest.find('\0');
    currentFormat(input.rest.substr(0, split), split == std::string::npos ? std::string() : input.rest.substr(split + 1));
    return 0;
}
