#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Helper.h"

namespace korvane::tools::prod {

namespace fs = std::filesystem;

namespace {
const std::string kProgramPrefix = "kvn_prod_endtest_";
const std::string kImportRequestPrefix = "do_import_endtest_cmd:";

std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Owned by root or by this user, and writable by nobody else.
bool ownedAndClosed(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    const bool owner = status.st_uid == 0 || status.st_uid == geteuid();
    return owner && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
}  // namespace

bool Helper::IsValidImportedCommandName(const std::string& name) {
    if (name.empty() || name.compare(0, 8, "X_ASYNC_") == 0) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_'; });
}

std::string Helper::ImportedProgramPath(const std::string& directory, const std::string& name) {
    return (fs::path(directory) / (kProgramPrefix + name)).string();
}

std::string Helper::ImportManifestPath(const std::string& directory, const std::string& name) {
    return ImportedProgramPath(directory, name) + ".import";
}

std::string Helper::PackProgramPath(const std::string& packRoot, const std::string& name) {
    return (fs::path(packRoot) / "endtest-cmds" / (kProgramPrefix + name)).string();
}

std::optional<ImportManifest> Helper::ParseImportManifest(const std::string& text) {
    ImportManifest manifest;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line, '\n')) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "cmd") manifest.cmd = value;
        else if (key == "sha256") manifest.sha256 = value;
        else if (key == "pack") manifest.pack = value;
        else if (key == "version") manifest.version = value;
        else if (key == "fingerprint") manifest.fingerprint = value;
    }
    if (manifest.cmd.empty() || manifest.sha256.empty()) return std::nullopt;
    return manifest;
}

std::string Helper::FormatImportManifest(const ImportManifest& manifest) {
    return "cmd=" + manifest.cmd + "\nsha256=" + manifest.sha256 + "\npack=" + manifest.pack +
           "\nversion=" + manifest.version + "\nfingerprint=" + manifest.fingerprint + "\n";
}

std::optional<ImportedCommand> Helper::FindImportedCommand(const std::string& directory, const std::string& name) {
    if (!IsValidImportedCommandName(name)) return std::nullopt;
    const std::string program = ImportedProgramPath(directory, name);
    std::error_code error;
    if (!fs::is_regular_file(program, error) || error) return std::nullopt;
    ImportedCommand found{program, std::nullopt};
    if (const auto text = readWhole(ImportManifestPath(directory, name))) {
        auto manifest = ParseImportManifest(*text);
        if (manifest && manifest->cmd == name) found.manifest = std::move(manifest);
    }
    return found;
}

std::vector<ImportedCommandEntry> Helper::ListImportedCommands(const std::string& directory) {
    std::vector<ImportedCommandEntry> entries;
    std::error_code error;
    if (!fs::is_directory(directory, error)) return entries;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (file.compare(0, kProgramPrefix.size(), kProgramPrefix) != 0) continue;
        const std::string name = file.substr(kProgramPrefix.size());
        if (auto found = FindImportedCommand(directory, name)) {
            entries.push_back({name, found->program, found->manifest});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

bool Helper::VerifyImportedCommand(const std::string& directory, const std::string& name,
                                   const std::string& expectedFingerprint) {
    const auto found = FindImportedCommand(directory, name);
    if (!found || !found->manifest || found->manifest->fingerprint != expectedFingerprint) return false;
    const auto digest = FileSha256Hex(found->program);
    return digest && *digest == found->manifest->sha256;
}

bool Helper::IsImportedCommandTrusted(const std::string& directory, const ImportedCommand& command) {
    if (!command.manifest) return false;
    const auto digest = FileSha256Hex(command.program);
    if (!digest || *digest != command.manifest->sha256) return false;
    return ownedAndClosed(command.program) && ownedAndClosed(directory);
}

std::vector<std::string> Helper::ClearDirectory(const std::string& directory) {
    std::vector<std::string> messages;
    std::error_code error;
    if (!fs::is_directory(directory, error)) return messages;
    std::vector<fs::path> entries;
    fs::directory_iterator it(directory, error);
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) entries.push_back(it->path());
    if (error) messages.push_back("cannot list " + directory + ": " + error.message());
    for (const auto& entry : entries) {
        std::error_code removeError;
        fs::remove_all(entry, removeError);
        if (removeError) messages.push_back("cannot remove " + entry.string() + ": " + removeError.message());
    }
    return messages;
}

std::string Helper::MakeImportRequest(const std::string& name) { return kImportRequestPrefix + name; }

std::optional<std::string> Helper::ParseImportRequest(const std::string& text) {
    if (text.compare(0, kImportRequestPrefix.size(), kImportRequestPrefix) != 0) return std::nullopt;
    return text.substr(kImportRequestPrefix.size());
}

}  // namespace korvane::tools::prod
