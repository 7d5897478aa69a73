#pragma once

// A file of the fuzzed bytes for parsers that read a path: one per name in a private directory
// (mode 0700) made once per process, rewritten for every input.

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace fuzzing {

inline const std::string& privateDirectory() {
    static const std::string directory = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvane-fuzz.XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a private directory");
        return pattern;
    }();
    return directory;
}

inline const std::string& writePrivateFile(const std::string& name, const std::string& bytes) {
    static std::map<std::string, std::string> paths;
    auto [entry, fresh] = paths.emplace(name, privateDirectory() + "/" + name);
    (void)fresh;
    std::ofstream out(entry->second, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return entry->second;
}

}  // namespace fuzzing
