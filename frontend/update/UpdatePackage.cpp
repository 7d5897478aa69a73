#include "frontend/update/UpdatePackage.h"

#include <rapidjson/document.h>

#include "logging/Logger.h"
#include "utils/BoundedJson.h"

namespace korvane {

namespace {
const std::string REQUIRED_KEYS_MISSING = "JSON parse error: Required key(s) not found";
}

UpdateImage::UpdateImage(std::string id, int sourceKind, std::string filePath)
    : BaseArtifactObj(true, false, "", false, std::move(id)), kind(sourceKind), path(std::move(filePath)) {}

int UpdateImage::sourceKind() const {
    std::lock_guard<std::mutex> guard(fieldLock);
    return kind;
}

void UpdateImage::setSourceKind(int value) {
    std::lock_guard<std::mutex> guard(fieldLock);
    kind = value;
}

std::string UpdateImage::filePath() const {
    std::lock_guard<std::mutex> guard(fieldLock);
    return path;
}

void UpdateImage::setFilePath(const std::string& value) {
    std::lock_guard<std::mutex> guard(fieldLock);
    path = value;
}

UpdateImageInfo::UpdateImageInfo(std::string id) : BaseArtifactObj(true, false, "", false, std::move(id)) {}

bool UpdateImageInfo::parseImageInfo() {
    rapidjson::Document document;
    // The text ends at its first NUL byte.
    const rapidjson::ParseResult parsed = utils::parseBoundedJson(rawText_.c_str(), document);
    if (parsed.IsError()) {
        setError("JSON parse error: " + std::to_string(static_cast<int>(parsed.Code())));
        return false;
    }
    if (!document.IsObject()) {
        setError(REQUIRED_KEYS_MISSING);
        return false;
    }
    const std::pair<const char*, std::string*> required[] = {
        {"Name", &name_},           {"Version", &version_},         {"ReleaseDate", &releaseDate_},
        {"ImageFileName", &imageFileName_}, {"ImageHandler", &imageHandler_}, {"Hashes", &hashes_},
        {"ImageSize", &imageSize_}, {"CodeName", &codeName_},       {"TargetHardware", &targetHardware_}};
    for (const auto& [key, field] : required) {
        const auto member = document.FindMember(key);
        if (member == document.MemberEnd() || !member->value.IsString()) {
            setError(REQUIRED_KEYS_MISSING);
            return false;
        }
        field->assign(member->value.GetString(), member->value.GetStringLength());
    }
    if (!isPlainFileName(imageFileName_)) {
        setError("Invalid ImageFileName");
        return false;
    }
    const auto meta = document.FindMember("MetaData");
    if (meta != document.MemberEnd() && meta->value.IsArray()) {
        for (const auto& element : meta->value.GetArray()) {
            if (!element.IsObject()) continue;
            for (const auto& pair : element.GetObject()) {
                if (!pair.value.IsString()) continue;
                metaData_[std::string(pair.name.GetString(), pair.name.GetStringLength())] =
                    std::string(pair.value.GetString(), pair.value.GetStringLength());
            }
        }
    }
    setErrorFlag(false);
    return true;
}

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
        switch (c) {
        case '/': case '\\': case '"': case '\'': case '`': case '*': case '?': case '[': case ']':
            return false;
        default:
            break;
        }
    }
    return true;
}

UpdatePackage::UpdatePackage(std::string id, std::shared_ptr<UpdateImage> image,
                             std::shared_ptr<UpdateImageInfo> imageInfo)
    : BaseArtifactObj(true, false, "", false, std::move(id)),
      image_(std::move(image)),
      imageInfo_(std::move(imageInfo)) {
    logging::Logger::instance().information("UpdatePackage created. (id: " + this->id() + ")");
}

UpdatePackage::~UpdatePackage() {
    logging::Logger::instance().information("UpdatePackage destroyed. (id: " + id() + ")");
}

bool UpdatePackage::prepare() {
    std::lock_guard<std::mutex> guard(packageLock);
    const bool done = imageInfo_ && image_ && imageInfo_->prepare() && image_->prepare();
    if (done) {
        setPrepared(true);
        return true;
    }
    setError("Unable to prepare the update package.");
    logging::Logger::instance().warning("Unable to prepare the update package. (id: " + id() + ")");
    setPrepared(false);
    return false;
}

bool UpdatePackage::undoPrepare() {
    std::lock_guard<std::mutex> guard(packageLock);
    const bool undone = (!imageInfo_ || imageInfo_->undoPrepare()) && (!image_ || image_->undoPrepare());
    if (undone) {
        setPrepared(false);
    } else {
        logging::Logger::instance().warning("Unable to undoPrepare the update package. (id: " + id() + ")");
    }
    return !isPrepared();
}

void UpdatePackage::setAvailable(bool value) {
    std::lock_guard<std::mutex> guard(packageLock);
    BaseArtifactObj::setAvailable(value);
    if (image_) image_->setAvailable(value);
    if (imageInfo_) imageInfo_->setAvailable(value);
}

}  // namespace korvane
