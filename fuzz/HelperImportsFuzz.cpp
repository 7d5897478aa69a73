// Imported production commands: the manifest beside each imported program, the import request
// line and the command names they carry.
#include "FuzzInput.h"

#include "Helper.h"

#include <filesystem>

using korvane::tools::prod::Helper;

namespace {

// Even selectors parse the input as a manifest, odd ones as an import request. A manifest that
// parses must survive formatting and parsing again with all five compared fields unchanged. The
// command name from either way in then goes through the same name and path check.
bool same(const korvane::tools::prod::ImportManifest& a, const korvane::tools::prod::ImportManifest& b) {
    return a.cmd == b.cmd && a.sha256 == b.sha256 && a.pack == b.pack && a.version == b.version &&
           a.fingerprint == b.fingerprint;
}

void checkName(const std::string& name) {
    if (!Helper::IsValidImportedCommandName(name)) return;
    const std::filesystem::path program(Helper::ImportedProgramPath("/imports", name));
    // The program must lie directly in the directory: a path of /imports/a/b has the parent
    // /imports/a and traps.
    if (program.parent_path() != "/imports") __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    if (input.selector % 2 == 0) {
        const auto manifest = Helper::ParseImportManifest(input.rest);
        if (!manifest) return 0;
        // The first parse is the reference, not the input text, so the formatter may write it
        // differently.
        const auto again = Helper::ParseImportManifest(Helper::FormatImportManifest(*manifest));
        if (!again || !same(*manifest, *again)) __builtin_trap();
        checkName(manifest->cmd);
    } else if (const auto name = Helper::ParseImportRequest(input.rest)) {
        checkName(*name);
    }
    return 0;
}
