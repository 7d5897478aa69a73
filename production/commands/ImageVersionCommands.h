#pragma once

#include <filesystem>

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// The running image's version; registered as GET_IMAGE_VERSION, _ACTIVE and _NATIVE.
class GetImageVersionCmdHandler : public BaseCmdHandler {
public:
    GetImageVersionCmdHandler(std::string_view name, std::string_view description);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// The version of the image in the other A/B root partition, mounted read-only for the query.
class GetImageVersionInactiveCmdHandler : public BaseCmdHandler {
public:
    GetImageVersionInactiveCmdHandler();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

private:
    std::optional<std::string> readInactiveVersion(const std::string& mountPoint, std::string& failure) const;
};

// One string value of the registered product pack's manifest: GET_PRODPACK_INFO <key>.
class GetProdpackInfoCmdHandler : public InternalCmdHandler {
public:
    explicit GetProdpackInfoCmdHandler(std::filesystem::path flagDirectory);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

private:
    const std::filesystem::path flagDirectory;
};

}  // namespace korvane::tools::prod
