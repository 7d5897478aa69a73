/*
 * Creates and reads files below a temporary directory, which QTemporaryDir removes with the
 * object.
 */
#include "TestFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvane::systeminfo::test {

// Relies on dir being declared before root, so it is already constructed here.
TestRoot::TestRoot() : root(dir.path().toStdString()) {}

void TestRoot::write(const std::string& below, const std::string& text) const {
    const std::filesystem::path file(root + below);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string TestRoot::script(const std::string& below, const std::string& body) const {
    write(below, "#!/bin/sh\n" + body + "\n");
    // Adds the execute bit that a newly written file lacks.
    std::filesystem::permissions(root + below, std::filesystem::perms::owner_all);
    return root + below;
}

std::string TestRoot::read(const std::string& below) const {
    // A file that cannot be opened reads as empty text.
    std::ifstream in(root + below, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace korvane::systeminfo::test
