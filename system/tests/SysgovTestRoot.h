#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A temporary root prefix with the platform stand-ins as the program directory. State and
// records of the stand-ins live in <root>/state.
class SysgovTestRoot : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rootDir.isValid());
        root = rootDir.path().toStdString();
        state = root + "/state";
        std::filesystem::create_directories(state);
        setenv("KORVANE_ROOT", root.c_str(), 1);
        setenv("KORVANE_PROGRAM_DIR", KORVANE_PLATFORM_BIN, 1);
        setenv("KORVANE_PLATFORM_STATE", state.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("KORVANE_ROOT");
        unsetenv("KORVANE_PROGRAM_DIR");
        unsetenv("KORVANE_PLATFORM_STATE");
    }

    static void writeFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream stream(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    std::string rooted(const std::string& path) const { return root + path; }

    // The next answers of a stand-in: exit status and standard error.
    void answer(const std::string& name, int status, const std::string& standardError = {}) const {
        writeFile(state + "/" + name + ".exit", std::to_string(status));
        if (!standardError.empty()) writeFile(state + "/" + name + ".stderr", standardError + "\n");
    }
    // The recorded calls of a stand-in, each with its arguments joined by tabs.
    std::vector<std::string> calls(const std::string& name) const {
        std::vector<std::string> lines;
        std::ifstream stream(state + "/" + name + ".calls");
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        return lines;
    }

    QTemporaryDir rootDir;
    std::string root;
    std::string state;
};

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
