#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LogbookReader.h"
#include "utils/ProgramTable.h"

namespace fs = std::filesystem;

// The recording stand-ins of the platform below a temporary root prefix.
class PlatformStandIns : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/prodsystem-XXXXXX";
        root = mkdtemp(pattern);
        state = root + "/state";
        setenv("KORVANE_ROOT", root.c_str(), 1);
        setenv("KORVANE_PLATFORM_STATE", state.c_str(), 1);
        setenv(korvane::utils::ProgramTable::PROGRAM_DIR_VARIABLE, KORVANE_PLATFORM_BIN_DIR, 1);
        fs::create_directories(state);
    }
    void TearDown() override {
        korvane::utils::ProgramTable::clearStandIns();
        unsetenv("KORVANE_ROOT");
        unsetenv("KORVANE_PLATFORM_STATE");
        unsetenv(korvane::utils::ProgramTable::PROGRAM_DIR_VARIABLE);
        fs::remove_all(root);
    }
    void answer(const std::string& name, const std::string& suffix, const std::string& text) const {
        std::ofstream(state + "/" + name + "." + suffix) << text;
    }
    std::vector<std::string> calls(const std::string& name) const {
        return korvane::tools::prod::ReadNonEmptyLines(state + "/" + name + ".calls");
    }
    std::string bin(const std::string& name) const { return std::string(KORVANE_PLATFORM_BIN_DIR) + "/" + name; }
    // A recording stand-in for a program the platform directory lacks, under its base name.
    void recordingStandIn(const std::string& name, const std::vector<std::string>& aliases = {}) const {
        const std::string path = root + "/standins/" + name;
        fs::create_directories(root + "/standins");
        // The script records under the fixed name, so a call made through an alias is found with
        // calls(name), not calls(alias).
        std::ofstream(path) << "#!/bin/sh\n. " << bin("standin-lib.sh") << "\nrecord " << name
                            << " \"$@\"\nchosen_answer " << name << "\nexit 0\n";
        fs::permissions(path, fs::perms::owner_all);
        korvane::utils::ProgramTable::setStandIn(name, path);
        for (const auto& alias : aliases) korvane::utils::ProgramTable::setStandIn(alias, path);
    }
    void write(const std::string& relative, const std::string& text) const {
        // The parts are joined without a separator, so relative must start with a slash: "/etc/x"
        // lands in root + "/etc/x".
        fs::create_directories(fs::path(root + relative).parent_path());
        std::ofstream(root + relative) << text;
    }
    std::string root;
    std::string state;
};
