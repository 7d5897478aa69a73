/*
 * Decides whether a prepared update package is acceptable, through four checks that run in a fixed
 * order and stop at the first refusal. Presence comes first, because the later checks dereference
 * the package, its image and its image information without testing them again. The signature over
 * the image information is verified before the size and hash it carries are compared with the
 * image file. Refusals go through one helper that stores the text and clears the result flag; only
 * the final hash comparison writes both itself.
 */
#include "frontend/update/UpdatePackageValidator.h"

#include <QString>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "frontend/constants/SoftwareUpdateNames.h"
#include "frontend/update/CpioArchive.h"
#include "frontend/update/FsCpioUpdateImage.h"
#include "frontend/update/UpdateTexts.h"
#include "utils/RootPrefix.h"

namespace korvane {

namespace {

namespace texts = update_texts;

constexpr std::size_t kMaxKeyBytes = 64 * 1024;

// Texts enter the digest as Qt's UTF-8 form, so invalid sequences become U+FFFD.
std::string qtUtf8(const std::string& text) { return QString::fromStdString(text).toUtf8().toStdString(); }

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Gives null for an unreadable, empty, oversized or unparsable key file alike, so the caller
// reports one text for all of them.
std::unique_ptr<EVP_PKEY, KeyDeleter> loadSigningKey() {
    std::ifstream file(utils::rootedPath(UPDATE_SIGNING_KEY_PATH), std::ios::binary);
    if (!file) return nullptr;
    // Reads one byte more than the limit: a count of 65537 shows that the file is too large, while
    // exactly 65536 bytes still pass.
    std::string pem(kMaxKeyBytes + 1, '\0');
    file.read(pem.data(), static_cast<std::streamsize>(pem.size()));
    pem.resize(static_cast<std::size_t>(file.gcount()));
    if (pem.empty() || pem.size() > kMaxKeyBytes) return nullptr;
    // The memory BIO reads from pem without copying it, so pem must outlive the parse.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (bio == nullptr) return nullptr;
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return std::unique_ptr<EVP_PKEY, KeyDeleter>(key);
}

}  // namespace

UpdatePackageValidator::UpdatePackageValidator(std::shared_ptr<UpdatePackage> updatePackage)
    : package(std::move(updatePackage)) {}

bool UpdatePackageValidator::validate() {
    if (!checkArtifacts()) return false;
    if (!checkMembers()) return false;
    if (!checkSignature()) return false;
    return checkChecksum();
}

// Returns false so that a check can refuse in a single return statement. The flag has to be reset
// here because checkArtifacts has already set it to true.
bool UpdatePackageValidator::refuse(const UpdateText& text, const std::string& detail) {
    error = englishUpdateText(text, detail);
    valid = false;
    return false;
}

bool UpdatePackageValidator::checkArtifacts() {
    const auto info = package ? package->imageInfo() : nullptr;
    const auto image = package ? package->image() : nullptr;
    if (info && image) {
        if (info->hasError() || image->hasError()) return refuse(texts::IMAGE_HAS_ERROR);
        if (info->isAvailable() && image->isAvailable()) {
            valid = true;
            return true;
        }
    }
    return refuse(texts::IMAGE_NOT_AVAILABLE);
}

bool UpdatePackageValidator::checkMembers() {
    const auto image = std::dynamic_pointer_cast<FsCpioUpdateImage>(package->image());
    if (!image) return true;  // the source kind is refused with the checksum
    std::string reason;
    const auto entries = CpioArchive::listFile(image->archive(), &reason);
    if (!entries) return refuse(texts::ARCHIVE_MALFORMED, reason);
    const std::string& info = frontend::constants::UPDATE_IMAGE_INFO_FILE_NAME;
    std::set<std::string> seen;
    for (const CpioEntry& entry : *entries) {
        if (entry.name != info && entry.name != info + ".sig" && entry.name != image->member())
            return refuse(texts::UNEXPECTED_MEMBER, entry.name);
        if (!entry.isRegularFile()) return refuse(texts::MEMBER_NOT_REGULAR, entry.name);
        // insert reports false for a name already in the set, so the second copy of an allowed
        // name is refused.
        if (!seen.insert(entry.name).second) return refuse(texts::MEMBER_TWICE, entry.name);
    }
    return true;
}

bool UpdatePackageValidator::checkSignature() {
    const auto info = package->imageInfo();
    const std::string& signature = info->signature();
    if (signature.empty()) return refuse(texts::SIGNATURE_MISSING);
    const auto key = loadSigningKey();
    if (!key) return refuse(texts::SIGNING_KEY_MISSING);
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    const std::string& text = info->rawText();
    // OpenSSL returns 1 only for success; 0 and negative values stand for mismatch or failure, so
    // each result is compared with 1 rather than tested for non-zero.
    const bool verified =
        context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    if (!verified) return refuse(texts::SIGNATURE_MISMATCH);
    return true;
}

std::string UpdatePackageValidator::imageDigest(const std::string& version, const std::string& releaseDate,
                                                const std::string& filePath) {
    std::ifstream file(filePath, std::ios::binary);
    if (!file) return "";
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return "";
    const std::string versionBytes = qtUtf8(version);
    const std::string dateBytes = qtUtf8(releaseDate);
    EVP_DigestUpdate(context.get(), versionBytes.data(), versionBytes.size());
    EVP_DigestUpdate(context.get(), dateBytes.data(), dateBytes.size());
    char chunk[1024];
    unsigned long long size = 0;
    // A short last read sets failbit although it delivered bytes, hence the gcount test. A file of
    // 2500 bytes comes in chunks of 1024, 1024 and 452, and the text "2500" is hashed after them.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        const auto count = static_cast<std::size_t>(file.gcount());
        EVP_DigestUpdate(context.get(), chunk, count);
        size += count;
        if (file.eof()) break;
    }
    if (file.bad()) return "";
    const std::string sizeText = std::to_string(size);
    EVP_DigestUpdate(context.get(), sizeText.data(), sizeText.size());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return "";
    static const char* const hex = "0123456789abcdef";
    std::string text;
    // Each byte gives two digits, high half first: 0xa7 becomes "a7", and the 32 bytes of SHA-256
    // become 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0f];
    }
    return text;
}

