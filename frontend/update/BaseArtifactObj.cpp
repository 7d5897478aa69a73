#include "frontend/update/BaseArtifactObj.h"

#include <Poco/UUIDGenerator.h>

namespace korvane::utils {

BaseArtifactObj::BaseArtifactObj(bool availableFlag, bool errorFlag, std::string text, bool preparedFlag,
                                 std::string id)
    : available(availableFlag),
      error(errorFlag),
      lastErrorText(std::move(text)),
      prepared(preparedFlag),
      artifactId(std::move(id)),
      artifactUuid(Poco::UUIDGenerator::defaultGenerator().createRandom().toString()) {}

void BaseArtifactObj::setError(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock);
    error = true;
    lastErrorText = text;
}

void BaseArtifactObj::setAvailable(bool value) {
    std::lock_guard<std::mutex> guard(lock);
    available = value;
}

void BaseArtifactObj::clearError() {
    std::lock_guard<std::mutex> guard(lock);
    error = false;
    lastErrorText.clear();
}

std::string BaseArtifactObj::errorText() const {
    std::lock_guard<std::mutex> guard(lock);
    return lastErrorText;
}

void BaseArtifactObj::setErrorFlag(bool value) {
    std::lock_guard<std::mutex> guard(lock);
    error = value;
}

void BaseArtifactObj::setErrorText(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock);
    lastErrorText = text;
}

void BaseArtifactObj::setPrepared(bool value) {
    std::lock_guard<std::mutex> guard(lock);
    prepared = value;
}

}  // namespace korvane::utils
