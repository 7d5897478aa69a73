#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Update packages for tests and benchmarks: archives made with "cpio -o -H newc" from a staged
// directory, signed with "openssl dgst -sha256 -sign", and hand-made newc archives for members
// that cpio -o cannot be given (absolute names, links).
namespace korvane::updatetest {

// A key pair made with openssl in its own directory; install() puts the public key where the
// validator looks below a root prefix.
class SigningKeys {
public:
    explicit SigningKeys(const std::string& directory);
    const std::string& privateKey() const { return privatePem; }
    const std::string& publicKey() const { return publicPem; }
    std::string directory() const;
    void install(const std::string& root) const;

private:
    std::string privatePem;
    std::string publicPem;
};

struct PackageSpec {
    std::string name = "Bench OS";
    std::string version = "2.1.0";
    std::string releaseDate = "2026-12-01";
    std::string codeName = "Ferrule";
    std::string imageFileName = "rootfs.swu";
    std::string imageHandler = "swupdate";
    std::string targetHardware = "imx8mm";
    std::string image = std::string(1000, 'i');
    std::optional<std::string> hashes;     // the right digest unless set
    std::optional<std::string> infoText;   // the whole imageInfo.json unless set
    bool sign = true;
    // Members placed before imageInfo.json (to push it out of the head, for instance).
    std::vector<std::pair<std::string, std::string>> leadingMembers;
};

std::string imageInfoText(const PackageSpec& spec, const std::string& hashes);
// Hashes as the packaging tooling computes them, with sha256sum.
std::string toolHashes(const std::string& version, const std::string& releaseDate, const std::string& image);
std::string sha256Hex(const std::string& bytes);

// Writes <directory>/<fileName> and returns its path.
std::string makePackage(const std::string& directory, const std::string& fileName, const PackageSpec& spec,
                        const SigningKeys* keys);

struct RawMember {
    std::string name;
    std::string data;
    std::uint32_t mode = 0100644;
};
// A newc archive of exactly these members and a trailer.
std::string newcArchive(const std::vector<RawMember>& members);
std::string signBytes(const SigningKeys& keys, const std::string& bytes, const std::string& scratchDirectory);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
// Runs a shell command line made only of the test's own paths; true on exit status 0.
bool shell(const std::string& commandLine);
std::string makeTempDir(const std::string& prefix);

}  // namespace korvane::updatetest
