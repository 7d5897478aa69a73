// Whole update packages as a stick brings them: the image information and its signature read
// from the archive's head, the image extracted, and the package checked as before an
// installation (signature with the fuzz key pair's public half, the image's digest), then
// undone. Everything is extracted into private directories; nothing may land beside them.
#include "PrivateFile.h"

#include "frontend/update/FsCpioUpdateImage.h"
#include "frontend/update/UpdatePackage.h"
#include "frontend/update/UpdatePackageValidator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#ifndef KORVANE_FUZZ_KEYS_DIR
#error "KORVANE_FUZZ_KEYS_DIR names the folder of the fuzz signing key"
#endif

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Names the seed packages give members that try to leave the extraction directory.
const char* const kEscapes[] = {"/tmp/korvane-fuzz-escape", "/korvane-fuzz-escape"};

void installSigningKey() {
    static const bool installed = [] {
        const std::string root = fuzzing::privateDirectory() + "/root";
        ::setenv("KORVANE_ROOT", root.c_str(), 1);
        const fs::path target = fs::path(root + UPDATE_SIGNING_KEY_PATH);
        fs::create_directories(target.parent_path());
        fs::copy_file(std::string(KORVANE_FUZZ_KEYS_DIR) + "/update-signing-public.pem", target,
                      fs::copy_options::overwrite_existing);
        return true;
    }();
    (void)installed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    installSigningKey();
    const std::string path =
        fuzzing::writePrivateFile("package.swu", std::string(reinterpret_cast<const char*>(data), size));
    auto info = std::make_shared<FsCpioUpdateImageInfo>(path, path, "imageInfo.json");
    if (info->prepare()) {
        auto image = std::make_shared<FsCpioUpdateImage>(path, path, info->imageFileName());
        auto package = std::make_shared<UpdatePackage>(path, image, info);
        if (package->prepare()) {
            UpdatePackageValidator validator(package);
            if (validator.validate() && !fs::is_regular_file(image->filePath())) __builtin_trap();
        }
        package->undoPrepare();
    }
    for (const char* escape : kEscapes)
        if (fs::exists(escape)) __builtin_trap();
    return 0;
}
