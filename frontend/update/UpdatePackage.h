#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "frontend/update/BaseArtifactObj.h"

namespace korvane {

// The image an update installs. Source kind 1: a member of a cpio archive on the file system.
//
// Locks: fieldLock guards the source kind and path; it is never held with the base's lock.
class UpdateImage : public utils::BaseArtifactObj {
public:
    static constexpr int kSourceFsCpio = 1;

    UpdateImage(std::string id, int sourceKind, std::string filePath);

    int sourceKind() const;
    void setSourceKind(int kind);
    // The archive's path until preparation, then the extracted image file's.
    std::string filePath() const;
    void setFilePath(const std::string& path);

private:
    mutable std::mutex fieldLock;
    int kind;
    std::string path;
};

// The image information of a package ("imageInfo.json") and the detached signature over its
// exact bytes.
class UpdateImageInfo : public utils::BaseArtifactObj {
public:
    explicit UpdateImageInfo(std::string id);

    void setRawText(const std::string& text) { rawText_ = text; }
    const std::string& rawText() const { return rawText_; }
    void setSignature(const std::string& bytes) { signature_ = bytes; }
    const std::string& signature() const { return signature_; }

    // Reads rawText; false with the error state set when it is not a valid image information.
    bool parseImageInfo();

    std::string name() const { return name_; }
    std::string version() const { return version_; }
    std::string releaseDate() const { return releaseDate_; }
    std::string codeName() const { return codeName_; }
    std::string imageFileName() const { return imageFileName_; }
    std::string imageHandler() const { return imageHandler_; }
    std::string hashes() const { return hashes_; }
    std::string imageSize() const { return imageSize_; }
    std::string targetHardware() const { return targetHardware_; }
    const std::map<std::string, std::string>& metaData() const { return metaData_; }

private:
    std::string rawText_;
    std::string name_;
    std::string version_;
    std::string releaseDate_;
    std::string codeName_;
    std::string imageFileName_;
    std::string imageHandler_;
    std::string hashes_;
    std::string imageSize_;
    std::string targetHardware_;
    std::map<std::string, std::string> metaData_;
    std::string signature_;
};

// True for a name that can stand alone in a directory and in a quoted header: 1 to 255 bytes,
// no "/", "\", quote, glob or control character, not "." or "..".
bool isPlainFileName(const std::string& name);

// One update package: its image and its image information, prepared and undone together.
//
// Threads as BaseArtifactObj. It owns nothing alone: image and image information are shared with
// the engine's handler. Locks: packageLock is taken before their own locks.
class UpdatePackage : public utils::BaseArtifactObj {
public:
    UpdatePackage(std::string id, std::shared_ptr<UpdateImage> image, std::shared_ptr<UpdateImageInfo> imageInfo);
    ~UpdatePackage() override;

    bool prepare() override;
    bool undoPrepare() override;
    void setAvailable(bool value) override;

    std::shared_ptr<UpdateImage> image() const { return image_; }
    std::shared_ptr<UpdateImageInfo> imageInfo() const { return imageInfo_; }

private:
    std::mutex packageLock;
    std::shared_ptr<UpdateImage> image_;
    std::shared_ptr<UpdateImageInfo> imageInfo_;
};

}  // namespace korvane
