// The export and import pipelines, the writers' names and the product check, with steps that
// record what ran.
#include <gtest/gtest.h>

#include "datastructures/DataTransferFiles.h"
#include "datatransfer/BaseExporter.h"
#include "datatransfer/BaseImporter.h"
#include "datatransfer/ExportFolder.h"
#include "datatransfer/StreamingFileHash.h"
#include "datatransfer/TransferIntegritySetting.h"
#include "constants/ExportHash.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvane::datatransfer;
namespace fs = std::filesystem;

namespace {

// Shared by every pipeline test here. ProductCheck expects an empty brand and an empty device
// serial from this object, which is built with a null third argument.
const std::shared_ptr<IProductInfo> PRODUCT = std::make_shared<ProductInfo>(
    korvane::datastructures::EXPORT_PRODUCT_ID, korvane::datastructures::EXPORT_PRODUCT_NAME, nullptr);

// Replaces the three export steps with ones that append their name to steps, so a test can compare
// both the returned status and the exact sequence that exportData() ran. A run is made to fail
// through validateResult, which is returned as the validation status, or through throwInGenerate,
// which raises an exception in the second step.
class RecordingExporter : public BaseExporter {
public:
    using BaseExporter::BaseExporter;
    StatusType validateRequest() override { return step("validate", validateResult); }
    StatusType generateExportData() override {
        // Throws before step() is reached, so a failed dump leaves no "generate" entry: the
        // recorded list stays {"validate"} while exportData() has to turn the exception into
        // kUnknownError.
        if (throwInGenerate) throw std::runtime_error("dump failed");
        return step("generate", common::kNoError);
    }
    // This override without parameters hides the base overload that takes a pattern, so the using
    // declaration after it is what lets the call with pattern compile. The second using
    // declaration makes writeBinaryExportFile callable from a test body, whatever access the base
    // gives it.
    StatusType createExportDataFile() override {
        steps.push_back("create");
        getDataBuffer() = "{\"x\": 1}";
        return createExportDataFile(pattern);
    }
    using BaseExporter::createExportDataFile;
    using BaseExporter::writeBinaryExportFile;

