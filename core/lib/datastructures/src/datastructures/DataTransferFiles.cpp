/*
 * Builds export file names and the hashes that tie an export's metadata to its data. dataDigest
 * hashes the dump; metadataHash joins that digest to the printed metadata and hashes both with the
 * integrity key, and metadataHashMatches repeats this to compare with the stored hash. The
 * time-zone provider is shared under a mutex, while the integrity key has no lock and relies on
 * being set before transfers start.
 */
#include "datastructures/DataTransferFiles.h"

#include "datastructures/ProtoJson.h"
#include "constants/ExportHash.h"
#include "constants/TimeFormats.h"
#include "utils/Sha2Hash.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <QDateTime>

#include <algorithm>
#include <mutex>
#include <vector>

namespace korvane::datastructures {

namespace {
std::mutex fileNameZoneMutex;
std::function<QTimeZone()>& fileNameZoneStore() {
    static std::function<QTimeZone()> zone;
    return zone;
}
}  // namespace

void setFileNameTimeZone(std::function<QTimeZone()> zone) {
    std::lock_guard<std::mutex> lock(fileNameZoneMutex);
    fileNameZoneStore() = std::move(zone);
}

std::tm fileNameClock(std::time_t when) {
    std::function<QTimeZone()> zone;
    {
        // Only the copy is made under the lock. The provider runs after release, so a slow one
        // blocks nobody and one that calls setFileNameTimeZone does not deadlock.
        std::lock_guard<std::mutex> lock(fileNameZoneMutex);
        zone = fileNameZoneStore();
    }
    std::tm fields{};
    if (!zone) {
        localtime_r(&when, &fields);
        return fields;
    }
    const QDateTime wallClock = QDateTime::fromSecsSinceEpoch(when, Qt::UTC).toTimeZone(zone());
    // std::tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
    fields.tm_year = wallClock.date().year() - 1900;
    fields.tm_mon = wallClock.date().month() - 1;
    fields.tm_mday = wallClock.date().day();
    fields.tm_hour = wallClock.time().hour();
    fields.tm_min = wallClock.time().minute();
    fields.tm_sec = wallClock.time().second();
    // Qt numbers Monday 1 to Sunday 7, std::tm Sunday 0 to Saturday 6; the remainder turns 7 into
    // 0 and keeps the rest.
    fields.tm_wday = wallClock.date().dayOfWeek() % 7;
    fields.tm_yday = wallClock.date().dayOfYear() - 1;
    // A negative value marks daylight saving as unknown.
    fields.tm_isdst = -1;
    return fields;
}

std::string exportStamp(std::time_t when) {
    const std::tm clock = fileNameClock(when);
    char stamp[32];
    // strftime returns 0 when the result does not fit, which would give an empty stamp.
    const std::size_t length = std::strftime(stamp, sizeof stamp, constants::FILE_TIMESTAMP_FORMAT.c_str(), &clock);
    return std::string(stamp, length);
}

std::string exportFileName(const std::string& word, std::time_t when, const std::string& extension) {
    return word + "_Data_" + exportStamp(when) + extension;
}

namespace {
std::string& integrityConstantStore() {
    static std::string key = constants::EXPORT_HASH_SUFFIX;
    return key;
}
}  // namespace

const std::string& integrityConstant() { return integrityConstantStore(); }

bool setIntegrityConstant(const std::string& key) {
    if (key.size() != TRANSFER_INTEGRITY_KEY_LENGTH) return false;
    integrityConstantStore() = key;
    return true;
}

std::optional<std::string> companionDataFilePath(const std::string& metadataPath) {
    const std::string& ending = METADATA_FILE_EXTENSION;
    if (metadataPath.size() < ending.size() ||
        metadataPath.compare(metadataPath.size() - ending.size(), ending.size(), ending) != 0)
        return std::nullopt;
    // "a/x.json" becomes "a/x.data"; the comparison above is case-sensitive, so "a/x.JSON" gives
    // nothing.
    return metadataPath.substr(0, metadataPath.size() - ending.size()) + DATA_FILE_EXTENSION;
}

std::optional<std::string> dataDigest(std::istream& dump, const std::string& integrity, std::size_t chunkSize) {
    Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_512);
    std::vector<char> chunk(std::max<std::size_t>(chunkSize, 1));
    // The last, short read fails but still delivers bytes, hence the gcount test. With 65536-byte
    // chunks, a 70000-byte dump is hashed as 65536 and then 4464 bytes.
    while (dump.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || dump.gcount() > 0) {
        engine.update(chunk.data(), static_cast<unsigned>(dump.gcount()));
        if (dump.eof()) break;
    }
    // Reaching the end is normal; a read error must not yield the digest of a truncated dump.
    if (dump.bad()) return std::nullopt;
    engine.update(integrity);
    return Poco::DigestEngine::digestToHex(engine.digest());
}

std::string generateHashFromString(const std::string& text) {
    return utils::computeSha2Hex(text + integrityConstant());
}

bool validateHashFromString(const std::string& text, const std::string& expected) {
    return constantTimeEquals(generateHashFromString(text), expected);
}

std::string generateCombinedHash(const std::string& first, const std::string& second) {
    return generateHashFromString(first + second);
}

bool validateCombinedHash(const std::string& first, const std::string& second, const std::string& expected) {
    return validateHashFromString(first + second, expected);
}

namespace {
std::optional<std::string> unsignedJson(const proto::korvane::ds::datatransfer::SystemTransferDataFile& file) {
    auto copy = file;
    // The hash cannot cover itself, so writer and checker both print the file with this field
    // cleared.
    copy.clear_hash();
    return messageToJson(copy, JsonForm::Readable);
}
}  // namespace

std::optional<std::string> metadataHash(const proto::korvane::ds::datatransfer::SystemTransferDataFile& file,
                                        const std::string& dataDigest) {
    const auto json = unsignedJson(file);
    if (!json) return std::nullopt;
    return generateCombinedHash(*json, dataDigest);
}

bool metadataHashMatches(const proto::korvane::ds::datatransfer::SystemTransferDataFile& file,
                         const std::string& dataDigest) {
    const auto json = unsignedJson(file);
    return json && validateCombinedHash(*json, dataDigest, file.hash());
}

bool constantTimeEquals(const std::string& left, const std::string& right) {
    if (left.size() != right.size()) return false;
    unsigned char difference = 0;
    // Collects the differing bits of every byte pair instead of stopping at the first mismatch;
    // one unequal pair leaves the result non-zero.
    for (std::size_t i = 0; i < left.size(); ++i)
        difference |= static_cast<unsigned char>(left[i] ^ right[i]);
    return difference == 0;
}

}  // namespace korvane::datastructures
