// Export file names and the digests that tie a system export's metadata to its data.
#include "datastructures/DataTransferFiles.h"
#include "datastructures/ProtoJson.h"

#include "TimeZoneGuard.h"

#include <gtest/gtest.h>

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <algorithm>
#include <cctype>
#include <sstream>

using namespace korvane::datastructures;
namespace dt = proto::korvane::ds::datatransfer;

namespace {

// The fixture installs this 32-character text as the process's key, so the tests can rebuild every
// expected hash themselves.
const std::string INTEGRITY = "0123456789abcdef0123456789abcdef";

// A fixed reference for the text abc, so that one digest is checked against a value not computed
// in this program.
const std::string SHA512_ABC =
    "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
    "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";

// Leaves the hash unset on purpose: the metadata hash is taken over the JSON without it, so tests
// compute the hash first and set it afterwards.
dt::SystemTransferDataFile metadataFile() {
    dt::SystemTransferDataFile file;
    auto* meta = file.mutable_systemdata()->mutable_metadata();
    meta->set_datatype(SYSTEM_EXPORT_DATA_TYPE);
    meta->set_dataversion("0.0.20");
    meta->set_createdtimestamp("2024-03-05T14:07:09+0100");
    meta->set_formatversion(SYSTEM_EXPORT_FORMAT_VERSION);
    meta->set_productid(EXPORT_PRODUCT_ID);
    meta->set_productdeviceserial("");
    meta->set_productbrand("Orvel");
    return file;
}

// Recomputes a digest in one step from the whole text, as lower-case hex, to compare with the
// functions under test.
std::string sha512(const std::string& text) {
    Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_512);
    engine.update(text);
    return Poco::DigestEngine::digestToHex(engine.digest());
}

// The hashes take the process's integrity key; each test sets a known one and puts the old back.
class DataTransferHashes : public ::testing::Test {
protected:
    // The fatal assertion keeps the test body from running with some other key, where every hash
    // comparison would mislead.
    void SetUp() override { ASSERT_TRUE(setIntegrityConstant(INTEGRITY)); }
    void TearDown() override { setIntegrityConstant(saved); }
    // Initialised when the fixture object is built, which is before SetUp replaces the key, so it
    // holds the previous one.
    const std::string saved = integrityConstant();
};

}  // namespace

TEST(DataTransferFiles, FileNamesCarryTheLocalExportTime) {
    TimeZoneGuard zone(TimeZoneGuard::BERLIN);
    const std::time_t when = 1709644029;  // 2024-03-05T13:07:09Z
    // Berlin is one hour ahead of UTC in early March, so 13:07:09Z appears as 140709.
    EXPECT_EQ(exportFileName(SYSTEM_EXPORT_FILE_WORD, when, METADATA_FILE_EXTENSION), "System_Data_20240305_140709.json");
    EXPECT_EQ(exportFileName(BUFFER_EXPORT_FILE_WORD, when, DATA_FILE_EXTENSION), "Bufferset_Data_20240305_140709.data");
}

// Once start-up names the instrument's clock, the names carry its time, not the process's.
TEST(DataTransferFiles, FileNamesCarryTheTimeOfTheConfiguredClock) {
    TimeZoneGuard zone(TimeZoneGuard::BERLIN);
    const std::time_t when = 1709644029;  // 2024-03-05T13:07:09Z
    const std::pair<const char*, const char*> clocks[] = {{"America/New_York", "20240305_080709"},
                                                          {"UTC", "20240305_130709"},
                                                          {"Asia/Kolkata", "20240305_183709"}};
    for (const auto& [clock, stamp] : clocks) {
        // The init capture copies the pointer under its own name, because C++17 does not let a
        // lambda capture a structured binding directly.
        setFileNameTimeZone([clock = clock] { return QTimeZone(clock); });
        EXPECT_EQ(exportFileName(SYSTEM_EXPORT_FILE_WORD, when, METADATA_FILE_EXTENSION),
                  std::string("System_Data_") + stamp + ".json")
            << clock;
    }
    // An empty function returns to the process's zone. It also keeps the last clock, Asia/Kolkata,
    // from leaking into later tests.
    setFileNameTimeZone({});
    EXPECT_EQ(exportStamp(when), "20240305_140709");
}

TEST(DataTransferFiles, CompanionDataFileReplacesTheJsonEnding) {
    EXPECT_EQ(companionDataFilePath("/media/usb0/Orvel/Exports/System_Data_20240305_140709.json"),
              "/media/usb0/Orvel/Exports/System_Data_20240305_140709.data");
    // Only the last ending is replaced, so an inner .json stays.
    EXPECT_EQ(companionDataFilePath("/x/a.json.json"), "/x/a.json.data");
    EXPECT_FALSE(companionDataFilePath("/x/a.json.bak"));
    EXPECT_FALSE(companionDataFilePath("/x/a.data"));
    // The ending includes its dot; the bare word does not count.
    EXPECT_FALSE(companionDataFilePath("json"));
}