bool UpdatePackageValidator::checkChecksum() {
    const auto info = package->imageInfo();
    const auto image = package->image();
    const std::string expected = info->hashes();
    if (expected.empty()) return refuse(texts::NO_HASHES);
    if (image->sourceKind() != UpdateImage::kSourceFsCpio) return refuse(texts::NOT_FILESYSTEM_CPIO);
    const std::string signedSize = info->imageSize();
    std::uint64_t size = 0;
    // The whole text must be a decimal number that fits 64 bits: "1024" passes, while "1024 "
    // stops before the end and is refused, as is an overflowing value.
    const auto parsed = std::from_chars(signedSize.data(), signedSize.data() + signedSize.size(), size);
    if (signedSize.empty() || parsed.ec != std::errc() || parsed.ptr != signedSize.data() + signedSize.size())
        return refuse(texts::NO_IMAGE_SIZE);
    std::error_code failure;
    const auto actual = std::filesystem::file_size(image->filePath(), failure);
    if (failure) return refuse(texts::IMAGE_NOT_OPENED);
    // Compared before hashing, so a file of the wrong length is refused without being read.
    if (actual != size) return refuse(texts::SIZE_MISMATCH);
    const std::string digest = imageDigest(info->version(), info->releaseDate(), image->filePath());
    if (digest.empty()) return refuse(texts::IMAGE_NOT_OPENED);
    // This is an exact text comparison; the digest is in lower case, so an expected value with
    // upper-case digits does not match.
    valid = digest == expected;
    if (!valid) error = englishUpdateText(texts::HASHES_MISMATCH);
    return valid;
}

}  // namespace korvane
