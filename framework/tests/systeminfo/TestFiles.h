#pragma once

#include <QTemporaryDir>

#include <string>

namespace korvane::systeminfo::test {

// A temporary directory standing in for the file-system root.
class TestRoot {
public:
    TestRoot();
    const std::string& path() const { return root; }
    // Absolute path of a path below the root ("/etc/os-release" -> "<root>/etc/os-release").
    std::string operator()(const std::string& below) const { return root + below; }
    // Writes the text, creating parent directories.
    void write(const std::string& below, const std::string& text) const;
    // Writes an executable shell script.
    std::string script(const std::string& below, const std::string& body) const;
    std::string read(const std::string& below) const;

private:
    QTemporaryDir dir;
    std::string root;
};

}  // namespace korvane::systeminfo::test
