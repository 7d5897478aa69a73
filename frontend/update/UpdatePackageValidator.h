#pragma once

#include <memory>
#include <string>

#include "frontend/update/UpdatePackage.h"
#include "frontend/update/UpdateTexts.h"

namespace korvane {

// Where the public key that signs the image information of update packages is installed.
inline const std::string UPDATE_SIGNING_KEY_PATH = "/usr/share/korvane/update/update-signing-key.pem";

// Checks a prepared package before it is installed: image and image information present,
// without error and available; the archive holding only the image information, its signature
// and the image; the image information signed with the update signing key; the extracted image
// of the signed "ImageSize" and matching the signed "Hashes".
class UpdatePackageValidator {
public:
    explicit UpdatePackageValidator(std::shared_ptr<UpdatePackage> package);
    virtual ~UpdatePackageValidator() = default;

    virtual bool validate();
    std::string errorText() const { return error; }
    bool isValid() const { return valid; }

    // SHA-256 over version, release date, the file's bytes and the decimal text of its size, in
    // lower-case hexadecimal; empty when the file cannot be read.
    static std::string imageDigest(const std::string& version, const std::string& releaseDate,
                                   const std::string& filePath);

private:
    bool checkArtifacts();
    bool checkMembers();
    bool checkSignature();
    bool checkChecksum();
    bool refuse(const UpdateText& text, const std::string& detail = {});

    std::shared_ptr<UpdatePackage> package;
    std::string error;
    bool valid = false;
};

}  // namespace korvane
