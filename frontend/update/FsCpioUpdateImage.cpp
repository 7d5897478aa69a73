#include "frontend/update/FsCpioUpdateImage.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "frontend/update/CpioArchive.h"
#include "logging/Logger.h"

namespace korvane {

FsCpioUpdateImage::FsCpioUpdateImage(std::string id, std::string archive, std::string member)
    : UpdateImage(std::move(id), kSourceFsCpio, archive),
      archivePath(archive),
      memberName(member),
      extractor(archive, member) {}

FsCpioUpdateImage::~FsCpioUpdateImage() {
    std::lock_guard<std::mutex> guard(lock);
    extractor.removeTempDir();
}

bool FsCpioUpdateImage::prepare() {
    std::lock_guard<std::mutex> guard(lock);
    if (isPrepared()) return true;
    // The archive must name the member once, as a regular file, before cpio sees it.
    if (!isPlainFileName(memberName)) {
        setError("Image file name is not a plain file name: " + memberName);
    } else if (!CpioArchive::holdsRegularMember(archivePath, memberName)) {
        setError("Package does not hold the image as one regular file: " + memberName);
    } else if (!extractor.createTempDir() || !extractor.extractMember()) {
        setError("Image cannot be extracted: " + memberName);
    } else {
        setFilePath(extractor.extractedPath());
        setPrepared(true);
        return true;
    }
    logging::Logger::instance().warning("Unable to prepare Update Image (" + filePath() + ")");
    return false;
}

bool FsCpioUpdateImage::undoPrepare() {
    std::lock_guard<std::mutex> guard(lock);
    if (extractor.removeTempDir()) {
        setPrepared(false);
        return true;
    }
    logging::Logger::instance().warning("Unable to undoPrepare Update Image (" + filePath() + ")");
    return false;
}

FsCpioUpdateImageInfo::FsCpioUpdateImageInfo(std::string id, std::string archivePath, std::string memberName)
    : UpdateImageInfo(std::move(id)),
      archivePath(archivePath),
      memberName(memberName),
      signatureName(memberName + ".sig"),
      extractor(archivePath, memberName, {memberName + ".sig"}) {}

FsCpioUpdateImageInfo::~FsCpioUpdateImageInfo() {
    std::lock_guard<std::mutex> guard(lock);
    extractor.removeTempDir();
}

bool FsCpioUpdateImageInfo::prepare() {
    std::lock_guard<std::mutex> guard(lock);
    if (isPrepared()) return true;
    auto& log = logging::Logger::instance();
    // Like the image, the information must be one regular file of its name, or cpio might
    // follow a link or take either of two.
    std::string refusal;
    if (!CpioArchive::holdsRegularMember(archivePath, memberName))
        refusal = "Package does not hold the image information as one regular file: " + memberName;
    else if (!extractor.createTempDir() || !extractor.extractMemberFromHead())
        refusal = "Image information cannot be extracted from the package's head: " + memberName;
    if (!refusal.empty()) {
        setError(refusal);
        log.warning("Unable to prepare Update Image Info(" + id() + "): " + refusal);
        return isPrepared();
    }
    const std::string path = extractor.extractedPath();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        setError("Failed to open file " + path);
        log.warning("Failed to open file (" + path + ")");
        return isPrepared();
    }
    std::ostringstream text;
    text << file.rdbuf();
    setRawText(text.str());
    std::string signature;
    const std::string signaturePath = extractor.companionPath(signatureName);
    if (!signaturePath.empty()) {
        std::ifstream signatureFile(signaturePath, std::ios::binary);
        signature.resize(kMaxSignatureBytes + 1);
        signatureFile.read(signature.data(), static_cast<std::streamsize>(signature.size()));
        signature.resize(static_cast<std::size_t>(signatureFile.gcount()));
        // An oversized signature is no signature.
        if (signature.size() > kMaxSignatureBytes) signature.clear();
    }
    setSignature(signature);
    setPrepared(parseImageInfo());
    return isPrepared();
}

bool FsCpioUpdateImageInfo::undoPrepare() {
    std::lock_guard<std::mutex> guard(lock);
    if (extractor.removeTempDir()) {
        setPrepared(false);
        return true;
    }
    logging::Logger::instance().warning("Unable to undoPrepare Update Image Info(" + id() + ")");
    return false;
}

}  // namespace korvane