    StatusType step(const std::string& name, StatusType result) {
        steps.push_back(name);
        return result;
    }
    std::vector<std::string> steps;
    StatusType validateResult = common::kNoError;
    bool throwInGenerate = false;
    // NoExportReplacesAnEarlierOne matches the produced names against this pattern, so the two
    // must change together.
    std::string pattern = "Bufferset_Data_{DATETIME}.json";
};

// Each step succeeds and only records its name, so any other status from importData() comes from
// the checks made around the steps.
class RecordingImporter : public BaseImporter {
public:
    using BaseImporter::BaseImporter;
    StatusType validateImportFile() override { return step("validate"); }
    StatusType verifyDataIntegrity() override { return step("verify"); }
    StatusType performImport() override { return step("perform"); }
    StatusType step(const std::string& name) {
        steps.push_back(name);
        return common::kNoError;
    }
    std::vector<std::string> steps;
};

// The default user is not empty because an empty one is refused with kNoUserPermission, which
// would hide the location result a test is after.
korvane::datatransfer::dt::DataExportRequest exportTo(const std::string& location, const std::string& user = "u") {
    dt::DataExportRequest request;
    request.set_datalocation(location);
    request.set_useruuid(user);
    return request;
}

// Returns the names sorted, since directory iteration has no defined order. A folder that was
// never created gives an empty list, where directory_iterator would throw.
std::vector<std::string> exportedNames(const QTemporaryDir& root) {
    std::vector<std::string> names;
    const fs::path folder = fs::path(root.path().toStdString()) / korvane::datastructures::exportSubdirectory;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each row gives the request, the forced step results, the expected status and the steps that may
// have run. The row with both user and location empty expects kNoUserPermission, which fixes the
// order of the checks: the user comes before the location. Rows refused by either check expect an
// empty step list.
TEST(ExportPipeline, StepsRunInOrderAndTheFirstFailureEndsTheRun) {
    QTemporaryDir root;
    const struct {
        std::string location, user;
        StatusType validate;
        bool throwInGenerate;
        StatusType expected;
        std::vector<std::string> steps;
    } cases[] = {
        {root.path().toStdString(), "u", common::kNoError, false, common::kNoError, {"validate", "generate", "create"}},
        {"", "", common::kNoError, false, common::kNoUserPermission, {}},
        {"", "u", common::kNoError, false, common::kNoFileLocaionAccess, {}},
        {root.filePath("missing").toStdString(), "u", common::kNoError, false, common::kNoFileLocaionAccess, {}},
        {root.path().toStdString(), "u", common::kInvalidRequest, false, common::kInvalidRequest, {"validate"}},
        {root.path().toStdString(), "u", common::kNoError, true, common::kUnknownError, {"validate"}},
    };
    for (const auto& c : cases) {
        // A new exporter for each row, because steps only grows and would otherwise carry over the
        // names of the row before.
        RecordingExporter exporter(exportTo(c.location, c.user), PRODUCT);
        exporter.validateResult = c.validate;
        exporter.throwInGenerate = c.throwInGenerate;
        EXPECT_EQ(exporter.exportData(), c.expected) << c.location << " user " << c.user;
        EXPECT_EQ(exporter.steps, c.steps) << c.location;
    }
}

TEST(ExportPipeline, ReadOnlyOrFileLocationsAreRefusedBeforeAnyStep) {
    QTemporaryDir root;
    // Mode 0500 lets the owner list and enter the directory but not create entries in it, so a
    // check that only asks whether the directory exists would let this location through.
    const std::string readOnly = root.filePath("ro").toStdString();
    fs::create_directory(readOnly);
    ::chmod(readOnly.c_str(), 0500);
    const std::string file = root.filePath("plain").toStdString();
    std::ofstream(file) << "x";
    std::vector<std::string> locations{file};
    if (::geteuid() != 0) locations.push_back(readOnly);  // root may write anywhere
    for (const auto& location : locations) {
        RecordingExporter exporter(exportTo(location), PRODUCT);
        EXPECT_EQ(exporter.exportData(), common::kNoFileLocaionAccess) << location;
        EXPECT_TRUE(exporter.steps.empty()) << location;
    }
    ::chmod(readOnly.c_str(), 0700);
}

// The stamp counts whole seconds, so two runs in quick succession can start within the same one,
// for example both at 20240501_020007. Two files must still result, and each name must match the
// pattern in full: a collision solved by adding "_1" would fail the expression, so the second
// export needs a different stamp.
TEST(ExportPipeline, NoExportReplacesAnEarlierOne) {
    QTemporaryDir root;
    for (int i = 0; i < 2; ++i) {
        RecordingExporter exporter(exportTo(root.path().toStdString()), PRODUCT);
        ASSERT_EQ(exporter.exportData(), common::kNoError);
    }
    const auto names = exportedNames(root);
    ASSERT_EQ(names.size(), 2u);
    for (const auto& name : names) EXPECT_TRUE(std::regex_match(name, std::regex(R"(Bufferset_Data_\d{8}_\d{6}\.json)")));
}

// Calls the writer directly, without exportData(), so only the copying is under test. The sizes
// are 0 and 65536 * 2 + 7 = 131079 bytes; the odd 7 bytes at the end show a copy loop that drops a
// short last read.
TEST(ExportPipeline, TheBinaryWriterCopiesBytesExactlyAndRefusesAMissingSource) {
    QTemporaryDir root;
    const std::string source = root.filePath("source.bin").toStdString();
    std::string bytes(65536 * 2 + 7, '\0');
    // As 31 is odd, i * 31 runs through all 256 byte values in every 256 positions, so zero bytes
    // and line breaks occur and a copy that treats the data as text would show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
    for (const std::string& content : {std::string(), bytes}) {
        std::ofstream(source, std::ios::binary) << content;
        // A target for each size, t0 and t131079, keeps the two exports apart. The first directory
        // entry read below is then the file just written.
        const std::string target = root.filePath("t" + QString::number(content.size())).toStdString();
        fs::create_directory(target);
        RecordingExporter exporter(exportTo(target), PRODUCT);
        ASSERT_EQ(exporter.writeBinaryExportFile("Log_Data_{DATETIME}", source), common::kNoError);
        const fs::path folder = fs::path(target) / korvane::datastructures::exportSubdirectory;
        const auto written = fs::directory_iterator(folder)->path();
        std::ifstream in(written, std::ios::binary);
        // istreambuf_iterator reads raw characters; istream_iterator<char> would skip whitespace
        // bytes and make equal files look different.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    }
    RecordingExporter exporter(exportTo(root.path().toStdString()), PRODUCT);
    EXPECT_EQ(exporter.writeBinaryExportFile("Log_Data_{DATETIME}", root.filePath("none").toStdString()),
              common::kUnknownError);
}

// The kind is matched with its case: "Log" gives a name without extension, while "log" falls under
// the general rule and ends in .json. A pattern without a placeholder comes back unchanged. The
// metadata and data names of one kind differ only in their extension, .json against .data.
TEST(ExportNames, EachKindHasItsPatternAndThePlaceholderTakesOneStampEverywhere) {
    EXPECT_EQ(fileNameFromPattern("A_{DATETIME}_{DATETIME}.json", "20240501_020007"),
              "A_20240501_020007_20240501_020007.json");
    EXPECT_EQ(fileNameFromPattern("plain.json", "20240501_020007"), "plain.json");
    const struct {
        std::string pattern, expected;
    } patterns[] = {
        {exportFileNamePattern("Log"), "Log_Data_{DATETIME}"},
        {exportFileNamePattern("log"), "log_Data_{DATETIME}.json"},
        {exportFileNamePattern("Bufferset"), "Bufferset_Data_{DATETIME}.json"},
        {metadataFileNamePattern("System"), "System_Data_{DATETIME}.json"},
        {dataFileNamePattern("System"), "System_Data_{DATETIME}.data"},
    };
    for (const auto& entry : patterns) EXPECT_EQ(entry.pattern, entry.expected);
}

// The expected value is SHA-512 over the file's bytes followed by the integrity key, computed here
// in one go. An empty file therefore hashes to sha512(key) and not to "", which leaves the empty
// string free to mean that the file could not be read.
TEST(StreamingFileHash, EveryChunkSizeGivesOneHashAndAFileThatCannotBeReadNone) {
    const auto sha512 = [](const std::string& bytes) {
        Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_512);
        engine.update(bytes);
        return Poco::DigestEngine::digestToHex(engine.digest());
    };
    // Asked for at run time instead of using the default constant, because setIntegrityConstant()
    // can replace the key.
    const std::string& key = korvane::datastructures::integrityConstant();
    QTemporaryDir root;
    const std::string empty = root.filePath("empty").toStdString();
    const std::string full = root.filePath("full").toStdString();
    std::ofstream(empty, std::ios::binary).flush();
    // Exactly two default chunks long, so the last full read ends at the end of the file and the
    // next one finds nothing; that empty read must not alter the hash.
    std::string bytes(2 * STREAMING_HASH_CHUNK_SIZE, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    std::ofstream(full, std::ios::binary) << bytes;

    EXPECT_EQ(generateStreamingFileHash(empty, STREAMING_HASH_CHUNK_SIZE), sha512(key));
    for (const std::size_t chunk : {STREAMING_HASH_CHUNK_SIZE, std::size_t{1000}, std::size_t{1}})
        EXPECT_EQ(generateStreamingFileHash(full, chunk), sha512(bytes + key)) << chunk;
    EXPECT_EQ(generateStreamingFileHash(root.filePath("missing").toStdString(), STREAMING_HASH_CHUNK_SIZE), "");
    // On Linux a directory can often be opened and fails only when read, so this reaches a
    // different failure than the missing file does.
    EXPECT_EQ(generateStreamingFileHash(root.path().toStdString(), STREAMING_HASH_CHUNK_SIZE), "");
}

// The location must name an existing regular file; the temporary directory exists and is still
// refused. As with exports, the empty user is reported before the empty location.
TEST(ImportPipeline, ADirectoryOrMissingFileIsRefusedBeforeTheFileIsRead) {
    QTemporaryDir root;
    const std::string file = root.filePath("f.json").toStdString();
    std::ofstream(file) << "{}";
    const struct {
        std::string location, user;
        StatusType expected;
        std::vector<std::string> steps;
    } cases[] = {
        {file, "u", common::kNoError, {"validate", "verify", "perform"}},
        {"", "", common::kNoUserPermission, {}},
        {root.path().toStdString(), "u", common::kNoFileLocaionAccess, {}},
        {root.filePath("missing.json").toStdString(), "u", common::kNoFileLocaionAccess, {}},
    };
    for (const auto& c : cases) {
        dt::DataImportRequest request;
        request.set_datalocation(c.location);
        request.set_useruuid(c.user);
        RecordingImporter importer(request, PRODUCT);
        EXPECT_EQ(importer.importData(), c.expected) << c.location;
        EXPECT_EQ(importer.steps, c.steps) << c.location;
    }
}

// The product id alone decides: "Other brand" passes with the right id. An empty id counts as a
// different product, not as a check to be skipped.
TEST(ProductCheck, OnlyTheSameProductIsCompatibleWhateverItsBrand) {
    const struct {
        std::string productId, brand;
        bool compatible;
    } cases[] = {
        {"", "", false},
        {korvane::datastructures::EXPORT_PRODUCT_ID, "", true},
        {korvane::datastructures::EXPORT_PRODUCT_ID, "Other brand", true},
        {"6b1d0c4e-8f3a-4e52-9c7d-2a5e9f0b3d18", "", false},
        {"DE386D53-42BD-4545-B673-67C6493CBE83", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PRODUCT->isCompatible(c.productId, c.brand), c.compatible) << c.productId;
    EXPECT_EQ(PRODUCT->getBrand(), "");
    EXPECT_EQ(PRODUCT->getDeviceSerial(), "");
}

// A missing file and a file without the entry are both accepted and keep the default key. A key of
// 31 characters, a number and text that is not JSON are refused, also leaving the default. The
// accepted key comes last because it replaces the shared value, and a later row would start from
// it.
TEST(IntegrityKeySetting, OnlyAKeyOf32CharactersIsTakenAndAnythingElseRefusesTheStart) {
    QTemporaryDir root;
    const std::string config = root.filePath("ledgerd.json").toStdString();
    const std::string key(32, 'k');
    const struct {
        std::optional<std::string> content;
        bool accepted;
        std::string keyAfter;
    } cases[] = {
        {std::nullopt, true, korvane::constants::EXPORT_HASH_SUFFIX},
        {"{}", true, korvane::constants::EXPORT_HASH_SUFFIX},
        {"{\"transferIntegrityKey\": \"" + std::string(31, 'k') + "\"}", false, korvane::constants::EXPORT_HASH_SUFFIX},
        {"{\"transferIntegrityKey\": 12345}", false, korvane::constants::EXPORT_HASH_SUFFIX},
        {"not json", false, korvane::constants::EXPORT_HASH_SUFFIX},
        {"{\"transferIntegrityKey\": \"" + key + "\"}", true, key},
    };
    for (const auto& c : cases) {
        // Clears the file of the previous row, so that the row without content really sees none.
        // Removing a file that does not exist is no error.
        fs::remove(config);
        if (c.content) std::ofstream(config) << *c.content;
        EXPECT_EQ(applyTransferIntegrityKey(config), c.accepted) << c.content.value_or("(no file)");
        EXPECT_EQ(korvane::datastructures::integrityConstant(), c.keyAfter) << c.content.value_or("(no file)");
    }
    // The key outlives this test, so the default is put back for tests that run later in the same
    // process. The loop uses EXPECT and not ASSERT, so a failed row still gets here.
    korvane::datastructures::setIntegrityConstant(korvane::constants::EXPORT_HASH_SUFFIX);
}

}  // namespace