TEST(DataTransferFiles, DataDigestIsSha512OfTheDumpAndTheIntegrityText) {
    std::istringstream abc("abc");
    // With an empty integrity text the result is the plain digest of the stream.
    EXPECT_EQ(dataDigest(abc, ""), SHA512_ABC);

    // Across chunk boundaries the digest equals the digest of the whole text.
    for (std::size_t size : {std::size_t(65536), std::size_t(65536 * 2 + 17)}) {
        std::string dump(size, '\0');
        // 31 is odd, so the pattern runs through all 256 byte values before it repeats. Zero bytes
        // are among them, so code that treated the dump as a C string would give another digest.
        for (std::size_t i = 0; i < size; ++i) dump[i] = static_cast<char>(i * 31);
        std::istringstream stream(dump);
        EXPECT_EQ(dataDigest(stream, INTEGRITY), sha512(dump + INTEGRITY)) << size;
    }
}

TEST_F(DataTransferHashes, MetadataHashSurvivesPrintingAndReprinting) {
    std::istringstream dump("dump bytes");
    const std::string digest = *dataDigest(dump, INTEGRITY);

    auto file = metadataFile();
    // Must be printed before set_hash; afterwards the JSON would contain the hash and the expected
    // value below could not be rebuilt.
    const std::string unsignedJson = *messageToJson(file, JsonForm::Readable);
    const std::string hash = *metadataHash(file, digest);
    // Fixes the order of the hashed parts: the readable JSON, then the data digest, then the key.
    // Changing any of them makes earlier exports fail the check.
    EXPECT_EQ(hash, sha512(unsignedJson + digest + INTEGRITY));
    file.set_hash(hash);

    // What the exporter writes, read back as the importer reads it.
    const std::string written = *messageToJson(file, JsonForm::Readable);
    dt::SystemTransferDataFile read;
    ASSERT_TRUE(jsonToMessage(written, &read));
    EXPECT_TRUE(metadataHashMatches(read, digest));
    EXPECT_EQ(*messageToJson(read, JsonForm::Readable), written);

    // Whitespace alone does not matter, because the importer reprints before hashing.
    dt::SystemTransferDataFile compact;
    ASSERT_TRUE(jsonToMessage(*messageToJson(file, JsonForm::Compact), &compact));
    EXPECT_TRUE(metadataHashMatches(compact, digest));
}

TEST_F(DataTransferHashes, ChangedMetadataOrDataIsDetected) {
    std::istringstream dump("dump bytes");
    const std::string digest = *dataDigest(dump, INTEGRITY);
    auto file = metadataFile();
    file.set_hash(*metadataHash(file, digest));

    auto changed = file;
    // One second later than in metadataFile, the smallest change the timestamp can show.
    changed.mutable_systemdata()->mutable_metadata()->set_createdtimestamp("2024-03-05T14:07:10+0100");
    EXPECT_FALSE(metadataHashMatches(changed, digest));

    std::istringstream otherDump("dump bytez");
    EXPECT_FALSE(metadataHashMatches(file, *dataDigest(otherDump, INTEGRITY)));
    // The unchanged pair still matches, which shows that the refusals around it come from the
    // changes.
    EXPECT_TRUE(metadataHashMatches(file, digest));
    ASSERT_TRUE(setIntegrityConstant(std::string(32, 'k')));
    EXPECT_FALSE(metadataHashMatches(file, digest));
    // The key must be back before the next checks, or they would be false because of the key and
    // prove nothing about the hash text.
    setIntegrityConstant(INTEGRITY);

    auto upper = file;
    std::string upperHash = file.hash();
    // The hash is compared as text, so the same digest in upper case is a mismatch.
    std::transform(upperHash.begin(), upperHash.end(), upperHash.begin(), ::toupper);
    upper.set_hash(upperHash);
    EXPECT_FALSE(metadataHashMatches(upper, digest));

    auto noHash = file;
    // A file without a hash counts as a mismatch, not as unsigned and acceptable.
    noHash.clear_hash();
    EXPECT_FALSE(metadataHashMatches(noHash, digest));
}

TEST_F(DataTransferHashes, TextHashesAppendTheIntegrityKey) {
    EXPECT_EQ(generateHashFromString("abc"), sha512("abc" + INTEGRITY));
    // The two parts are joined without a separator, so ab with c hashes like a with bc.
    EXPECT_EQ(generateCombinedHash("ab", "c"), generateHashFromString("abc"));
    EXPECT_TRUE(validateHashFromString("abc", sha512("abc" + INTEGRITY)));
    EXPECT_TRUE(validateCombinedHash("a", "bc", sha512("abc" + INTEGRITY)));
    EXPECT_FALSE(validateCombinedHash("a", "bd", sha512("abc" + INTEGRITY)));
    EXPECT_FALSE(validateHashFromString("abc", ""));
    EXPECT_TRUE(constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(constantTimeEquals("abc", "abd"));
    // Texts of different length are unequal even when one starts with the other.
    EXPECT_FALSE(constantTimeEquals("abc", "ab"));
}
