#include <cstdlib>
#include <filesystem>

#include "Helper.h"
#include "utils/ProgramTable.h"
#include "utils/RootPrefix.h"

namespace korvane::tools::prod {

namespace {
const std::string kProdShareDirectory = "/usr/share/korvane/prod/";
const std::string kBinDirectory = "/usr/bin/";
const std::string kEndtestProgramPrefix = "kvn_prod_endtest_";
const std::string kBulpConfigDirectory = "/usr/share/korvane/bulp-config/";

std::optional<std::string> existing(const std::string& path) {
    std::error_code error;
    if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found || error) {
        return std::nullopt;
    }
    return path;
}
}  // namespace

std::string Helper::RootedPath(const std::string& fixedPath) { return utils::rootedPath(fixedPath); }

std::string Helper::GetProdSharePath(const std::string& name) { return RootedPath(kProdShareDirectory + name); }

std::string Helper::GetBinPath(const std::string& name) { return RootedPath(kBinDirectory + name); }

std::optional<std::string> Helper::FindInProdShare(const std::string& name) {
    return existing(GetProdSharePath(name));
}

std::optional<std::string> Helper::FindInBin(const std::string& name) { return existing(GetBinPath(name)); }

std::optional<std::string> Helper::FindProgram(const std::string& name) {
    // A stand-in of the program table comes first, as for every program the tools start.
    const std::string standIn = utils::ProgramTable::resolve(name);
    if (standIn != name) return existing(standIn);
    if (auto found = FindInProdShare(name)) return found;
    return FindInBin(name);
}

std::string Helper::GetEndtestProgramName(const std::string& name) { return kEndtestProgramPrefix + name; }

std::string Helper::GetBulpConfigPath(const std::string& variant) {
    return RootedPath(kBulpConfigDirectory + "kvn_bulp_config_" + variant + ".json");
}

}  // namespace korvane::tools::prod
