#pragma once

#include "DozivIdaDora.h"

#include <array>
#include <memory>
#include <string>

namespace korvane::wirecli {

constexpr const char* kDefaultDevice = "/dev/ttyUSB0";
constexpr const char* kVersion = "1.1.9";

// What the command line asked for.
struct CliOptions {
    std::unique_ptr<dozividadora::DozivIdaDora> transport;
    bool debug = false;
    std::string devicePath = kDefaultDevice;
    bool bulpConfigRequested = false;
    std::string bulpConfigPath;
    int32_t command = 0;
    std::array<double, 6> payload{};
};

// Parses argv with getopt; false when the run ends here (help, version, list or a bad option),
// after the texts are printed.
bool parseOptions(int argc, char** argv, CliOptions& options);
void printHelp();
void printCommandList();

}  // namespace korvane::wirecli
