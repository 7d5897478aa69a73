/*
 * Exercises the files used to transfer buffers and system data: building them, recognising their
 * format and checking them before use. Each file carries a hash over its data part, made from the
 * serialized message and a constant suffix. The recognise functions only decide between the
 * current format, the legacy format and none, while the check functions parse the text and compare
 * the hash. The tests make valid files first and then change single pieces of their text to reach
 * each error.
 */
#include "helpers/TransferFiles.h"

#include "constants/ExportHash.h"

#include <gtest/gtest.h>

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>
#include <google/protobuf/util/json_util.h>

#include <cctype>

using namespace korvane::tessaro;
namespace common = proto::korvane::ds::common;

namespace {

// Builds a small valid file with one buffer and one set. Later tests search its text for exact
// pieces such as "TEC 4.01", so changing these values means changing the replacements too.
datatransfer::BufferTransferDataFile sampleFile()
{
    proto::korvane::ds::phcal::PhBufferList buffers;
    auto& buffer = *buffers.add_buffers();
    buffer.mutable_header()->set_name("TEC 4.01");
    auto& point = *buffer.add_bufferpoints();
    point.set_phvalue(4.01);
    point.set_tempincelsius(25);
    proto::korvane::ds::phcal::PhBuffersetList sets;
    sets.add_buffersets()->mutable_header()->set_name("Set");
    return buildBufferTransferFile(bufferTransferMetaData("P1", "SN1", "Brand", "2024-07-01T14:05:09+0200"), buffers, sets);
}

// Replaces the first occurrence only. When the piece is missing it records a failure and returns
// the text unchanged, since replacing at npos would throw.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

TEST(TransferFiles, HashIsSha512WithTheExportConstant)
{
    // First checks the engine itself against the well-known SHA-512 digest of "abc", so that a
    // failure below points to the hash function under test.
    Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_512);
    engine.update(std::string("abc"));
    EXPECT_EQ(Poco::DigestEngine::digestToHex(engine.digest()),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");

    common::UniqueID message;
    message.set_uuid("x");
    Poco::SHA2Engine expected(Poco::SHA2Engine::SHA_512);
    // The suffix follows the serialized bytes. Another order or a changed suffix gives other
    // hashes, and files already exported would no longer verify.
    expected.update(message.SerializeAsString() + korvane::constants::EXPORT_HASH_SUFFIX);
    EXPECT_EQ(generateHashFromProtoMessage(message), Poco::DigestEngine::digestToHex(expected.digest()));
}

TEST(TransferFiles, BufferFileMetadataAndVerification)
{
    const auto file = sampleFile();
    const auto& metaData = file.bufferdata().metadata();
    EXPECT_EQ(metaData.datatype(), "BufferSet");
    EXPECT_EQ(metaData.dataversion(), "0.0.1");
    EXPECT_EQ(metaData.formatversion(), 2);
    EXPECT_EQ(metaData.productid(), "P1");
    // SHA-512 yields 64 bytes, written as 128 hexadecimal digits.
    EXPECT_EQ(file.hash().size(), 128u);

    const auto text = bufferTransferFileJson(file);
    ASSERT_TRUE(text);
    // The pattern fixes the readable layout with one space per level: metaData stands at depth two
    // and dataType at depth three.
    EXPECT_NE(text->find("\n  \"metaData\": {\n   \"dataType\": \"BufferSet\""), std::string::npos) << *text;
    EXPECT_EQ(recogniseBufferFile(*text), TransferFileFormat::Current);
    datatransfer::BufferTransferDataFile parsed;
    EXPECT_EQ(checkCurrentBufferFile(*text, parsed), common::kNoError);

    // The hash covers the message and not its text, so the same file printed without whitespace
    // must verify too.
    std::string compact;
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(file, &compact).ok());
    EXPECT_EQ(checkCurrentBufferFile(compact, parsed), common::kNoError);

