#pragma once

#include "korvane_datastructures_datatransfer.pb.h"

#include <google/protobuf/message.h>

#include <QTimeZone>

#include <ctime>
#include <functional>
#include <istream>
#include <optional>
#include <string>

namespace korvane::datastructures {

// Folder below the chosen storage root that system and buffer exports write into.
inline const std::string exportSubdirectory = "Orvel/Exports/";

// The product that writes and reads export files; the same in every writer and reader.
inline const std::string EXPORT_PRODUCT_ID = "de386d53-42bd-4545-b673-67c6493cbe83";
inline const std::string EXPORT_PRODUCT_NAME = "Orvel Trellium Tessaro";

// File-name words and metadata values of the two kinds of export file.
inline const std::string SYSTEM_EXPORT_FILE_WORD = "System";
inline const std::string BUFFER_EXPORT_FILE_WORD = "Bufferset";
inline const std::string LOG_EXPORT_FILE_WORD = "Log";
inline const std::string SYSTEM_EXPORT_DATA_TYPE = "System";
inline const std::string BUFFER_EXPORT_DATA_TYPE = "BufferSet";
constexpr int SYSTEM_EXPORT_FORMAT_VERSION = 1;
constexpr int BUFFER_EXPORT_FORMAT_VERSION = 2;
inline const std::string BUFFER_EXPORT_DATA_VERSION = "0.0.1";

inline const std::string METADATA_FILE_EXTENSION = ".json";
inline const std::string DATA_FILE_EXTENSION = ".data";

// The clock whose time export and report file names carry: the one the instrument's date and time
// settings configure, as start-up sets it; without it (or after an empty one) the process's local time.
void setFileNameTimeZone(std::function<QTimeZone()> zone);
// when on that clock, broken down for strftime.
std::tm fileNameClock(std::time_t when);

// The time on the file-name clock as constants::FILE_TIMESTAMP_FORMAT, the stamp of export file names.
std::string exportStamp(std::time_t when);

// "<word>_Data_<file-name clock time as %Y%m%d_%H%M%S><extension>".
std::string exportFileName(const std::string& word, std::time_t when, const std::string& extension);

// The key mixed into every export hash after the data: the setting "transferIntegrityKey",
// by default constants::EXPORT_HASH_SUFFIX, so that files of other instruments still pass.
const std::string& integrityConstant();
// Sets the key at start-up, before any transfer; false (key unchanged) unless it has 32 characters.
bool setIntegrityConstant(const std::string& key);
constexpr std::size_t TRANSFER_INTEGRITY_KEY_LENGTH = 32;

// The data file beside a system export's metadata file: its ".json" ending replaced by
// ".data"; nothing when the path does not end in ".json".
std::optional<std::string> companionDataFilePath(const std::string& metadataPath);

constexpr std::size_t DATA_DIGEST_CHUNK_SIZE = 65536;

// Hexadecimal SHA-512 of the uncompressed dump followed by the integrity text, read in
// chunks of chunkSize bytes (at least one); nothing when the stream fails.
std::optional<std::string> dataDigest(std::istream& dump, const std::string& integrity,
                                      std::size_t chunkSize = DATA_DIGEST_CHUNK_SIZE);

// Hexadecimal SHA-512 of the text followed by the integrity key.
std::string generateHashFromString(const std::string& text);
// The stored hash equals the hash of the text, byte for byte.
bool validateHashFromString(const std::string& text, const std::string& expected);
// The hash of first followed by second.
std::string generateCombinedHash(const std::string& first, const std::string& second);
bool validateCombinedHash(const std::string& first, const std::string& second, const std::string& expected);

// The metadata hash: the combined hash of the readable JSON form of the file with hash emptied
// and the data digest. Nothing when printing fails.
std::optional<std::string> metadataHash(const proto::korvane::ds::datatransfer::SystemTransferDataFile& file,
                                        const std::string& dataDigest);

// True when the file's stored hash equals the hash recomputed from its content.
bool metadataHashMatches(const proto::korvane::ds::datatransfer::SystemTransferDataFile& file,
                         const std::string& dataDigest);

// Compares two texts without leaking where they first differ.
bool constantTimeEquals(const std::string& left, const std::string& right);

}  // namespace korvane::datastructures
