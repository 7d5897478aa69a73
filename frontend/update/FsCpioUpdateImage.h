#pragma once

#include <mutex>
#include <string>

#include "frontend/update/CpioExtractor.h"
#include "frontend/update/UpdatePackage.h"

namespace korvane {

// The image of a package: a member of its cpio archive, extracted when prepared.
//
// Locks: lock serialises prepare and undo; taken under the package's lock, before the base's.
class FsCpioUpdateImage : public UpdateImage {
public:
    FsCpioUpdateImage(std::string id, std::string archivePath, std::string memberName);
    ~FsCpioUpdateImage() override;

    bool prepare() override;
    bool undoPrepare() override;

    const std::string& archive() const { return archivePath; }
    const std::string& member() const { return memberName; }

private:
    std::mutex lock;
    const std::string archivePath;
    const std::string memberName;
    CpioExtractor extractor;
};

// The image information of a package: "imageInfo.json" and its signature
// "imageInfo.json.sig" from the archive's head, read when prepared.
//
// Locks: lock guards the texts read and serialises prepare and undo, as FsCpioUpdateImage's.
class FsCpioUpdateImageInfo : public UpdateImageInfo {
public:
    // The most a signature file may hold.
    static constexpr std::size_t kMaxSignatureBytes = 16 * 1024;

    FsCpioUpdateImageInfo(std::string id, std::string archivePath, std::string memberName);
    ~FsCpioUpdateImageInfo() override;

    bool prepare() override;
    bool undoPrepare() override;

private:
    std::mutex lock;
    const std::string archivePath;
    const std::string memberName;
    std::string signatureName;
    CpioExtractor extractor;
};

}  // namespace korvane