    // The altered text still parses; only the hash reveals that the name has changed.
    EXPECT_EQ(checkCurrentBufferFile(replaced(*text, "TEC 4.01", "TEC 4.02"), parsed), common::kFileTampered);
    std::string upper = file.hash();
    for (auto& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Hashes are compared with their case, so the same digits in capitals count as tampering.
    EXPECT_EQ(checkCurrentBufferFile(replaced(*text, file.hash(), upper), parsed), common::kFileTampered);
}

TEST(TransferFiles, BufferFileRecognition)
{
    const std::string text = *bufferTransferFileJson(sampleFile());
    EXPECT_EQ(recogniseBufferFile(replaced(text, "\"formatVersion\": 2", "\"formatVersion\": 3")), TransferFileFormat::None);
    // The data type must match exactly; neither another case nor a trailing space is accepted.
    EXPECT_EQ(recogniseBufferFile(replaced(text, "\"BufferSet\"", "\"Bufferset\"")), TransferFileFormat::None);
    EXPECT_EQ(recogniseBufferFile(replaced(text, "\"BufferSet\"", "\"BufferSet \"")), TransferFileFormat::None);
    // Format 0 goes to the legacy importer, which refuses the product fields of the current format.
    EXPECT_EQ(recogniseBufferFile(replaced(text, "\"formatVersion\": 2", "\"formatVersion\": 0")), TransferFileFormat::None);
    EXPECT_EQ(recogniseBufferFile("not json"), TransferFileFormat::None);

    datatransfer::BufferTransferDataFileLegacy legacy;
    legacy.mutable_bufferdata()->mutable_metadata()->set_datatype("BufferSet");
    legacy.mutable_bufferdata()->mutable_metadata()->set_sourcetessaroserial("SN0");
    // The hash is taken after the last change to the data, because any later change would make the
    // check fail.
    legacy.set_hash(generateHashFromProtoMessage(legacy.bufferdata()));
    std::string legacyText;
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(legacy, &legacyText).ok());
    EXPECT_EQ(recogniseBufferFile(legacyText), TransferFileFormat::Legacy);
    datatransfer::BufferTransferDataFileLegacy parsed;
    EXPECT_EQ(checkLegacyBufferFile(legacyText, parsed), common::kNoError);
    // The metadata is part of the hashed data, so a changed serial number is detected as well.
    EXPECT_EQ(checkLegacyBufferFile(replaced(legacyText, "SN0", "SN9"), parsed), common::kFileTampered);

    datatransfer::BufferTransferDataFile current;
    EXPECT_EQ(checkCurrentBufferFile(legacyText, current), common::kInvalidFileContent);
    // The edit also makes the hash wrong, yet the answer is kUnsupported: the version is judged
    // before the hash. The same holds for the data type in the next check.
    EXPECT_EQ(checkCurrentBufferFile(replaced(text, "\"formatVersion\": 2", "\"formatVersion\": 3"), current),
              common::kUnsupported);
    EXPECT_EQ(checkCurrentBufferFile(replaced(text, "\"BufferSet\"", "\"Other\""), current), common::kInvalidFileContent);
}

TEST(TransferFiles, SystemFileRecognition)
{
    datatransfer::SystemTransferDataFileLegacy legacy;
    legacy.mutable_systemdata()->mutable_metadata()->set_datatype("System");
    legacy.mutable_systemdata()->mutable_metadata()->set_sourcetessaroserial("SN0");
    legacy.mutable_systemdata()->set_rawdata("AAEC");
    legacy.set_hash(generateHashFromProtoMessage(legacy.systemdata()));
    std::string text;
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(legacy, &text).ok());
    EXPECT_EQ(recogniseSystemFile(text), TransferFileFormat::Legacy);
    datatransfer::SystemTransferDataFileLegacy parsed;
    EXPECT_EQ(checkLegacySystemFile(text, parsed), common::kNoError);
    EXPECT_EQ(checkLegacySystemFile(replaced(text, "AAEC", "AAED"), parsed), common::kFileTampered);
    EXPECT_EQ(checkLegacySystemFile("{", parsed), common::kInvalidFileContent);

    // The current system factory, asked first, claims every file of format version 1.
    legacy.mutable_systemdata()->mutable_metadata()->set_formatversion(1);
    // Emptied first so that nothing of the earlier document can remain in the string.
    text.clear();
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(legacy, &text).ok());
    EXPECT_EQ(recogniseSystemFile(text), TransferFileFormat::Current);
    legacy.mutable_systemdata()->mutable_metadata()->set_formatversion(2);
    text.clear();
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(legacy, &text).ok());
    // Version 2 fits neither system format, although it is the current version for buffer files.
    EXPECT_EQ(recogniseSystemFile(text), TransferFileFormat::None);
}
