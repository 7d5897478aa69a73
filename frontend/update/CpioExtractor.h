#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvane {

// Extracts one member (and optional companion members) of a cpio archive with the system's
// cpio into a working directory of its own, "/tmp/<uuid>", made exclusively with mode 0700.
// A member counts as extracted only when it is a regular file in that directory, not a link.
// Not locked: its owner serialises the calls.
class CpioExtractor {
public:
    // The part of a package that holds its image information.
    static constexpr std::size_t kHeadBytes = 2000 * 512;

    CpioExtractor(std::string archivePath, std::string memberName, std::vector<std::string> companions = {});

    bool createTempDir();
    bool removeTempDir();
    // From the whole archive.
    bool extractMember();
    // From the archive's first kHeadBytes, read here and handed to cpio.
    bool extractMemberFromHead();

    const std::string& extractedPath() const { return extractedFile; }
    // The path of an extracted companion when it is a regular file there, else "".
    std::string companionPath(const std::string& name) const;
    const std::string& tempDir() const { return workDir; }
    bool isTempDirCreated() const { return tempDirCreated; }

private:
    enum class Source { WholeArchive, Head };
    bool runExtraction(Source source);
    int runCpio(Source source);

    std::string archivePath;
    std::string memberName;
    std::vector<std::string> companions;
    std::string workDir;
    bool tempDirCreated = false;
    std::string extractedFile;
    bool extracted = false;
};

}  // namespace korvane
